#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace pixmoor::graphicengine::RawExif {

// The EXIF entries of a camera RAW file, by the engine's tag names ("Main.Make", "Sub.s",
// "Nikon.ISO"...), each as readable text. Texts for the attributes that the program turns
// back into stored values (exposure, aperture, focal length, units, program, metering, light
// source, flash, colour space, ISO, sensing method) use the words it understands; the other
// attributes read as their stored form (numbers, n/d rationals, hexadecimal bytes), so that
// copying them into a written file keeps their values. Maker notes of Nikon, Olympus and
// Canon cameras are listed; the maker-note block itself is not reported (its offsets would be
// wrong in any other file).
using Entries = QHash<QString, QString>;

// Reads a RAW file: TIFF-structured files (most formats), Fujifilm RAF (the EXIF of its JPEG)
// and Minolta MRW (its TIFF block) are parsed here; for others, what LibRaw reads of the
// shooting data is reported. Throws GraphicEngineError when the file cannot be read.
Entries read(const QString& file);

// The EXIF of a file's bytes; empty when no EXIF structure is found.
Entries parse(QByteArrayView data);

}  // namespace pixmoor::graphicengine::RawExif

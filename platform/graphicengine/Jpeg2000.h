#pragma once

#include <QImage>
#include <QString>

namespace pixmoor::graphicengine::Jpeg2000 {

// JPEG 2000 through OpenJPEG, both the JP2 file format and the bare codestream (J2K).
// Failures throw GraphicEngineError.

// True when `head` (the first bytes of a file) starts a JP2 file or a J2K codestream.
bool isJpeg2000(const QByteArray& head);

QImage read(const QString& file);

// Writes `image`; the container follows the extension ("j2k" and "jpc" write a bare
// codestream, anything else a JP2 file). Quality 40 is lossless (reversible wavelet); 1..39 is lossy with
// a compression ratio of (41 - quality) : 1.
void write(const QString& file, const QImage& image, int quality);

constexpr int kLosslessQuality = 40;

}  // namespace pixmoor::graphicengine::Jpeg2000

#pragma once

#include "generators/ImagePack/ImagePack.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

namespace pixmoor::ImagePack {

// What a reader finds at the end of a file.
struct Index {
    // False when the trailer's ten characters are no number or the index does not fit the
    // file: the file carries no pack.
    bool hasPack = false;
    // Position X of the index text.
    qint64 indexPosition = -1;
    // The picture lines, in order, up to a slide show's "OPTIONS" line. Lines without three
    // fields, with a field that is no number, or naming bytes outside the pictures' part of
    // the file are left out; at most kMaxEntries are kept.
    QList<ImageIndexEntry> entries;
    // A slide show's options, when its "OPTIONS" line names 6 bytes before the index.
    std::optional<SlideOptions> slideOptions;
};

// Reads the trailer and the index of the pack at the end of `pack` (open for reading, random
// access). Every length and position is checked against the size before anything is read,
// so nothing is read outside the device and no buffer is larger than it.
Index fncReadIndex(QIODevice& pack);
// The same for a file; no pack when it cannot be opened.
Index fncReadIndex(const QString& path);

// The Length + 1 bytes of a picture (its JPEG and separator) from `pack`; empty when they do
// not lie inside it or cannot be read.
QByteArray fncReadPicture(QIODevice& pack, const ImageIndexEntry& entry);
QByteArray fncReadPicture(const QString& path, const ImageIndexEntry& entry);

}  // namespace pixmoor::ImagePack

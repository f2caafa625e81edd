/*
 * Finds a pack by working back from the end of a file: the trailer gives the index position, that
 * and the file size give the text length, and the text is split into lines and fields. A bad
 * trailer yields an Index without a pack, while a bad picture line is merely skipped. The bytes
 * are fetched through readRange, and the entries found here are what fncReadPicture later takes.
 */
#include "generators/ImagePack/ImagePackReader.h"

#include <QFile>
#include <QIODevice>

namespace pixmoor::ImagePack {
namespace {

// Distance from the end of the file to the trailer's ten characters.
constexpr qint64 kTrailerDigitsFromEnd = 11;
// Bytes after the index text that a reader does not take: ";" CR LF, the separator and the
// trailer.
constexpr qint64 kIndexReadShortfall = 3 + kIndexTail;

// `length` bytes from `at`, or empty when they do not lie inside the device.
QByteArray readRange(QIODevice& device, qint64 at, qint64 length) {
    const qint64 size = device.size();
    // Comparing length with size - at, instead of adding at and length, keeps the test itself from
    // overflowing.
    if (at < 0 || length <= 0 || at > size || length > size - at || !device.seek(at))
        return {};
    QByteArray bytes = device.read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

// One picture line, when its fields are sound and its bytes lie before the index.
std::optional<ImageIndexEntry> pictureEntry(const QList<QByteArrayView>& fields, qint64 indexPosition) {
    if (fields.size() < 3)
        return std::nullopt;
    const qint64 offset = fncDecimalField(fields[1], false);
    const qint64 length = fncDecimalField(fields[2], false);
    // The extra 1 is the picture's separator: offset 9 and length 100 need bytes 9 to 109, so the
    // index may start at 110 but not earlier. Both numbers are at most 2^31 - 1, so the casts
    // below lose nothing.
    if (offset < 0 || length < 0 || offset + length + 1 > indexPosition)
        return std::nullopt;
    return ImageIndexEntry{QString::fromUtf8(fields[0]), std::int32_t(offset), std::int32_t(length)};
}

// The piece after the last ";" counts too: "A;9;100;" gives four fields, the last one empty. An
// empty line still gives one, so callers may use fields[0] unchecked.
QList<QByteArrayView> splitFields(QByteArrayView line) {
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = line.indexOf(';', start);
        if (end < 0) {
            fields << line.sliced(start);
            return fields;
        }
        fields << line.sliced(start, end - start);
        start = end + 1;
    }
}

void readLines(QIODevice& pack, QByteArrayView text, Index& index) {
    qsizetype start = 0;
    while (start <= text.size() && index.entries.size() < kMaxEntries) {
        qsizetype end = text.indexOf(QByteArrayView("\r\n"), start);
        if (end < 0)
            end = text.size();
        const QList<QByteArrayView> fields = splitFields(text.sliced(start, end - start));
        // Without a further CR LF, end is the text's size, so start lands past it and the loop
        // stops.
        start = end + 2;
        if (fields[0] == QByteArrayView(kOptionsName)) {
            const qint64 at = fields.size() > 1 ? fncDecimalField(fields[1], false) : -1;
            if (at >= 0 && at + kSlideOptionsSize <= index.indexPosition) {
                const QByteArray bytes = readRange(pack, at, kSlideOptionsSize);
                if (!bytes.isEmpty())
                    index.slideOptions = fncSlideOptionsFrom(bytes);
            }
            return;
        }
        if (const auto entry = pictureEntry(fields, index.indexPosition))
            index.entries << *entry;
    }
}

}  // namespace

Index fncReadIndex(QIODevice& pack) {
    Index index;
    const qint64 size = pack.size();
    if (size < kIndexTail)
        return index;
    const qint64 position =
        fncDecimalField(readRange(pack, size - kTrailerDigitsFromEnd, 10), true);
    if (position < 0 || position > size - kIndexTail)
        return index;
    // For a file of 136 bytes with its index at 110 this is 7, the "A;9;100" of a 10-byte line. It
    // can fall to -3 for a very short index, which counts as a pack without entries.
    const qint64 textLength = size - position - kIndexReadShortfall;
    if (textLength > kMaxIndexBytes)
        return index;
    index.hasPack = true;
    index.indexPosition = position;
    if (textLength > 0)
        readLines(pack, readRange(pack, position, textLength), index);
    return index;
}

Index fncReadIndex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fncReadIndex(file);
}

QByteArray fncReadPicture(QIODevice& pack, const ImageIndexEntry& entry) {
    if (entry.Offset < 0 || entry.Length < 0)
        return {};
    // Widened before adding 1, since a Length of 2^31 - 1 would overflow 32 bits.
    return readRange(pack, entry.Offset, qint64(entry.Length) + 1);
}

QByteArray fncReadPicture(const QString& path, const ImageIndexEntry& entry) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fncReadPicture(file, entry);
}

}  // namespace pixmoor::ImagePack

#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

// Byte-exact image headers for the header reader's tests: only the structures it reads, with
// the image data reduced to a few bytes.
namespace pixmoor::test::headers {

inline QByteArray bytes(std::initializer_list<char> values) {
    return QByteArray(values.begin(), qsizetype(values.size()));
}
inline QByteArray le16(std::uint32_t v) {
    return bytes({char(v & 0xFF), char((v >> 8) & 0xFF)});
}
inline QByteArray le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
inline QByteArray be16(std::uint32_t v) {
    return bytes({char((v >> 8) & 0xFF), char(v & 0xFF)});
}
inline QByteArray be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

inline QByteArray gif(const char* version, std::uint32_t width, std::uint32_t height,
                      std::uint8_t packed) {
    return QByteArray("GIF") + version + le16(width) + le16(height) + char(packed) +
           QByteArray(2, '\0') + QByteArray("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3B", 16);
}

// A BITMAPINFOHEADER file; `height` negative for a top-down bitmap.
inline QByteArray bmp(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    return "BM" + le32(58) + le32(0) + le32(54) + le32(40) + le32(std::uint32_t(width)) +
           le32(std::uint32_t(height)) + le16(1) + le16(bits) + le32(0) + le32(4) + le32(2835) +
           le32(2835) + le32(0) + le32(0) + QByteArray(4, '\x7F');
}

// An OS/2 1.x bitmap: the 12-byte header with 16-bit sizes.
inline QByteArray os2Bmp(std::uint16_t width, std::uint16_t height, std::uint16_t bits) {
    return "BM" + le32(26 + 4) + le32(0) + le32(26) + le32(12) + le16(width) + le16(height) +
           le16(1) + le16(bits) + QByteArray(4, '\x7F');
}

// JPEG segments: one marker with its data (length = data + 2).
inline QByteArray segment(std::uint8_t code, const QByteArray& data) {
    return bytes({char(0xFF), char(code)}) + be16(std::uint32_t(data.size()) + 2) + data;
}
inline QByteArray app0(std::uint8_t unit, std::uint32_t xDensity) {
    return segment(0xE0, QByteArray("JFIF\0\x01\x02", 7) + char(unit) + be16(xDensity) +
                             be16(xDensity) + QByteArray(2, '\0'));
}
inline QByteArray frame(std::uint8_t code, std::uint32_t height, std::uint32_t width,
                        int components) {
    QByteArray data = QByteArray(1, 8) + be16(height) + be16(width) + char(components);
    for (int c = 0; c < components; ++c)
        data += bytes({char(c + 1), char(0x11), char(0)});
    return segment(code, data);
}
// SOI, the segments, a scan header and a few bytes of entropy-coded data, EOI.
inline QByteArray jpeg(std::initializer_list<QByteArray> segments) {
    QByteArray file("\xFF\xD8", 2);
    for (const QByteArray& s : segments)
        file += s;
    return file + segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) +
           QByteArray("\x12\x34\x56\xFF\x00\x78", 6) + QByteArray("\xFF\xD9", 2);
}

// A little-endian TIFF whose first directory holds `entries` (tag, value field), followed by
// the X resolution rational `numerator`/`denominator` that an entry can point to at
// tiffRationalOffset(count).
struct TiffEntry {
    std::uint16_t tag;
    std::uint32_t value;
};
inline std::uint32_t tiffRationalOffset(int entryCount) {
    return 8 + 2 + 12 * std::uint32_t(entryCount) + 4;
}
inline QByteArray tiff(std::initializer_list<TiffEntry> entries, std::uint32_t numerator = 0,
                       std::uint32_t denominator = 0) {
    QByteArray file = QByteArray("II\x2A\0", 4) + le32(8) + le16(std::uint32_t(entries.size()));
    for (const TiffEntry& e : entries)
        file += le16(e.tag) + le16(3) + le32(1) + le32(e.value);
    return file + le32(0) + le32(numerator) + le32(denominator) + QByteArray(6, '\x55');
}

// PNG chunks with an unchecked CRC of zeros.
inline QByteArray chunk(const char* type, const QByteArray& data) {
    return be32(std::uint32_t(data.size())) + type + data + QByteArray(4, '\0');
}
inline QByteArray ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                       std::uint8_t colourType) {
    return chunk("IHDR",
                 be32(width) + be32(height) + char(depth) + char(colourType) + QByteArray(3, '\0'));
}
inline QByteArray phys(std::uint32_t perUnit, std::uint8_t unit) {
    return chunk("pHYs", be32(perUnit) + be32(perUnit) + char(unit));
}
inline QByteArray png(std::initializer_list<QByteArray> chunks) {
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    for (const QByteArray& c : chunks)
        file += c;
    return file;
}
inline QByteArray idat() {
    return chunk("IDAT", QByteArray("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9));
}

}  // namespace pixmoor::test::headers

#pragma once

// Image headers that declare sizes no file of theirs could hold, built byte by byte: the
// size-guard tests and the odd-file set of the batch tests share them.

#include <QByteArray>

#include <cstdint>

namespace pixmoor::test::bombs {

inline QByteArray le16(std::uint32_t v) {
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}
inline QByteArray le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
inline QByteArray be16(std::uint32_t v) {
    QByteArray b(2, '\0');
    b[0] = char((v >> 8) & 0xFF);
    b[1] = char(v & 0xFF);
    return b;
}
inline QByteArray be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A DDS of uncompressed 32-bit pixels whose header declares `width` x `height`, with three
// bytes of data: 131 bytes in all.
inline QByteArray ddsBomb(std::uint32_t width, std::uint32_t height) {
    QByteArray h = "DDS " + le32(124) + le32(0x100F) + le32(height) + le32(width) + le32(width * 4) +
                   le32(0) + le32(1) + QByteArray(44, '\0');
    h += le32(32) + le32(0x41) + le32(0) + le32(32) + le32(0xFF0000) + le32(0xFF00) + le32(0xFF) +
         le32(0xFF000000u);
    h += le32(0x1000) + QByteArray(16, '\0');
    return h + QByteArray(3, '\x55');
}

// The 18-byte TGA header of an image `type` (2 true colour, 3 grey; +8 run-length coded).
inline QByteArray tgaHeader(int type, int width, int height, int bits, int descriptor) {
    return QByteArray(2, '\0') + char(type) + QByteArray(9, '\0') + le16(std::uint32_t(width)) +
           le16(std::uint32_t(height)) + char(bits) + char(descriptor);
}

// A PNG of 8-bit RGB with an IHDR of `width` x `height` and a few bytes of image data.
inline QByteArray pngBomb(std::uint32_t width, std::uint32_t height) {
    auto chunk = [](const char* type, const QByteArray& data) {
        return be32(std::uint32_t(data.size())) + QByteArray(type) + data + QByteArray(4, '\0');
    };
    return QByteArray("\x89PNG\r\n\x1A\n", 8) +
           chunk("IHDR", be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
           chunk("IDAT", QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
}

// A baseline frame header of three components and nothing more.
inline QByteArray jpegBomb(std::uint32_t width, std::uint32_t height) {
    QByteArray frame = QByteArray(1, 8) + be16(height) + be16(width) + char(3);
    for (int c = 1; c <= 3; ++c)
        frame += QByteArray(1, char(c)) + char(0x11) + char(0);
    return QByteArray("\xFF\xD8\xFF\xC0", 4) + be16(std::uint32_t(frame.size()) + 2) + frame +
           QByteArray("\xFF\xD9", 2);
}

// The 54 bytes of a BITMAPINFOHEADER file; `height` negative for a top-down bitmap.
inline QByteArray bmpHeader(std::int32_t width, std::int32_t height, int bits) {
    return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(std::uint32_t(width)) +
           le32(std::uint32_t(height)) + le16(1) + le16(std::uint32_t(bits)) + le32(0) + le32(0) +
           le32(2835) + le32(2835) + le32(0) + le32(0);
}

// A little-endian TIFF of one uncompressed RGB strip whose directory declares the size.
inline QByteArray tiffBomb(std::uint32_t width, std::uint32_t height) {
    const struct {
        std::uint16_t tag, type;
        std::uint32_t value;
    } entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},     {259, 3, 1},
                   {262, 3, 2},     {273, 4, 200},   {277, 3, 3},     {278, 4, height},
                   {279, 4, 64}};
    QByteArray t = QByteArray("II*\0", 4) + le32(8) + le16(9);
    for (const auto& e : entries)
        t += le16(e.tag) + le16(e.type) + le32(1) + le32(e.value);
    t += le32(0);
    return t + QByteArray(200 + 64 - t.size(), '\x33');
}

// A JPEG 2000 codestream: SOC and a SIZ segment of one 8-bit component, then EOC.
inline QByteArray j2kBomb(std::uint32_t width, std::uint32_t height) {
    const QByteArray siz = be16(0) + be32(width) + be32(height) + be32(0) + be32(0) + be32(width) +
                           be32(height) + be32(0) + be32(0) + be16(1) + QByteArray("\x07\x01\x01", 3);
    return QByteArray("\xFF\x4F\xFF\x51", 4) + be16(std::uint32_t(siz.size()) + 2) + siz +
           QByteArray("\xFF\xD9", 2);
}

// A GIF whose screen and first frame are 65535 x 65535.
inline QByteArray gifBomb() {
    return QByteArray("GIF89a") + le16(65535) + le16(65535) + QByteArray("\x00\x00\x00", 3) +
           QByteArray("\x2C", 1) + le16(0) + le16(0) + le16(65535) + le16(65535) + char(0) +
           QByteArray("\x02\x02\x44\x01\x00\x3B", 6);
}

// An icon whose one entry holds a PNG of `width` x `height`.
inline QByteArray icoBomb(std::uint32_t width, std::uint32_t height) {
    const QByteArray png = pngBomb(width, height);
    return QByteArray("\0\0\1\0", 4) + le16(1) + QByteArray("\0\0\0\0", 4) + le16(1) + le16(32) +
           le32(std::uint32_t(png.size())) + le32(22) + png;
}

// A DCX whose first page is a run-length PCX of `width` x `height`, 8 bits.
inline QByteArray dcxBomb(std::uint32_t width, std::uint32_t height) {
    QByteArray pcx = QByteArray("\x0A\x05\x01\x08", 4) + le16(0) + le16(0) + le16(width - 1) +
                     le16(height - 1) + le16(72) + le16(72) + QByteArray(48, '\0') + char(0) +
                     char(1) + le16(width) + le16(1) + QByteArray(58, '\0');
    return QByteArray("\xB1\x68\xDE\x3A", 4) + le32(12) + le32(0) + pcx + QByteArray(16, '\xC1');
}

}  // namespace pixmoor::test::bombs

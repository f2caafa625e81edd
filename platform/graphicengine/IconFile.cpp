/*
 * Builds the bytes of an icon file holding one image. `encode` derives a transparency mask,
 * reduces the colours for palette depths, and turns picture and mask into bottom-up rows. These
 * follow a bitmap header and colour table to form the entry, which is built before the directory
 * because the directory records its size. The mask holds one byte per pixel and must match the
 * picture's size, as both row builders index it by the same coordinates.
 */
#include "platform/graphicengine/IconFile.h"

#include "platform/graphicengine/ColorQuantizer.h"
#include "platform/graphicengine/GraphicEngineError.h"

namespace pixmoor::graphicengine::IconFile {

namespace {

// Low byte first, as the icon format requires: 0x0102 becomes 02 01. `put32` keeps that order by
// writing its low half first.
void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// Bytes of one bottom-up bitmap row, padded to four bytes.
qsizetype rowBytes(int width, int bits) {
    // Rounds the bits up to whole 32-bit units: 17 pixels at 1 bit take 4 bytes, 33 take 8, and 5
    // pixels at 24 bits take 16.
    return ((qsizetype(width) * bits + 31) / 32) * 4;
}

QByteArray pixelRows(const QImage& source, int bits, const QImage& mask) {
    const int w = source.width(), h = source.height();
    const qsizetype stride = rowBytes(w, bits);
    // The zero fill matters: it supplies the row padding, and packed pixels are combined into it
    // with OR.
    QByteArray data(stride * h, '\0');
    const QImage pixels =
        bits == 24 ? source.convertToFormat(QImage::Format_RGB888) : source;  // indexed otherwise
    for (int y = 0; y < h; ++y) {
        // The top picture row goes to the end of the buffer, since the rows are stored bottom-up.
        auto* dst = reinterpret_cast<uchar*>(data.data()) + stride * (h - 1 - y);
        const uchar* src = pixels.constScanLine(y);
        const uchar* transparent = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (bits == 24) {
                // Transparent pixels are black so that the AND mask shows the background.
                const bool clear = transparent[x];
                // The source has red first and the icon blue first, so the outer bytes change
                // places.
                dst[3 * x] = clear ? 0 : src[3 * x + 2];
                dst[3 * x + 1] = clear ? 0 : src[3 * x + 1];
                dst[3 * x + 2] = clear ? 0 : src[3 * x];
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel takes the highest bits. At 2 bits, pixel 5 is the second in
                // byte 1 and is shifted by 4. Its index must be below 1 << bits, which the palette
                // limit in `encode` ensures.
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x / perByte] |= uchar(src[x] << shift);
            }
        }
    }
    return data;
}

QByteArray maskRows(const QImage& mask) {
    const int w = mask.width(), h = mask.height();
    const qsizetype stride = rowBytes(w, 1);
    QByteArray data(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<uchar*>(data.data()) + stride * (h - 1 - y);
        const uchar* transparent = mask.constScanLine(y);
        // The same order at one bit per pixel: pixel 10 sets 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if (transparent[x])
                dst[x / 8] |= uchar(0x80 >> (x % 8));
    }
    return data;
}

// 1 where the picture is transparent (alpha below one half), 0 elsewhere.
QImage transparencyOf(const QImage& image) {
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    if (!image.hasAlphaChannel())
        return mask;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = qAlpha(row[x]) < 128 ? 1 : 0;
    }
    return mask;
}

}  // namespace

QByteArray encode(const QImage& image, int bits) {
    if (bits != 24 && bits != 8 && bits != 4 && bits != 2 && bits != 1)
        throw GraphicEngineError(QStringLiteral("Icons cannot have %1 bits per pixel.").arg(bits));
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to save."));
    const int w = image.width(), h = image.height();
    // The height limit is half the width limit because the header stores the height doubled:
    // 0x3FFF becomes 0x7FFE.
    if (w > 0x7FFF || h > 0x3FFF)
        throw GraphicEngineError(QStringLiteral("The image is too large for an icon."));
    const QImage mask = transparencyOf(image);
    // 8 bits give 256 entries and 1 bit gives 2; 24 bits give 0, so the table loop below writes
    // nothing.
    const int paletteSize = bits == 24 ? 0 : 1 << bits;
    const QImage pixels = bits == 24 ? image : ColorQuantizer::quantize(image, paletteSize);

    const QByteArray xorBits = pixelRows(pixels, bits, mask);
    const QByteArray andBits = maskRows(mask);
    QByteArray entry;
    put32(entry, 40);  // BITMAPINFOHEADER
    put32(entry, quint32(w));
    put32(entry, quint32(h * 2));  // the colour rows and the mask rows
    put16(entry, 1);
    put16(entry, quint16(bits));
    put32(entry, 0);  // no compression
    put32(entry, quint32(xorBits.size() + andBits.size()));
    put32(entry, 0);
    put32(entry, 0);
    // Zero colours used means the full table for the depth, so the loop below writes every entry
    // and fills missing ones with black.
    put32(entry, 0);
    put32(entry, 0);
    const QList<QRgb> colours = pixels.colorTable();
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        // Table entries are blue, green, red and a zero byte.
        entry.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    entry.append(xorBits).append(andBits);

    QByteArray file;
    put16(file, 0);  // ICONDIR
    put16(file, 1);  // icon
    put16(file, 1);  // one image
    // The directory has one byte per side, with 0 standing for 256. Larger sides are also written
    // as 0, and their real size is in the bitmap header.
    file.append(char(w >= 256 ? 0 : w)).append(char(h >= 256 ? 0 : h));
    file.append(char(paletteSize >= 256 ? 0 : paletteSize)).append('\0');
    put16(file, 1);  // planes
    put16(file, quint16(bits));
    put32(file, quint32(entry.size()));
    // The image data starts at byte 22, after the 6-byte directory header and its single 16-byte
    // entry.
    put32(file, 6 + 16);
    file.append(entry);
    return file;
}

}  // namespace pixmoor::graphicengine::IconFile

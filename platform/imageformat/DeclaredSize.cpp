#include "platform/imageformat/DeclaredSize.h"

#include "platform/imageformat/HeaderRead.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pixmoor::imageformat {

namespace {

using Size = std::optional<DeclaredSize>;

// Raw data may end halfway through its rows before the guard refuses it.
constexpr double kRawShare = 0.5;
// Strongest expansions of the codings: pixels per byte of JPEG, bytes out per byte in for
// Deflate, LZW and the run-length codings.
constexpr double kJpegPixelsPerByte = 512;
constexpr double kDeflateRatio = 1032;
constexpr double kLzwPixelsPerByte = 10923;
constexpr double kPackBitsRatio = 64;
constexpr double kAnyCodingRatio = 4096;
// Segments, chunks, boxes and blocks a header walk visits at most.
constexpr int kMaxWalk = 4096;

Size declared(std::int64_t width, std::int64_t height, double leastBytes) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return DeclaredSize{width, height, leastBytes};
}

double rowBytes(double width, double bitsPerPixel) {
    return std::ceil(width * bitsPerPixel / 8);
}

// BMP: Windows headers (40 bytes and longer, top-down when the height is negative) and the
// 12-byte OS/2 1.x header with 16-bit sizes.
Size bmpSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 54);
    const std::uint32_t headerSize = le32(h, 14);
    if (headerSize == 12)
        return declared(le16(h, 18), le16(h, 20), 26 + rowBytes(le16(h, 18), le16(h, 24)) * le16(h, 20) * kRawShare);
    if (h.size() < 34)
        return std::nullopt;
    const std::int64_t width = std::int32_t(le32(h, 18));
    const std::int64_t height = std::abs(std::int64_t(std::int32_t(le32(h, 22))));
    const double bits = std::max<std::uint32_t>(le16(h, 28), 1);
    const double raw = rowBytes(double(width), bits) * double(height);
    switch (le32(h, 30)) {
        case 1:  // run-length coded, 8 and 4 bits: 255 pixels in two bytes
        case 2: return declared(width, height, raw / 256);
        case 4:  // JPEG or (OS/2) run-length 24 bits, and PNG data
        case 5: return declared(width, height, raw / kDeflateRatio);
        default: return declared(width, height, 14 + headerSize + raw * kRawShare);
    }
}

// GIF: the logical screen is what decoders allocate; the first frame's area is what the data
// must code.
Size gifSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 13);
    if (h.size() < 13)
        return std::nullopt;
    const std::int64_t width = le16(h, 6), height = le16(h, 8);
    std::int64_t at = 13;
    if (byteAt(h, 10) & 0x80)
        at += 3 * (std::int64_t(2) << (byteAt(h, 10) & 7));
    for (int step = 0; step < kMaxWalk && at < bytes.size(); ++step) {
        const QByteArray block = bytes.read(at, 10);
        if (byteAt(block, 0) == 0x2C) {
            const double frame = double(le16(block, 5)) * le16(block, 7);
            return declared(width, height, at + frame / kLzwPixelsPerByte);
        }
        if (byteAt(block, 0) != 0x21)
            break;
        at += 2;  // extension introducer and label, then its sub-blocks
        for (int sub = 0; sub < kMaxWalk && at < bytes.size(); ++sub) {
            const std::uint32_t length = byteAt(bytes.read(at, 1), 0);
            at += 1 + length;
            if (length == 0)
                break;
        }
    }
    return declared(width, height, 0);
}

// JPEG: the first start-of-frame segment of any coding (SOF0 to SOF15 but DHT, JPG and DAC).
Size jpegSize(const HeaderBytes& bytes) {
    std::int64_t at = 2;
    for (int step = 0; step < kMaxWalk; ++step) {
        const QByteArray m = bytes.read(at, 9);
        if (byteAt(m, 0) != 0xFF || m.size() < 4)
            return std::nullopt;
        const std::uint32_t code = byteAt(m, 1);
        if (code == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            // A height of 0 is given later by a DNL segment: nothing to check before decoding.
            const std::int64_t height = be16(m, 5), width = be16(m, 7);
            return declared(width, height, double(width) * double(height) / kJpegPixelsPerByte);
        }
        if (code == 0xDA || code == 0xD9)
            return std::nullopt;
        const std::uint32_t length = be16(m, 2);
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// PNG: the image header chunk comes first.
Size pngSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(8, 18);
    if (h.mid(4, 4) != "IHDR")
        return std::nullopt;
    const std::int64_t width = be32(h, 8), height = be32(h, 12);
    static const int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint32_t type = byteAt(h, 17);
    const double bits = double(byteAt(h, 16)) * (type < 7 && kChannels[type] ? kChannels[type] : 4);
    return declared(width, height, (rowBytes(double(width), bits) + 1) * double(height) / kDeflateRatio);
}

// MNG and JNG: the frame size of the first chunk.
Size mngSize(const HeaderBytes& bytes, Kind kind) {
    const QByteArray h = bytes.read(8, 16);
    const std::int64_t width = be32(h, 8), height = be32(h, 12);
    return declared(width, height, kind == Kind::Jng ? double(width) * double(height) / kJpegPixelsPerByte : 0);
}

// The first directory of a TIFF file (classic and big, both byte orders) or of a JPEG XR file,
// whose container has the same layout with its own tags for the size.
Size tiffSize(const HeaderBytes& bytes, Kind kind) {
    const QByteArray h = bytes.read(0, 16);
    const bool big = byteAt(h, 0) == 'M';
    const bool bigTiff = (big ? be16(h, 2) : le16(h, 2)) == 43;
    auto u16 = [big](const QByteArray& d, qsizetype at) { return big ? be16(d, at) : le16(d, at); };
    auto u32 = [big](const QByteArray& d, qsizetype at) { return big ? be32(d, at) : le32(d, at); };
    auto u64 = [big](const QByteArray& d, qsizetype at) { return big ? be64(d, at) : le64(d, at); };
    const std::uint64_t ifd = bigTiff ? u64(h, 8) : u32(h, 4);
    if (ifd >= std::uint64_t(bytes.size()))
        return std::nullopt;
    const int countBytes = bigTiff ? 8 : 2, entryBytes = bigTiff ? 20 : 12;
    const std::uint64_t count =
        std::min<std::uint64_t>(bigTiff ? u64(bytes.read(std::int64_t(ifd), 8), 0) : u16(bytes.read(std::int64_t(ifd), 2), 0), kMaxWalk);
    const QByteArray entries = bytes.read(std::int64_t(ifd) + countBytes, std::int64_t(count) * entryBytes);
    const std::uint32_t widthTag = kind == Kind::JpegXr ? 0xBC80 : 256;
    const std::uint32_t heightTag = kind == Kind::JpegXr ? 0xBC81 : 257;
    std::int64_t width = 0, height = 0;
    double bits = 1, samples = 1;
    std::uint32_t compression = 1;
    for (std::uint64_t i = 0; i < count; ++i) {
        const qsizetype e = qsizetype(i) * entryBytes;
        if (e + entryBytes > entries.size())
            break;
        const std::uint32_t tag = u16(entries, e), type = u16(entries, e + 2);
        const qsizetype value = e + (bigTiff ? 12 : 8);
        // The first value of the entry: values that do not fit the entry lie at an offset.
        const std::uint64_t count1 = bigTiff ? u64(entries, e + 4) : u32(entries, e + 4);
        const int size = type == 3 || type == 8 ? 2 : type == 16 || type == 17 ? 8 : type == 1 || type == 6 ? 1 : 4;
        QByteArray field = entries.mid(value, bigTiff ? 8 : 4);
        if (count1 * std::uint64_t(size) > std::uint64_t(bigTiff ? 8 : 4))
            field = bytes.read(std::int64_t(bigTiff ? u64(field, 0) : u32(field, 0)), size);
        const std::uint64_t first = size == 1 ? byteAt(field, 0) : size == 2 ? u16(field, 0) : size == 8 ? u64(field, 0) : u32(field, 0);
        if (tag == widthTag)
            width = std::int64_t(std::min<std::uint64_t>(first, INT64_MAX));
        else if (tag == heightTag)
            height = std::int64_t(std::min<std::uint64_t>(first, INT64_MAX));
        else if (tag == 258)
            bits = double(first);
        else if (tag == 277)
            samples = double(first);
        else if (tag == 259)
            compression = std::uint32_t(first);
    }
    if (kind == Kind::JpegXr)
        return declared(width, height, 0);
    const double raw = rowBytes(double(width), bits * samples) * double(height);
    switch (compression) {
        case 1: return declared(width, height, raw * kRawShare);
        case 32773: return declared(width, height, raw / kPackBitsRatio);
        case 2:
        case 3:
        case 4: return declared(width, height, double(height) / 8);  // a bit a row
        default: return declared(width, height, raw / kAnyCodingRatio);
    }
}

Size psdSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 26);
    if (h.size() < 26)
        return std::nullopt;
    const std::int64_t height = be32(h, 14), width = be32(h, 18);
    const double raw = rowBytes(double(width), double(be16(h, 22))) * double(height) * be16(h, 12);
    return declared(width, height, raw / kPackBitsRatio);
}

Size pcxSize(const HeaderBytes& bytes, std::int64_t at) {
    const QByteArray h = bytes.read(at, 128);
    if (h.size() < 128)
        return std::nullopt;
    const std::int64_t width = std::int64_t(le16(h, 8)) - le16(h, 4) + 1;
    const std::int64_t height = std::int64_t(le16(h, 10)) - le16(h, 6) + 1;
    const double raw = double(le16(h, 66)) * byteAt(h, 65) * double(height);
    // 63 bytes from two: run-length data; raw data: the rows themselves.
    return declared(width, height, at + 128 + (byteAt(h, 2) == 1 ? raw / 32 : raw * kRawShare));
}

Size ddsSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 128);
    if (h.size() < 128)
        return std::nullopt;
    const std::int64_t height = le32(h, 12), width = le32(h, 16);
    double data;
    if (le32(h, 80) & 0x4) {  // compressed: at least 8 bytes a 4 x 4 block
        data = std::ceil(double(width) / 4) * std::ceil(double(height) / 4) * 8;
    } else {
        data = rowBytes(double(width), std::max<std::uint32_t>(le32(h, 88), 8)) * double(height);
    }
    return declared(width, height, 128 + data * kRawShare);
}

// ICO and CUR: every entry's picture (PNG or a bitmap without file header) is looked at; the
// largest gives the size, the one that needs most bytes the bound.
Size iconSize(const HeaderBytes& bytes) {
    const std::uint32_t count = std::min<std::uint32_t>(le16(bytes.read(0, 6), 4), 256);
    const QByteArray entries = bytes.read(6, std::int64_t(count) * 16);
    std::optional<DeclaredSize> largest;
    double least = 0;
    for (std::uint32_t i = 0; i < count && qsizetype(i + 1) * 16 <= entries.size(); ++i) {
        const std::int64_t offset = le32(entries, qsizetype(i) * 16 + 12);
        const QByteArray p = bytes.read(offset, 26);
        std::int64_t width = 0, height = 0;
        double need = 0;
        if (p.startsWith("\x89PNG")) {
            width = be32(p, 16);
            height = be32(p, 20);
            need = double(width) * double(height) * 4 / kDeflateRatio;
        } else {
            width = std::int32_t(le32(p, 4));
            height = std::abs(std::int64_t(std::int32_t(le32(p, 8)))) / 2;  // colour and mask rows
            need = rowBytes(double(width), std::max<std::uint32_t>(le16(p, 14), 1)) * double(height) * kRawShare;
        }
        if (width <= 0 || height <= 0)
            continue;
        least = std::max(least, double(offset) + need);
        if (!largest || double(width) * double(height) > double(largest->width) * double(largest->height))
            largest = DeclaredSize{width, height, 0};
    }
    if (largest)
        largest->leastBytes = least;
    return largest;
}

// The next whitespace-separated token of a Netpbm header, skipping "#" comments.
QByteArray pnmToken(const QByteArray& h, qsizetype& at) {
    while (at < h.size()) {
        const char c = h[at];
        if (c == '#') {
            while (at < h.size() && h[at] != '\n' && h[at] != '\r')
                ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else {
            break;
        }
    }
    const qsizetype start = at;
    while (at < h.size() && h[at] != ' ' && h[at] != '\t' && h[at] != '\r' && h[at] != '\n' && h[at] != '#')
        ++at;
    return h.mid(start, at - start);
}

Size netpbmSize(const HeaderBytes& bytes, Kind kind) {
    const QByteArray h = bytes.read(0, 4096);
    qsizetype at = 2;
    bool okW = false, okH = false;
    std::int64_t width = 0, height = 0;
    double channels = 1, maxValue = 255;
    if (kind == Kind::Pam) {
        for (int step = 0; step < 64; ++step) {
            const QByteArray key = pnmToken(h, at);
            if (key.isEmpty() || key == "ENDHDR")
                break;
            const QByteArray value = pnmToken(h, at);
            if (key == "WIDTH")
                width = value.toLongLong(&okW);
            else if (key == "HEIGHT")
                height = value.toLongLong(&okH);
            else if (key == "DEPTH")
                channels = value.toDouble();
            else if (key == "MAXVAL")
                maxValue = value.toDouble();
        }
    } else {
        width = pnmToken(h, at).toLongLong(&okW);
        height = pnmToken(h, at).toLongLong(&okH);
        if (kind != Kind::Pbm)
            maxValue = pnmToken(h, at).toDouble();
    }
    if (!okW || !okH)
        return std::nullopt;
    const double pixels = double(width) * double(height);
    const char type = h.size() > 1 ? h[1] : '\0';
    double data;
    if (kind == Kind::Pfm) {
        data = pixels * (type == 'F' ? 3 : 1) * 4;
    } else if (type == '4') {
        data = rowBytes(double(width), 1) * double(height);
    } else if (type == '1') {
        data = pixels;  // one digit a pixel, separators optional
    } else {
        const double samples = pixels * (type == '3' || type == '6' ? 3 : channels);
        // Text samples take a digit and a separator; binary ones one or two bytes.
        data = type == '2' || type == '3' ? samples * 2 : samples * (maxValue > 255 ? 2 : 1);
    }
    return declared(width, height, data * kRawShare);
}

Size sgiSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 12);
    if (h.size() < 12)
        return std::nullopt;
    const std::int64_t width = be16(h, 6), height = be16(h, 8);
    const double planes = std::max<std::uint32_t>(be16(h, 10), 1), perSample = std::max<std::uint32_t>(byteAt(h, 3), 1);
    const double raw = double(width) * double(height) * planes * perSample;
    // Run-length files hold a table of two 32-bit numbers per row and plane.
    return declared(width, height, 512 + (byteAt(h, 2) == 1 ? 8 * double(height) * planes + raw / kPackBitsRatio : raw * kRawShare));
}

Size sunSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 32);
    if (h.size() < 32)
        return std::nullopt;
    const std::int64_t width = be32(h, 4), height = be32(h, 8);
    const double raw = std::ceil(double(width) * be32(h, 12) / 16) * 2 * double(height);
    return declared(width, height, 32 + (be32(h, 20) == 2 ? raw / 128 : raw * kRawShare));
}

// XBM: the "_width" and "_height" defines; every byte is written as at least three characters.
Size xbmSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 4096);
    auto define = [&h](const char* suffix, bool& ok) -> std::int64_t {
        const qsizetype at = h.indexOf(suffix);
        ok = false;
        if (at < 0)
            return 0;
        qsizetype end = at + qsizetype(qstrlen(suffix));
        return pnmToken(h, end).toLongLong(&ok);
    };
    bool okW = false, okH = false;
    const std::int64_t width = define("_width", okW), height = define("_height", okH);
    if (!okW || !okH)
        return std::nullopt;
    return declared(width, height, rowBytes(double(width), 1) * double(height) * 3 * kRawShare);
}

// XPM: the first string holds width, height, colours and characters per pixel.
Size xpmSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 4096);
    const qsizetype open = h.indexOf('"');
    const qsizetype close = open < 0 ? -1 : h.indexOf('"', open + 1);
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> values = h.mid(open + 1, close - open - 1).simplified().split(' ');
    if (values.size() < 4)
        return std::nullopt;
    bool okW = false, okH = false;
    const std::int64_t width = values[0].toLongLong(&okW), height = values[1].toLongLong(&okH);
    if (!okW || !okH)
        return std::nullopt;
    return declared(width, height, double(width) * double(height) * std::max(values[3].toDouble(), 1.0) * kRawShare);
}

// Radiance: the resolution line after the empty line that ends the header; a scan line takes
// at least its four-byte start.
Size hdrSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 8192);
    const qsizetype end = h.indexOf("\n\n");
    if (end < 0)
        return std::nullopt;
    const qsizetype lineEnd = h.indexOf('\n', end + 2);
    const QList<QByteArray> f = h.mid(end + 2, lineEnd < 0 ? -1 : lineEnd - end - 2).simplified().split(' ');
    if (f.size() != 4)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const std::int64_t first = f[1].toLongLong(&ok1), second = f[3].toLongLong(&ok2);
    if (!ok1 || !ok2 || f[0].size() != 2 || f[2].size() != 2)
        return std::nullopt;
    // "-Y height +X width", or the sides the other way round.
    const bool yFirst = f[0][1] == 'Y';
    const std::int64_t width = yFirst ? second : first, height = yFirst ? first : second;
    return declared(width, height, double(end) + 4 * double(height));
}

// OpenEXR: the data window of the header; scan-line files hold an offset for every chunk of
// lines that their compression codes together.
Size exrSize(const HeaderBytes& bytes) {
    const std::uint32_t version = le32(bytes.read(4, 4), 0);
    std::int64_t at = 8;
    std::optional<DeclaredSize> size;
    double linesPerChunk = 1;
    for (int step = 0; step < kMaxWalk; ++step) {
        const QByteArray head = bytes.read(at, 300);
        const qsizetype nameEnd = head.indexOf('\0');
        if (nameEnd <= 0)  // the empty name ends the header
            break;
        const qsizetype typeEnd = head.indexOf('\0', nameEnd + 1);
        if (typeEnd < 0)
            return std::nullopt;
        const QByteArray name = head.left(nameEnd), type = head.mid(nameEnd + 1, typeEnd - nameEnd - 1);
        const std::uint32_t length = le32(head, typeEnd + 1);
        const QByteArray value = bytes.read(at + typeEnd + 5, std::min<std::uint32_t>(length, 16));
        if (name == "dataWindow" && type == "box2i") {
            const std::int64_t width = std::int64_t(std::int32_t(le32(value, 8))) - std::int32_t(le32(value, 0)) + 1;
            const std::int64_t height = std::int64_t(std::int32_t(le32(value, 12))) - std::int32_t(le32(value, 4)) + 1;
            size = declared(width, height, 0);
        } else if (name == "compression") {
            static const double kLines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
            linesPerChunk = byteAt(value, 0) < 10 ? kLines[byteAt(value, 0)] : 1;
        }
        at += typeEnd + 5 + length;
    }
    // Tiled and multi-part files have other tables.
    if (size && !(version & 0x1A00))
        size->leastBytes = double(at) + 8 * std::ceil(double(size->height) / linesPerChunk);
    return size;
}

Size webpSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(12, 20);
    const QByteArray chunk = h.left(4);
    if (chunk == "VP8X")
        return declared(std::int64_t(le32(h, 12) & 0xFFFFFF) + 1, std::int64_t(le32(h, 15) & 0xFFFFFF) + 1, 0);
    if (chunk == "VP8L") {
        const std::uint32_t bits = le32(h, 9);
        return declared(std::int64_t(bits & 0x3FFF) + 1, std::int64_t((bits >> 14) & 0x3FFF) + 1, 0);
    }
    if (chunk == "VP8 ")
        return declared(le16(h, 14) & 0x3FFF, le16(h, 16) & 0x3FFF, 0);
    return std::nullopt;
}

// IFF: the bitmap header chunk.
Size iffSize(const HeaderBytes& bytes) {
    std::int64_t at = 12;
    for (int step = 0; step < kMaxWalk && at < bytes.size(); ++step) {
        const QByteArray c = bytes.read(at, 19);
        const std::uint32_t length = be32(c, 4);
        if (c.left(4) == "BMHD") {
            const std::int64_t width = be16(c, 8), height = be16(c, 10);
            const double raw = std::ceil(double(width) / 16) * 2 * byteAt(c, 16) * double(height);
            return declared(width, height, byteAt(c, 18) == 1 ? raw / kPackBitsRatio : raw * kRawShare);
        }
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

// JPEG 2000: the size of the codestream's SIZ segment, found directly or in the file's boxes
// (the image header box of the JP2 header box gives the same numbers).
Size jpeg2000Size(const HeaderBytes& bytes) {
    std::int64_t at = 0;
    for (int step = 0; step < kMaxWalk && at < bytes.size(); ++step) {
        const QByteArray box = bytes.read(at, 16);
        if (box.startsWith("\xFF\x4F\xFF\x51")) {
            // SOC, SIZ with its length and capabilities, then the grid and the image offset.
            const QByteArray siz = bytes.read(at, 24);
            const std::int64_t width = std::int64_t(be32(siz, 8)) - be32(siz, 16);
            const std::int64_t height = std::int64_t(be32(siz, 12)) - be32(siz, 20);
            return declared(width, height, 0);
        }
        std::uint64_t length = be32(box, 0);
        std::int64_t header = 8;
        if (length == 1) {
            length = be64(box, 8);
            header = 16;
        }
        const QByteArray type = box.mid(4, 4);
        if (type == "jp2h") {
            at += header;  // its first box is the image header
            continue;
        }
        if (type == "ihdr")
            return declared(be32(box, 12), be32(box, 8), 0);
        if (length == 0 || length < std::uint64_t(header))
            break;
        at += std::int64_t(std::min<std::uint64_t>(length, std::uint64_t(bytes.size())));
    }
    return std::nullopt;
}

Size wbmpSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 12);
    int at = 2;
    std::uint64_t width = 0, height = 0;
    if (!multiByte(h, at, width) || !multiByte(h, at, height))
        return std::nullopt;
    return declared(std::int64_t(width), std::int64_t(height), at + rowBytes(double(width), 1) * double(height) * kRawShare);
}

Size tgaSize(const HeaderBytes& bytes) {
    const QByteArray h = bytes.read(0, 18);
    if (h.size() < 18)
        return std::nullopt;
    const std::int64_t width = le16(h, 12), height = le16(h, 14);
    const double pixelBytes = std::ceil(byteAt(h, 16) / 8.0);
    const double map = byteAt(h, 1) == 1 ? le16(h, 5) * std::ceil(byteAt(h, 7) / 8.0) : 0;
    const double start = 18 + byteAt(h, 0) + map;
    const double pixels = double(width) * double(height);
    // Run-length packets code up to 128 pixels in one byte and one pixel.
    if (byteAt(h, 2) & 8)
        return declared(width, height, start + pixels / 128 * (1 + pixelBytes));
    return declared(width, height, start + pixels * pixelBytes * kRawShare);
}

}  // namespace

std::optional<DeclaredSize> fncDeclaredSize(Kind kind, const HeaderBytes& bytes) {
    if (!bytes.valid())
        return std::nullopt;
    switch (kind) {
        case Kind::Bmp: return bmpSize(bytes);
        case Kind::Gif: return gifSize(bytes);
        case Kind::Jpeg: return jpegSize(bytes);
        case Kind::Jpeg2000: return jpeg2000Size(bytes);
        case Kind::Png: return pngSize(bytes);
        case Kind::Mng:
        case Kind::Jng: return mngSize(bytes, kind);
        case Kind::Tiff:
        case Kind::JpegXr: return tiffSize(bytes, kind);
        case Kind::Psd: return psdSize(bytes);
        case Kind::Pcx: return pcxSize(bytes, 0);
        case Kind::Dcx: return pcxSize(bytes, le32(bytes.read(4, 4), 0));
        case Kind::Dds: return ddsSize(bytes);
        case Kind::Ico:
        case Kind::Cur: return iconSize(bytes);
        case Kind::Pbm:
        case Kind::Pgm:
        case Kind::Ppm:
        case Kind::Pam:
        case Kind::Pfm: return netpbmSize(bytes, kind);
        case Kind::Sgi: return sgiSize(bytes);
        case Kind::SunRaster: return sunSize(bytes);
        case Kind::Xbm: return xbmSize(bytes);
        case Kind::Xpm: return xpmSize(bytes);
        case Kind::Hdr: return hdrSize(bytes);
        case Kind::Exr: return exrSize(bytes);
        case Kind::WebP: return webpSize(bytes);
        case Kind::Iff: return iffSize(bytes);
        case Kind::Wbmp: return wbmpSize(bytes);
        case Kind::Tga: return tgaSize(bytes);
        case Kind::Unknown:
        case Kind::Psp:
        case Kind::Emf:
        case Kind::Wmf:
        case Kind::Heif:
        case Kind::Pdf: break;
    }
    return std::nullopt;
}

QString fncSizeRefusal(Kind kind, const HeaderBytes& bytes, const SizeLimits& limits) {
    const std::optional<DeclaredSize> size = fncDeclaredSize(kind, bytes);
    if (!size)
        return {};
    const double pixels = double(size->width) * double(size->height);
    if (size->width > limits.maxSide || size->height > limits.maxSide || pixels > double(limits.maxPixels))
        return QStringLiteral("%1 image of %2 x %3 pixels: too large (at most %4)")
            .arg(fncKindName(kind))
            .arg(size->width)
            .arg(size->height)
            .arg(limits.maxSide < limits.maxPixels
                     ? QStringLiteral("%1 pixels, %2 a side").arg(limits.maxPixels).arg(limits.maxSide)
                     : QStringLiteral("%1 pixels").arg(limits.maxPixels));
    if (size->leastBytes > double(bytes.size()))
        return QStringLiteral("%1 image of %2 x %3 pixels: the file is too small for that size")
            .arg(fncKindName(kind))
            .arg(size->width)
            .arg(size->height);
    return {};
}

}  // namespace pixmoor::imageformat

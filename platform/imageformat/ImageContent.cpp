/*
 * Tells the format of image data from its opening bytes. Detection first compares the head with a
 * table of fixed signatures, then runs structural checks for formats that have no long signature,
 * ending with the one that has the weakest marks. The first match wins, so the order of table rows
 * and checks is part of the result. Empty or unreadable data passes no check and comes out as
 * Unknown.
 */
#include "platform/imageformat/ImageContent.h"

#include "platform/imageformat/HeaderRead.h"

#include <QByteArrayView>

#include <array>

namespace pixmoor::imageformat {

namespace {

// One signature: the bytes at an offset. A format may have several rows.
struct Signature {
    Kind kind;
    int offset;
    // A view made from a literal alone ends at its first zero byte, so rows whose signature
    // contains zeros must pass the length as well.
    QByteArrayView bytes;
};

// Formats with a fixed signature, tried in this order.
const Signature kSignatures[] = {
    {Kind::Jpeg, 0, QByteArrayView("\xFF\xD8\xFF")},
    {Kind::Jpeg2000, 0, QByteArrayView("\xFF\x4F\xFF\x51")},
    {Kind::Jpeg2000, 0, QByteArrayView("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12)},
    {Kind::Png, 0, QByteArrayView("\x89PNG\r\n\x1A\n")},
    {Kind::Mng, 0, QByteArrayView("\x8AMNG\r\n\x1A\n")},
    {Kind::Jng, 0, QByteArrayView("\x8BJNG\r\n\x1A\n")},
    {Kind::Gif, 0, QByteArrayView("GIF87a")},
    {Kind::Gif, 0, QByteArrayView("GIF89a")},
    {Kind::JpegXr, 0, QByteArrayView("II\xBC")},
    {Kind::Tiff, 0, QByteArrayView("II*\0", 4)},
    {Kind::Tiff, 0, QByteArrayView("MM\0*", 4)},
    {Kind::Tiff, 0, QByteArrayView("II+\0", 4)},
    {Kind::Tiff, 0, QByteArrayView("MM\0+", 4)},
    {Kind::Psd, 0, QByteArrayView("8BPS")},
    {Kind::Dcx, 0, QByteArrayView("\xB1\x68\xDE\x3A")},
    {Kind::Dds, 0, QByteArrayView("DDS ")},
    {Kind::Sgi, 0, QByteArrayView("\x01\xDA")},
    {Kind::SunRaster, 0, QByteArrayView("\x59\xA6\x6A\x95")},
    {Kind::Xpm, 0, QByteArrayView("/* XPM */")},
    {Kind::Hdr, 0, QByteArrayView("#?RADIANCE")},
    {Kind::Hdr, 0, QByteArrayView("#?RGBE")},
    {Kind::Exr, 0, QByteArrayView("\x76\x2F\x31\x01")},
    {Kind::WebP, 8, QByteArrayView("WEBP")},
    {Kind::Iff, 8, QByteArrayView("ILBM")},
    {Kind::Iff, 8, QByteArrayView("PBM ")},
    {Kind::Psp, 0, QByteArrayView("Paint Shop Pro Image File\n\x1A")},
    {Kind::Wmf, 0, QByteArrayView("\xD7\xCD\xC6\x9A")},
    {Kind::Wmf, 0, QByteArrayView("\1\0\x09\0\0\3", 6)},
    {Kind::Wmf, 0, QByteArrayView("\2\0\x09\0\0\3", 6)},
    {Kind::Emf, 40, QByteArrayView(" EMF")},
    {Kind::Pdf, 0, QByteArrayView("%PDF-")},
    {Kind::Heif, 4, QByteArrayView("ftypheic")},
    {Kind::Heif, 4, QByteArrayView("ftypheix")},
    {Kind::Heif, 4, QByteArrayView("ftypmif1")},
    {Kind::Heif, 4, QByteArrayView("ftypavif")},
};

// Covers the furthest signature, which ends at byte 44 (offset 40 plus 4), and the fixed fields of
// the icon and TGA checks. Checks that look further read their own, longer head.
constexpr int kHeadBytes = 64;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "BM" followed by a header size that a bitmap header has.
bool isBmp(const QByteArray& head) {
    if (head.size() < 18 || !head.startsWith("BM"))
        return false;
    // The file header takes 14 bytes and the size field follows it, hence the minimum of 18 bytes
    // above.
    const std::uint32_t headerSize = le32(head, 14);
    return headerSize == 12 || headerSize == 16 || headerSize == 40 || headerSize == 52 ||
           headerSize == 56 || headerSize == 64 || headerSize == 108 || headerSize == 124;
}

// The letter P and one more character are a weak mark, so white space must follow, as in "P6\n".
// The plain and binary variants of a format give the same kind.
Kind netpbmKind(const QByteArray& head) {
    if (head.size() < 3 || head[0] != 'P' || !isSpace(head[2]))
        return Kind::Unknown;
    switch (head[1]) {
        case '1':
        case '4': return Kind::Pbm;
        case '2':
        case '5': return Kind::Pgm;
        case '3':
        case '6': return Kind::Ppm;
        case '7': return Kind::Pam;
        case 'F':
        case 'f': return Kind::Pfm;
        default: return Kind::Unknown;
    }
}

// Manufacturer 10, a known version, run-length or no coding, and a pixel depth PCX has.
bool isPcx(const QByteArray& head) {
    if (head.size() < 66 || std::uint8_t(head[0]) != 0x0A)
        return false;
    const std::uint8_t version = std::uint8_t(head[1]), encoding = std::uint8_t(head[2]),
                       bits = std::uint8_t(head[3]);
    const bool knownVersion = version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
    // Offsets 4 to 10 hold the picture window as left, top, right and bottom, both ends included,
    // so equal edges mean one pixel and are allowed. Byte 65 is the number of colour planes, which
    // is why 66 bytes are needed.
    return knownVersion && encoding <= 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
           le16(head, 8) >= le16(head, 4) && le16(head, 10) >= le16(head, 6) && head[65] != 0;
}

// Matches text such as "#define cat_width 16"; the name before "_width" may have any length that
// still fits in the bytes passed in.
bool isXbm(const QByteArray& head) {
    return head.startsWith("#define ") && head.contains("_width");
}

// An icon or cursor directory: a count of entries whose first one points at picture data past
// the directory and inside the file. (TGA files of true colour start with the same four bytes.)
Kind iconKind(const HeaderBytes& bytes, const QByteArray& head) {
    if (head.size() < 22 || head[0] != 0 || head[1] != 0 || head[3] != 0 || (head[2] != 1 && head[2] != 2))
        return Kind::Unknown;
    const std::uint32_t count = le16(head, 4);
    // The first entry starts at byte 6, and its data size and data offset lie 8 and 12 bytes into
    // it.
    const std::uint32_t size = le32(head, 14), offset = le32(head, 18);
    // The directory takes 6 bytes plus 16 for each entry, so with two entries the picture data
    // cannot start before byte 38. The count has 16 bits, so the product stays well inside 32
    // bits.
    if (count == 0 || byteAt(head, 9) != 0 || size == 0 || offset < 6 + 16 * count ||
        std::int64_t(offset) >= bytes.size())
        return Kind::Unknown;
    return head[2] == 1 ? Kind::Ico : Kind::Cur;
}

// A WBMP of type 0: the header's rows fill the rest of the data exactly.
bool isWbmp(const HeaderBytes& bytes, const QByteArray& head) {
    if (head.size() < 4 || head[0] != 0 || head[1] != 0)
        return false;
    // Width and height start after the type byte and the fixed header byte; each multiByte call
    // moves the position on, so it ends at the first byte of the rows.
    int at = 2;
    std::uint64_t width = 0, height = 0;
    if (!multiByte(head, at, width) || !multiByte(head, at, height) || width == 0 || height == 0)
        return false;
    // Rows hold one bit a pixel, padded to whole bytes: 10 by 3 pixels take 2 * 3 = 6 bytes, so
    // with a 4-byte header the data must be 10 bytes long. Both sides fit in 32 bits, so the
    // product cannot overflow 64.
    return std::uint64_t(bytes.size() - at) == (width + 7) / 8 * height;
}

// A TGA header whose fields all hold values the format allows, for the image types of
// colour-mapped, true-colour and grey pictures, raw or run-length coded.
bool isTga(const QByteArray& head) {
    if (head.size() < 18)
        return false;
    const std::uint8_t mapType = std::uint8_t(head[1]), type = std::uint8_t(head[2]);
    const std::uint8_t mapDepth = std::uint8_t(head[7]), depth = std::uint8_t(head[16]),
                       descriptor = std::uint8_t(head[17]);
    // Bit 3 of the type marks run-length coding, so type 10 has base 2, the same as raw true
    // colour. The range test below clears only that bit and thereby also refuses types with higher
    // bits set, such as 17.
    const int base = type & 7;
    if ((type & ~8) < 1 || (type & ~8) > 3 || mapType > 1 || (descriptor & 0xC0) != 0)
        return false;
    if (le16(head, 12) == 0 || le16(head, 14) == 0)
        return false;
    // A true-colour or grey picture may carry a colour map too, so its depth is checked whenever
    // one is declared.
    if (mapType == 1 && mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
        return false;
    if (base == 1)
        return mapType == 1 && (depth == 8 || depth == 16);
    if (base == 2)
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // Only base 3, grey, gets this far.
    return depth == 8 || depth == 16;
}

}  // namespace

Kind fncDetect(const HeaderBytes& bytes) {
    const QByteArray head = bytes.read(0, kHeadBytes);
    for (const Signature& s : kSignatures) {
        // The length test must come first, because sliced requires the range to lie inside the
        // head.
        if (head.size() < s.offset + s.bytes.size() ||
            QByteArrayView(head).sliced(s.offset, s.bytes.size()) != s.bytes)
            continue;
        // An enhanced metafile starts with its header record, record type 1.
        if (s.kind != Kind::Emf || le32(head, 0) == 1)
            return s.kind;
    }
    // The signatures had their turn; from here on each check weighs header fields. The icon check
    // has to run before the TGA one, since their first bytes can be the same.
    if (isBmp(head))
        return Kind::Bmp;
    if (const Kind kind = iconKind(bytes, head); kind != Kind::Unknown)
        return kind;
    if (const Kind kind = netpbmKind(head); kind != Kind::Unknown)
        return kind;
    // The plane count at byte 65 lies beyond the 64-byte head, so this check needs a longer read.
    if (isPcx(bytes.read(0, 128)))
        return Kind::Pcx;
    // A long name can push "_width" past the first 64 bytes.
    if (isXbm(bytes.read(0, 256)))
        return Kind::Xbm;
    if (isWbmp(bytes, head))
        return Kind::Wbmp;
    // Last, because TGA is recognised just by plausible field values, which data of another format
    // could also hold.
    if (isTga(head))
        return Kind::Tga;
    return Kind::Unknown;
}

Kind fncDetectFile(const QString& path) {
    return fncDetect(HeaderBytes::fromFile(path));
}

// The enum value is the index, so the names must stand in the order of Kind, with Pdf as its last
// value. A kind added after Pdf would index past the array unless the size changes too, and a name
// left out would shift those behind it.
QString fncKindName(Kind kind) {
    static const std::array<const char*, std::size_t(Kind::Pdf) + 1> kNames = {
        "unknown", "BMP", "GIF", "JPEG", "JPEG 2000", "JPEG XR", "PNG", "MNG", "JNG", "TIFF",
        "PSD", "PCX", "DCX", "DDS", "ICO", "CUR", "PBM", "PGM", "PPM", "PAM", "PFM", "SGI",
        "Sun raster", "XBM", "XPM", "Radiance HDR", "OpenEXR", "WebP", "IFF", "Paint Shop Pro",
        "EMF", "WMF", "WBMP", "TGA", "HEIF", "PDF"};
    return QString::fromLatin1(kNames[std::size_t(kind)]);
}

}  // namespace pixmoor::imageformat

// The TIFF writer of TiffCodec: classic TIFF directories written by hand so that the layout
// (first directory at offset 8, directory before its data) and the Exif directories are ours.
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "imagebox/icBitmap/codecs/Group4.h"
#include "imagebox/icBitmap/codecs/PackBits.h"
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/codecs/TiffTags.h"
#include "imagebox/icBitmap/icErrors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox::codecs::TiffCodec {

namespace {

// Measured on unpacked rows, so PackBits strips usually come out smaller.
constexpr std::size_t kStripTarget = 64 * 1024;

// Numbers in the byte order of the file being written.
struct Order {
    bool big = false;
    // Only the low 16 bits are written; callers must pass values that fit.
    void u16(QByteArray& out, std::uint32_t v) const {
        const char low = char(v & 0xFF), high = char((v >> 8) & 0xFF);
        out += big ? high : low;
        out += big ? low : high;
    }
    void u32(QByteArray& out, std::uint32_t v) const {
        if (big) {
            u16(out, v >> 16);
            u16(out, v & 0xFFFF);
        } else {
            u16(out, v & 0xFFFF);
            u16(out, v >> 16);
        }
    }
    // Overwrites four bytes that must already exist; the buffer does not grow.
    void patch32(QByteArray& out, qsizetype at, std::uint32_t v) const {
        QByteArray b;
        u32(b, v);
        std::memcpy(out.data() + at, b.constData(), 4);
    }
};

// `count` is in units of `type`, not bytes, while the length of `value` decides whether it is
// stored inside the directory entry (up to 4 bytes) or after the directory.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    QByteArray value;  // encoded in file order
};

// How a page's pixels are stored.
struct Format {
    int bits = 8;
    int samples = 1;
    // TIFF photometric codes: 0 means zero is white, 1 zero is black, 2 RGB, 3 indices into the
    // colour map.
    std::uint16_t photometric = 1;
    std::uint16_t compression = 1;
    bool invertBits = false;   // one-bit data stored with 1 = black
    bool colorMap = false;
};

// Recognises a palette that plain greyscale can replace. With step 17, sixteen entries run 0, 17,
// ... 255; with step 1, 256 entries run 0 to 255. One differing entry makes the page a palette
// image.
bool isGreyRamp(const TPalette& p, int step) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto v = std::uint8_t(i * std::size_t(step));
        if (p[i] != TPaletteEntry{v, v, v})
            return false;
    }
    return true;
}

Format formatOf(const Page& page) {
    const TBitmap& image = *page.image;
    const TPalette& palette = image.Palette();
    Format f;
    f.bits = image.BitsPerPixel() == 24 ? 8 : image.BitsPerPixel();
    f.samples = image.BitsPerPixel() == 24 ? 3 : 1;
    // Any other compression request falls back to uncompressed, including Group 4 for a page of
    // more than one bit.
    f.compression = page.compression == cmPackBits ? 32773 : 1;
    if (image.BitsPerPixel() == 24) {
        f.photometric = 2;
        return f;
    }
    if (image.BitsPerPixel() == 1) {
        const auto lum = [](const TPaletteEntry& e) { return e.Red + e.Green + e.Blue; };
        const bool blackWhite = palette[0] == TPaletteEntry{0, 0, 0} &&
                                palette[1] == TPaletteEntry{255, 255, 255};
        if (page.compression == cmGroup4) {
            // Group 4 pages are bilevel: a bit is black when its palette colour is the darker.
            f.compression = 4;
            f.photometric = 0;
            // With palette black, white this is 0 < 765, so true, and encodeStrips passes false as
            // the coder's last argument. Equal sums give false.
            f.invertBits = lum(palette[0]) < lum(palette[1]);
            return f;
        }
        // Only the exact palette black, white does without a colour map. White, black is written
        // as a palette image, so the bits can be copied unchanged.
        f.photometric = blackWhite ? 1 : 3;
        f.colorMap = !blackWhite;
        return f;
    }
    const bool grey = isGreyRamp(palette, image.BitsPerPixel() == 4 ? 17 : 1);
    f.photometric = grey ? 1 : 3;
    f.colorMap = !grey;
    return f;
}

// Pixel rows in file form, cut into strips of about kStripTarget bytes.
std::vector<QByteArray> encodeStrips(const Page& page, const Format& f, std::uint32_t& rowsPerStrip) {
    const TBitmap& image = *page.image;
    const int height = image.Height();
    std::vector<QByteArray> strips;
    if (f.compression == 4) {
        // The whole image forms one strip. The coder gets row 0 and a stride, so rows must lie
        // BytesPerLine apart.
        rowsPerStrip = std::uint32_t(height);
        strips.push_back(EncodeGroup4(image.ScanLine(0), std::ptrdiff_t(image.BytesPerLine()),
                                      image.Width(), height, !f.invertBits));
        return strips;
    }
    // Bits are rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes, at 4 bits 5. This is
    // the packed length, whatever the bitmap's own stride is.
    const std::size_t rowBytes = (std::size_t(image.Width()) * std::size_t(f.bits * f.samples) + 7) / 8;
    // A 24-bit row of 1000 pixels has 3000 bytes, giving 21 rows a strip. The clamp keeps one row
    // when a row exceeds the target, and no more rows than the image has. The division needs a
    // nonempty image, which EncodePage checks first.
    rowsPerStrip = std::uint32_t(std::clamp<std::size_t>(kStripTarget / rowBytes, 1, std::size_t(height)));
    std::vector<std::uint8_t> row(rowBytes);
    for (int y0 = 0; y0 < height; y0 += int(rowsPerStrip)) {
        QByteArray strip;
        const int y1 = std::min(height, y0 + int(rowsPerStrip));
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src = image.ScanLine(y);
            if (f.samples == 3) {
                // Swaps the first and third byte of each pixel, because bitmap rows hold blue
                // first and TIFF wants red first.
                for (std::size_t x = 0; x < rowBytes; x += 3) {
                    row[x] = src[x + 2];
                    row[x + 1] = src[x + 1];
                    row[x + 2] = src[x];
                }
            } else {
                std::memcpy(row.data(), src, rowBytes);
            }
            // Each row is packed separately, as TIFF requires; a run must not cross into the next
            // row.
            if (f.compression == 32773)
                PackBits::Encode(row.data(), rowBytes, strip);
            else
                strip.append(reinterpret_cast<const char*>(row.data()), qsizetype(rowBytes));
        }
        strips.push_back(std::move(strip));
    }
    return strips;
}

void add(std::vector<Entry>& entries, const Order& o, std::uint16_t tag, std::uint16_t type,
         const std::vector<std::uint32_t>& values) {
    // A rational is two numbers: numerator and denominator.
    Entry e{tag, type, std::uint32_t(type == kRational ? values.size() / 2 : values.size()), {}};
    for (const std::uint32_t v : values) {
        if (type == kShort)
            o.u16(e.value, v);
        else
            o.u32(e.value, v);
    }
    entries.push_back(std::move(e));
}

// For types of one byte per value only, as the count is the byte length. Text gets a closing NUL
// that is counted: "abc" has count 4 and still fits in the entry.
void addBytes(std::vector<Entry>& entries, std::uint16_t tag, std::uint16_t type, QByteArray bytes) {
    if (type == kAscii)
        bytes += '\0';
    // Braced initialisers are evaluated left to right, so the size is read before `bytes` is moved
    // from.
    entries.push_back({tag, type, std::uint32_t(bytes.size()), std::move(bytes)});
}

}  // namespace

// Works in passes because the directory comes first yet holds offsets of data behind it: the
// strips are encoded, the entries collected with placeholder offsets and sorted, positions
// assigned, the placeholders filled in, and everything written in that same order.
EncodedPage EncodePage(const Page& page, std::uint32_t base, bool bigEndian) {
    if (!page.image || page.image->Empty())
        throw EInvalidGraphic(QStringLiteral("Cannot write an empty image as TIFF"));
    const int depth = page.image->BitsPerPixel();
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24)
        throw EInvalidGraphic(QStringLiteral("Cannot write this pixel depth as TIFF"));
    const Order o{bigEndian};
    // Callers must already pass an even base: the result has no pad byte in front, so an odd one
    // would put the directory one byte before the offsets computed here.
    base += base & 1;  // directories start on a word boundary
    const Format f = formatOf(page);
    std::uint32_t rowsPerStrip = 0;
    const std::vector<QByteArray> strips = encodeStrips(page, f, rowsPerStrip);

    const TBitmap& image = *page.image;
    std::vector<Entry> entries;
    add(entries, o, kImageWidth, kLong, {std::uint32_t(image.Width())});
    add(entries, o, kImageLength, kLong, {std::uint32_t(image.Height())});
    // One value per sample: a 24-bit page gets 8, 8, 8, which at 6 bytes no longer fits in the
    // entry.
    add(entries, o, kBitsPerSample, kShort, std::vector<std::uint32_t>(std::size_t(f.samples), std::uint32_t(f.bits)));
    add(entries, o, kCompression, kShort, {f.compression});
    add(entries, o, kPhotometric, kShort, {f.photometric});
    if (!page.description.isEmpty())
        addBytes(entries, kImageDescription, kAscii, page.description);
    if (!page.make.isEmpty())
        addBytes(entries, kMake, kAscii, page.make);
    if (!page.model.isEmpty())
        addBytes(entries, kModel, kAscii, page.model);
    for (const auto& [tag, text] : {std::pair{kSoftware, &page.software},
                                    std::pair{kDateTime, &page.dateTime},
                                    std::pair{kArtist, &page.artist},
                                    std::pair{kCopyright, &page.copyright}})
        if (!text->isEmpty())
            addBytes(entries, tag, kAscii, *text);
    // The zeros reserve the final size of the value, so the layout can be computed before the
    // strip positions are known.
    add(entries, o, kStripOffsets, kLong, std::vector<std::uint32_t>(strips.size(), 0));
    if (page.orientation > 0)
        add(entries, o, kOrientation, kShort, {std::uint32_t(page.orientation)});
    add(entries, o, kSamplesPerPixel, kShort, {std::uint32_t(f.samples)});
    add(entries, o, kRowsPerStrip, kLong, {rowsPerStrip});
    std::vector<std::uint32_t> counts;
    for (const QByteArray& s : strips)
        counts.push_back(std::uint32_t(s.size()));
    add(entries, o, kStripByteCounts, kLong, counts);
    // Resolution is written only when both values are positive, as whole numbers over 1; the unit
    // entry below must keep the same condition.
    if (page.xDpi > 0 && page.yDpi > 0) {
        add(entries, o, kXResolution, kRational, {std::uint32_t(page.xDpi), 1});
        add(entries, o, kYResolution, kRational, {std::uint32_t(page.yDpi), 1});
    }
    add(entries, o, kPlanarConfig, kShort, {1});
    if (page.xDpi > 0 && page.yDpi > 0)
        add(entries, o, kResolutionUnit, kShort, {2});
    if (f.colorMap) {
        std::vector<std::uint32_t> map;
        const TPalette& palette = image.Palette();
        // TIFF wants all reds, then all greens, then all blues, in 16 bits. Multiplying by 257
        // repeats the byte, so 255 becomes 65535 and 128 becomes 32896.
        for (int channel = 0; channel < 3; ++channel)
            for (const TPaletteEntry& e : palette) {
                const std::uint8_t v = channel == 0 ? e.Red : channel == 1 ? e.Green : e.Blue;
                map.push_back(std::uint32_t(v) * 257);
            }
        add(entries, o, kColorMap, kShort, map);
    }
    if (!page.iptcData.isEmpty()) {
        QByteArray iptc = page.iptcData;
        // Pads to whole 32-bit units: 10 bytes get 2 more and count 3, while a multiple of 4 gets
        // none.
        iptc.append((4 - iptc.size() % 4) % 4, '\0');
        // Counted in 32-bit units but kept as a byte stream in either byte order.
        entries.push_back({kRichTiffIptc, kLong, std::uint32_t(iptc.size() / 4), iptc});
    }
    if (!page.photoshopResources.isEmpty())
        addBytes(entries, kPhotoshop, kByte, page.photoshopResources);
    if (!page.iccProfile.isEmpty())
        addBytes(entries, kIccProfile, kUndefined, page.iccProfile);
    if (!page.xmpPacket.isEmpty())
        addBytes(entries, kXMP, kByte, page.xmpPacket);
    for (const Page::ExtraEntry& extra : page.extraEntries) {
        // The search covers extras already added, so the first of two with the same tag wins. Exif
        // and GPS pointers are excluded because their offsets only make sense where they came
        // from.
        const bool taken = std::any_of(entries.begin(), entries.end(),
                                       [&](const Entry& e) { return e.tag == extra.tag; });
        if (!taken && extra.tag != kExifIfd && extra.tag != kGpsIfd)
            entries.push_back({extra.tag, extra.type, extra.count, extra.value});
    }
    ExifDirectories exif;
    // A trial run at offset 0, made to learn which directories there are. The builder runs again
    // once the real offset is known, so it must be repeatable.
    if (page.exif)
        exif = page.exif(0, bigEndian);
    if (exif.exifOffset || !exif.bytes.isEmpty())
        add(entries, o, kExifIfd, kLong, {0});
    if (exif.gpsOffset)
        add(entries, o, kGpsIfd, kLong, {0});
    // TIFF requires ascending tags. `valueOffsets` is matched to the entries by index, so their
    // order must not change after this.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });

    // Layout: directory, values, Exif directories, strips.
    const std::uint32_t ifdSize = std::uint32_t(2 + 12 * entries.size() + 4);
    // With base 8 and 14 entries the directory takes 2 + 168 + 4 = 174 bytes, so values start at
    // 182.
    std::uint32_t valuesEnd = base + ifdSize;
    std::vector<std::uint32_t> valueOffsets(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() > 4) {
            valueOffsets[i] = valuesEnd;
            valuesEnd += std::uint32_t(entries[i].value.size());
            // Keeps each value on an even offset: 7 bytes at 182 end at 189, and the next value
            // starts at 190.
            valuesEnd += valuesEnd & 1;
        }
    }
    const std::uint32_t exifStart = valuesEnd;
    if (page.exif && (exif.exifOffset || exif.gpsOffset || !exif.bytes.isEmpty()))
        exif = page.exif(exifStart, bigEndian);
    std::uint32_t stripPos = exifStart + std::uint32_t(exif.bytes.size());
    // Only the first strip is aligned; the others follow without gaps.
    stripPos += stripPos & 1;
    std::vector<std::uint32_t> stripOffsets;
    for (const QByteArray& s : strips) {
        stripOffsets.push_back(stripPos);
        stripPos += std::uint32_t(s.size());
    }
    // The new values are exactly as long as the placeholders; a different length would invalidate
    // the positions assigned above.
    for (Entry& e : entries) {
        if (e.tag == kStripOffsets) {
            e.value.clear();
            for (const std::uint32_t v : stripOffsets)
                o.u32(e.value, v);
        } else if (e.tag == kExifIfd) {
            e.value.clear();
            o.u32(e.value, exif.exifOffset);
        } else if (e.tag == kGpsIfd) {
            e.value.clear();
            o.u32(e.value, exif.gpsOffset);
        }
    }

    EncodedPage result;
    QByteArray& out = result.bytes;
    out.reserve(qsizetype(stripPos - base));
    o.u16(out, std::uint32_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        o.u16(out, e.tag);
        o.u16(out, e.type);
        o.u32(out, e.count);
        if (e.value.size() > 4) {
            o.u32(out, valueOffsets[i]);
        } else {
            QByteArray inline4 = e.value;
            // Short values are left-justified in the field in both byte orders: SHORT 1 is 01 00
            // 00 00 in little-endian and 00 01 00 00 in big-endian.
            inline4.append(4 - inline4.size(), '\0');
            out += inline4;
        }
    }
    result.nextFieldOffset = base + std::uint32_t(out.size());
    o.u32(out, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() > 4) {
            out += entries[i].value;
            // Must pad just as the layout loop does. As `base` is even, the parity of the buffer
            // size equals that of the file offset.
            if (out.size() & 1)
                out += '\0';
        }
    }
    out += exif.bytes;
    if (out.size() & 1)
        out += '\0';
    for (const QByteArray& s : strips)
        out += s;
    // Adds the real size in 64 bits, so positions that wrapped in the 32-bit arithmetic above are
    // caught before the page is returned.
    if (base + std::uint64_t(out.size()) > 0xFFFFFFFFull)
        throw EInvalidGraphic(QStringLiteral("The TIFF file would exceed 4 GB"));
    return result;
}

QByteArray Write(const std::vector<Page>& pages) {
    // The explicit length is needed because the header contains NUL bytes.
    QByteArray file("II*\0\x08\0\0\0", 8);
    const Order o{false};
    // Offset of the link field to fill next: first the header's, then that of the page just
    // written. The last page's field keeps its 0, which ends the chain.
    qsizetype previousNext = 4;
    for (const Page& page : pages) {
        const std::uint32_t base = std::uint32_t(file.size() + (file.size() & 1));
        if (file.size() & 1)
            file += '\0';
        EncodedPage encoded = EncodePage(page, base, false);
        o.patch32(file, previousNext, base);
        previousNext = qsizetype(encoded.nextFieldOffset);
        file += encoded.bytes;
    }
    return file;
}

}  // namespace pixmoor::imagebox::codecs::TiffCodec

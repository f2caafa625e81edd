/*
 * Inserts a page into a TIFF held in memory as one would insert into a linked list. The chain of
 * directories is walked to the link field that should lead to the new page, the page is encoded
 * for the end of the file and given the old link, and the field is then pointed at it. Everything
 * that can reject the input, encoding included, runs before the first change to the file, which is
 * what leaves the data intact on failure.
 */
#include "imagebox/icBitmap/codecs/TiffPageInsert.h"

#include "imagebox/icBitmap/codecs/TiffTags.h"
#include "imagebox/icBitmap/icErrors.h"

#include <unordered_set>

namespace pixmoor::imagebox::codecs::TiffCodec {

namespace {

[[noreturn]] void corrupt() { throw EInvalidGraphic(QStringLiteral("Source file is corrupt")); }

// Numbers of the file in its own byte order, read within the data.
class Reader {
public:
    Reader(const QByteArray& data, bool big)
        : d_(reinterpret_cast<const std::uint8_t*>(data.constData())), n_(std::uint64_t(data.size())), big_(big) {}
    std::uint64_t size() const { return n_; }
    std::uint32_t u16(std::uint64_t at) const {
        // Every read of the file's numbers passes through this check; u32 gets it for both of its
        // halves.
        if (at + 2 > n_)
            corrupt();
        return big_ ? (d_[at] << 8) | d_[at + 1] : d_[at] | (d_[at + 1] << 8);
    }
    std::uint32_t u32(std::uint64_t at) const {
        const std::uint32_t a = u16(at), b = u16(at + 2);
        return big_ ? (a << 16) | b : a | (b << 16);
    }

private:
    const std::uint8_t* d_;
    std::uint64_t n_;
    bool big_;
};

void put32(QByteArray& data, std::uint64_t at, std::uint32_t value, bool big) {
    for (int i = 0; i < 4; ++i)
        data[qsizetype(at) + i] = char(value >> (big ? 24 - 8 * i : 8 * i));
}

// Sum of the values of a SHORT or LONG entry, inline or at its offset.
std::uint64_t sumOf(const Reader& r, std::uint64_t entry, std::uint32_t type, std::uint32_t count) {
    if (type != kShort && type != kLong)
        corrupt();
    const std::uint64_t width = type == kShort ? 2 : 4;
    const std::uint64_t bytes = width * count;
    // Values of up to four bytes sit in the entry itself: two SHORTs are inline, three (6 bytes)
    // are at an offset. The products are 64-bit, so a huge count cannot wrap past the range check.
    const std::uint64_t at = bytes <= 4 ? entry + 8 : r.u32(entry + 8);
    if (at > r.size() || bytes > r.size() - at)
        corrupt();
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < count; ++i)
        sum += type == kShort ? r.u16(at + 2 * i) : r.u32(at + 4 * i);
    return sum;
}

// Where the new page is linked in: the file offset of the link field and the offset it held.
struct Link {
    // Offset 4 is the header's first-directory field, used when the new page goes in front or the
    // chain is empty.
    std::uint64_t field = 4;
    std::uint32_t next = 0;
};

Link walkChain(const Reader& r, std::int32_t position) {
    Link link;
    link.next = r.u32(4);
    std::uint64_t stripBytes = 0;
    std::unordered_set<std::uint32_t> visited;
    // Stops with `link` at the field to change. For position 2 of three pages, the first directory
    // is walked (1 < 2), then 2 < 2 ends the loop, leaving page 1's link field and page 2's
    // offset. Zero or a negative position walks to the end. Directories from the insertion point
    // on are not visited.
    for (std::int32_t walked = 0; link.next != 0 && (position <= 0 || walked + 1 < position); ++walked) {
        const std::uint64_t dir = link.next;
        if (!visited.insert(link.next).second)
            corrupt();  // the chain loops
        const std::uint32_t count = r.u16(dir);
        bool offsetsSeen = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = dir + 2 + 12 * std::uint64_t(i);
            const std::uint32_t tag = r.u16(entry), type = r.u16(entry + 2), values = r.u32(entry + 4);
            if (tag == kStripOffsets || tag == kTileOffsets) {
                if (type != kShort && type != kLong)
                    corrupt();
                offsetsSeen = true;
            } else if (tag == kStripByteCounts || tag == kTileByteCounts) {
                stripBytes += sumOf(r, entry, type, values);
            }
        }
        if (!offsetsSeen)
            corrupt();
        link.field = dir + 2 + 12 * std::uint64_t(count);
        link.next = r.u32(link.field);
    }
    // The loop may stop before following the last link, so that offset is checked here.
    if (stripBytes >= r.size() || link.next >= r.size())
        corrupt();
    return link;
}

}  // namespace

void InsertPage(QByteArray& file, const Page& page, std::int32_t position) {
    const QString notTiff = QStringLiteral("File is not TIFF format");
    if (file.size() < 8 || (!file.startsWith("II") && !file.startsWith("MM")))
        throw EInvalidGraphic(notTiff);
    const bool big = file[0] == 'M';
    const Reader r(file, big);
    if (r.u16(2) != 42)
        throw EInvalidGraphic(notTiff);
    const Link link = walkChain(r, position);

    // An odd file gets one pad byte: size 101 puts the directory at 102.
    const std::uint64_t base = std::uint64_t(file.size()) + (file.size() & 1);
    if (base > 0xFFFFFFFFull)
        throw EInvalidGraphic(QStringLiteral("The TIFF file would exceed 4 GB"));
    EncodedPage encoded = EncodePage(page, std::uint32_t(base), big);
    // `nextFieldOffset` counts from the start of the file, so subtracting `base` gives the place
    // in the encoded bytes.
    put32(encoded.bytes, encoded.nextFieldOffset - base, link.next, big);
    if (file.size() & 1)
        file += '\0';
    file += encoded.bytes;
    // The link comes last, once the directory it points at is in place.
    put32(file, link.field, std::uint32_t(base), big);
}

}  // namespace pixmoor::imagebox::codecs::TiffCodec

/*
 * Checks that a page can be put into an existing TIFF held in memory by appending data and
 * changing a single link, in little-endian and big-endian files alike. A three-page source of
 * mixed depths and codings is written by the codec and converted by tiffcp for the other byte
 * order. The results are written to disk, checked with tiffinfo and decoded again page by page to
 * compare their order. Damaged sources, some built by hand and others generated in bulk, have to
 * end in EInvalidGraphic with the bytes unchanged, or in a file that has grown.
 */
#include "imagebox/icBitmap/codecs/TiffPageInsert.h"
#include "imagebox/icBitmap/icErrors.h"
#include "tests/imagebox/codecs/CodecFixtures.h"
#include "tests/support/FuzzMutations.h"

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;
namespace TiffCodec = pixmoor::imagebox::codecs::TiffCodec;

namespace {

// The page holds only a pointer to the image, so the bitmap passed in has to outlive the returned
// page; a temporary would leave it dangling.
TiffCodec::Page PageOf(const TicBitmap& image, int compression) {
    TiffCodec::Page page;
    page.image = &image;
    page.compression = compression;
    page.xDpi = page.yDpi = 150;
    return page;
}

// Three pages of different depths and codings (odd sizes, so data ends on odd offsets).
struct ThreePages {
    // At three bytes a pixel, 11 pixels make a row of 33 bytes and 7 rows make 231, an odd length
    // that forces the writer to deal with alignment.
    TicBitmap colour = MakeImage(24, 11, 7);
    TicBitmap palette = MakeImage(8, 9, 5);
    TicBitmap mono = MakeImage(1, 33, 4, PaletteKind::BlackWhite);
    QByteArray File() const {
        return TiffCodec::Write({PageOf(colour, cmNone), PageOf(palette, cmPackBits), PageOf(mono, cmGroup4)});
    }
};

// Decodes the whole file into one colour list per page, so that both the order and the content of
// pages can be compared in one step. Page numbers start at 1.
std::vector<std::vector<TColor>> PagesOf(const QString& path) {
    std::vector<std::vector<TColor>> pages;
    const int count = pixmoor::imagebox::codecs::TiffCodec::PageCount(
        pixmoor::imagebox::codecs::SpanOf(readAll(path)));
    for (int n = 1; n <= count; ++n) {
        TicBitmap image;
        image.LoadImageFile(path, n);
        pages.push_back(Colors(image));
    }
    return pages;
}

// Assembles four bytes in the given order: 00 00 01 02 read as big-endian and 02 01 00 00 read as
// little-endian both give 258. The cast to an unsigned byte comes first because a plain char of
// 0x80 or more could be sign-extended and spoil the upper bits.
std::uint32_t Read32(const QByteArray& data, qsizetype at, bool big) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t b = std::uint8_t(data[at + i]);
        v |= big ? b << (24 - 8 * i) : b << (8 * i);
    }
    return v;
}

// Returns the text of the refusal, or an empty string when the insert succeeds. The data comes in
// by value, so the caller's bytes are untouched, and a refusal also has to leave this copy as it
// was. The default position 0 appends, which makes the insert follow the chain to its end.
QString Message(QByteArray data, const TiffCodec::Page& page, std::int32_t position = 0) {
    const QByteArray before = data;
    try {
        TiffCodec::InsertPage(data, page, position);
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(data, before);
        return e.message();
    }
    return {};
}

}  // namespace

TEST(TiffPageInsertTest, PagesGoWhereThePositionSaysInBothByteOrders) {
    ScratchDir dir;
    const ThreePages three;
    writeAll(dir.file("le.tif"), three.File());
    writeAll(dir.file("be.tif"), QByteArray());
    // The -B switch makes tiffcp write big-endian data, giving the same three pages under an MM
    // header.
    ASSERT_EQ(runProgram("tiffcp", {"-B", dir.file("le.tif"), dir.file("be.tif")}), 0);
    const TicBitmap added = MakeImage(24, 13, 3);
    const TicBitmap addedMono = MakeImage(1, 17, 6, PaletteKind::BlackWhite);
    const std::vector<TColor> a = Colors(added), m = Colors(addedMono);
    const std::vector<TColor> c = Colors(three.colour), p = Colors(three.palette), b = Colors(three.mono);
    const struct {
        std::int32_t position;
        // A position from 1 to 3 puts the new page before the page that has that number; 4 is just
        // past the end. Zero and numbers beyond the end append as well.
        std::vector<std::vector<TColor>> order;
    } cases[] = {
        {1, {a, c, p, b}}, {2, {c, a, p, b}}, {3, {c, p, a, b}}, {4, {c, p, b, a}}, {0, {c, p, b, a}}, {99, {c, p, b, a}},
    };
    for (const char* name : {"le.tif", "be.tif"}) {
        const QByteArray source = readAll(dir.file(name));
        const bool big = source.startsWith("MM");
        for (const auto& cs : cases) {
            QByteArray file = source;
            TiffCodec::InsertPage(file, PageOf(added, cmPackBits), cs.position);
            // The source stays as it was but for the one link that now leads to the new page.
            const std::uint32_t newDir = std::uint32_t(source.size() + (source.size() & 1));
            // Directories start on even offsets: a source of 301 bytes gets its new directory at
            // 302, one of 300 bytes at 300.
            EXPECT_EQ(newDir % 2, 0u);
            qsizetype link = -1;
            // Finds the changed link without knowing the position: it is the four-byte window that
            // differs from the source and now holds the new directory's offset.
            for (qsizetype at = 0; at + 4 <= source.size(); ++at)
                if (file.mid(at, 4) != source.mid(at, 4) && Read32(file, at, big) == newDir)
                    link = at;
            ASSERT_GE(link, 0);
            // Both sides leave out the four link bytes, and the length given to mid stops at the
            // old end, so the appended page does not enter the comparison.
            EXPECT_EQ(file.left(link) + file.mid(link + 4, source.size() - link - 4),
                      source.left(link) + source.mid(link + 4));
            const QString out = dir.file(QStringLiteral("out-%1-%2").arg(cs.position).arg(name));
            writeAll(out, file);
            QByteArray info;
            EXPECT_EQ(runProgram("tiffinfo", {out}, &info), 0) << name << " position " << cs.position;
            EXPECT_EQ(PagesOf(out), cs.order) << name << " position " << cs.position;
        }
        // A Group 4 page inserted into either byte order.
        QByteArray file = source;
        TiffCodec::InsertPage(file, PageOf(addedMono, cmGroup4), 2);
        writeAll(dir.file("g4.tif"), file);
        EXPECT_EQ(PagesOf(dir.file("g4.tif")), (std::vector<std::vector<TColor>>{c, m, p, b})) << name;
        EXPECT_TRUE(RunTool("tiffinfo", {dir.file("g4.tif")}).contains("CCITT Group 4"));
    }
}

TEST(TiffPageInsertTest, DamagedSourcesAreRefused) {
    const ThreePages three;
    const QByteArray good = three.File();
    const TicBitmap image = MakeImage(24, 5, 5);
    const TiffCodec::Page page = PageOf(image, cmNone);
    // Bytes 4 to 7 of the header hold the offset of the first directory, little-endian in files
    // made by Write.
    const std::uint32_t first = Read32(good, 4, false);

    QByteArray loop = good;  // the first directory's next link leads back to itself
    const std::uint16_t entries = std::uint16_t(std::uint8_t(good[first]) | std::uint8_t(good[first + 1]) << 8);
    // A directory is a two-byte count, twelve bytes per entry and then the four-byte link to the
    // next one. With 10 entries at offset 8, the link would sit at 8 + 2 + 120 = 130.
    const qsizetype nextField = first + 2 + 12 * entries;
    for (int i = 0; i < 4; ++i)
        loop[nextField + i] = char(first >> (8 * i));
    QByteArray beyond = good;
    // Three bytes of 0x7F make the offset at least 0x7F7F7F, over eight million, far past the end
    // of this small file.
    beyond[4] = beyond[5] = beyond[6] = char(0x7F);
    QByteArray hugeCounts = good;  // StripByteCounts of the first page claim the whole file
    QByteArray asciiOffsets = good;
    for (qsizetype e = first + 2; e < nextField; e += 12) {
        const int tag = std::uint8_t(good[e]) | std::uint8_t(good[e + 1]) << 8;
        // Tag 279 is StripByteCounts. Its entry is rewritten as type 4 (LONG) with a count of 1,
        // so that the value stands in the entry's last four bytes and can be set to the file size
        // directly. Any strip that starts after the header then runs past the end.
        if (tag == 279) {
            hugeCounts[e + 2] = 4;
            hugeCounts[e + 4] = 1;
            hugeCounts[e + 5] = hugeCounts[e + 6] = hugeCounts[e + 7] = 0;
            for (int i = 0; i < 4; ++i)
                hugeCounts[e + 8 + i] = char(good.size() >> (8 * i));
        }
        if (tag == 273)
            asciiOffsets[e + 2] = 2;
    }
    QByteArray bigTiff = good;
    bigTiff[2] = 43;

    // The messages separate two stages: a header that is not classic TIFF is turned down as a
    // format, while a good header with a broken directory chain is reported as corrupt.
    const struct {
        const char* name;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"png", "\x89PNG\r\n\x1a\n\0\0\0\0", "File is not TIFF format"},
        {"short", "II*", "File is not TIFF format"},
        {"BigTIFF", bigTiff, "File is not TIFF format"},
        {"chain loop", loop, "Source file is corrupt"},
        {"first directory beyond the end", beyond, "Source file is corrupt"},
        {"strip bytes reach the file size", hugeCounts, "Source file is corrupt"},
        {"strip offsets of type ASCII", asciiOffsets, "Source file is corrupt"},
        {"cut inside the directory", good.left(first + 20), "Source file is corrupt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.data, page).toStdString(), c.message) << c.name;
    // Position 1 walks no directory: only the header's link is checked.
    EXPECT_EQ(Message(hugeCounts, page, 1).toStdString(), "");
}

// The damaged copies are checked in parts that run side by side.
constexpr int kFuzzShards = 4;
// The parameter is the shard number, from 0 to 3, which ForEachDamagedCopy receives together with
// the shard count.
class TiffPageInsertFuzzTest : public ::testing::TestWithParam<int> {};

TEST_P(TiffPageInsertFuzzTest, DamagedChainsFailCleanly) {
    ScratchDir dir;
    const ThreePages three;
    writeAll(dir.file("le.tif"), three.File());
    writeAll(dir.file("be.tif"), QByteArray());
    ASSERT_EQ(runProgram("tiffcp", {"-B", dir.file("le.tif"), dir.file("be.tif")}), 0);
    const TicBitmap image = MakeImage(8, 3, 2);
    const TiffCodec::Page page = PageOf(image, cmNone);
    for (const char* name : {"le.tif", "be.tif"}) {
        ForEachDamagedCopy(
            readAll(dir.file(name)), 3000,
            [&](const QByteArray& source) {
                // The three positions go different ways through the chain: 0 walks it to the end,
                // 1 needs only the header's link, and 3 stops at a link in between.
                for (const std::int32_t position : {0, 1, 3}) {
                    QByteArray data = source;
                    try {
                        TiffCodec::InsertPage(data, page, position);
                        // Either outcome is accepted as long as it is complete: success has to add
                        // bytes, and a refusal has to leave the data equal to the source. An
                        // exception of another type is not caught here and fails the test.
                        ASSERT_TRUE(data.size() > source.size());
                    } catch (const EInvalidGraphic&) {
                        ASSERT_EQ(data, source);
                    }
                }
            },
            FuzzShard{GetParam(), kFuzzShards});
    }
}

// Range leaves out its upper end, so this makes the shards 0, 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Shards, TiffPageInsertFuzzTest, ::testing::Range(0, kFuzzShards));

// Multi-page TIFF and PDF members of the image control.
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/zmImage/TzmImage.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

using Pages = std::vector<std::vector<TColor>>;

// The pages of a TIFF file, each decoded by the engine.
std::vector<std::vector<TColor>> PagesOf(const QString& path) {
    const QByteArray data = readAll(path);
    std::vector<std::vector<TColor>> pages;
    const int count = codecs::TiffCodec::PageCount(codecs::SpanOf(data));
    // Page numbers start at 1, both here and in ReadBinary, so the last page is number count
    // itself.
    for (int n = 1; n <= count; ++n) {
        TicBitmap page;
        page.ReadBinary(data, n);
        pages.push_back(Colors(page));
    }
    return pages;
}

int PdfPages(const QString& path) {
    QByteArray out;
    EXPECT_EQ(runProgram("qpdf", {"--check", path}, &out), 0) << out.toStdString();
    EXPECT_EQ(runProgram("pdfinfo", {path}, &out), 0);
    const qsizetype at = out.indexOf("Pages:");
    // Skips the six characters of "Pages:" and takes the rest of that line, so "Pages:   3" gives
    // 3. Without such a line the result is -1, which matches no expected count.
    return at < 0 ? -1 : out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
}

// A five-page TIFF of pictures of different widths; returns their colours.
std::vector<std::vector<TColor>> WriteFivePages(const QString& path) {
    TzmImage c;
    std::vector<std::vector<TColor>> pages;
    for (int i = 0; i < 5; ++i) {
        // Widths run from 6 to 10, so the pages differ in pixel count and a lost or swapped page
        // shows up in a comparison of colours.
        const TicBitmap picture = Gradient(6 + i, 4);
        Show(c, picture);
        c.AddToTIF(0);
        pages.push_back(Colors(picture));
    }
    c.WriteTIF(path);
    return pages;
}

}  // namespace

TEST(PagesTest, AddToTIFAndWriteTIFBuildOneFileInListOrder) {
    ScratchDir dir;
    TzmImage c;
    c.AddToTIF(0);  // no image: nothing
    // An empty page list writes no file at all, not even an empty one.
    c.WriteTIF(dir.file("empty"));
    EXPECT_FALSE(QFile::exists(dir.file("empty.tif")));

    // The five pictures have 40, 36, 42, 25 and 12 pixels, so no two pages can be mistaken for
    // each other.
    const TicBitmap a = Gradient(8, 5), b = Gradient(9, 4), d = Gradient(7, 6), e = Gradient(5, 5), f = Gradient(4, 3);
    for (const TicBitmap* picture : {&a, &b, &d}) {
        Show(c, *picture);
        c.AddToTIF(0);
    }
    // The name is trimmed and gets the extension .tif when it has none; further down, again.TIFF
    // keeps the one it has.
    c.WriteTIF(QStringLiteral(" ") + dir.file("out") + QStringLiteral(" "));
    const QByteArray file = readAll(dir.file("out.tif"));
    // A little-endian TIFF: byte order II, the number 42, which is the character *, and the first
    // directory at offset 8, directly behind this header.
    EXPECT_EQ(file.left(8), QByteArray("II*\0\x08\0\0\0", 8));
    EXPECT_EQ(PagesOf(dir.file("out.tif")), (Pages{Colors(a), Colors(b), Colors(d)}));
    QByteArray info;
    EXPECT_EQ(runProgram("tiffinfo", {dir.file("out.tif")}, &info), 0);

    // Position 1 puts the page first, one beyond the count appends; the list outlives the
    // image and every WriteTIF writes all of it.
    Show(c, e);
    // The list goes from a, b, d to e, a, b, d here, and to e, a, b, d, f after the call with 99.
    c.AddToTIF(1);
    Show(c, f);
    c.AddToTIF(99);
    c.Clear();
    c.WriteTIF(dir.file("again.TIFF"));
    c.WriteTIF(dir.file("twice.tif"));
    const Pages expected{Colors(e), Colors(a), Colors(b), Colors(d), Colors(f)};
    EXPECT_EQ(PagesOf(dir.file("again.TIFF")), expected);
    EXPECT_EQ(PagesOf(dir.file("twice.tif")), expected);
    c.ClearTIF();
    c.WriteTIF(dir.file("cleared.tif"));
    EXPECT_FALSE(QFile::exists(dir.file("cleared.tif")));
}

TEST(PagesTest, AddToTIFTakesTheSelectedRegionAndLeavesTheImage) {
    ScratchDir dir;
    TzmImage c;
    const TicBitmap picture = Gradient(20, 12);
    Show(c, picture);
    c.Bitmap()->SelectRectangle(3, 2, 9, 7);
    c.Bitmap()->SetUseSelection(true);
    c.AddToTIF(0);
    c.WriteTIF(dir.file("part.tif"));
    EXPECT_EQ(PagesOf(dir.file("part.tif")), (Pages{Colors(picture, 3, 2, 9, 7)}));
    // Adding a region must work on a copy: the control still holds the whole picture and its
    // selection stays switched on.
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
    EXPECT_TRUE(c.Bitmap()->UseSelection());
}

TEST(PagesTest, InsertTIFCreatesOrExtendsAFileAndKeepsTheImage) {
    ScratchDir dir;
    TzmImage c;
    c.InsertTIF(dir.file("none"), QString(), 0);  // no image: nothing, even without a source
    EXPECT_FALSE(QFile::exists(dir.file("none.tif")));

    const std::vector<std::vector<TColor>> old = WriteFivePages(dir.file("five.tif"));
    const TicBitmap picture = Gradient(11, 7);
    Show(c, picture);
    // A source of blanks counts as no source, so the new file holds just the control's picture.
    c.InsertTIF(dir.file("new"), QStringLiteral("  "), 0);
    EXPECT_EQ(PagesOf(dir.file("new.tif")), (Pages{Colors(picture)}));

    // With a destination given, the source is only read: first.tif gets the picture ahead of the
    // five old pages, and five.tif keeps its pages.
    c.InsertTIF(dir.file("five.tif"), dir.file("first"), 1);
    std::vector<std::vector<TColor>> expected = old;
    expected.insert(expected.begin(), Colors(picture));
    EXPECT_EQ(PagesOf(dir.file("first.tif")), expected);
    EXPECT_EQ(PagesOf(dir.file("five.tif")), old);

    // Group 4 stores a black-and-white page; the control's image keeps its colours.
    c.SetCompression(cmGroup4);
    // An empty destination writes back into the source, which grows from five pages to six.
    // Position 0 is used where the place of the page does not matter to the checks.
    c.InsertTIF(dir.file("five.tif"), QString(), 0);
    EXPECT_EQ(PagesOf(dir.file("five.tif")).size(), 6u);
    QByteArray info;
    EXPECT_EQ(runProgram("tiffinfo", {dir.file("five.tif")}, &info), 0);
    EXPECT_TRUE(info.contains("CCITT Group 4"));
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
    EXPECT_EQ(c.ColorFormat(), cf24bit);

    writeAll(dir.file("text.tif"), "not a tiff at all");
    // The source is rejected before anything is written, so the text file must still hold its old
    // bytes afterwards.
    EXPECT_EQ(ErrorOf([&] { c.InsertTIF(dir.file("text.tif"), QString(), 0); }),
              QStringLiteral("File is not TIFF format"));
    EXPECT_EQ(readAll(dir.file("text.tif")), "not a tiff at all");
}

TEST(PagesTest, DeleteTIFKeepsTheOtherPagesOrDoesNothing) {
    ScratchDir dir;
    const std::vector<std::vector<TColor>> pages = WriteFivePages(dir.file("five.tif"));
    const QByteArray original = readAll(dir.file("five.tif"));
    TzmImage c;  // works without an image

    // The numbers are the first page, counted from 1, and how many to delete: 2, 2 removes pages 2
    // and 3, which are pages[1] and pages[2].
    c.DeleteTIF(dir.file("five.tif"), dir.file("kept"), 2, 2);
    EXPECT_EQ(PagesOf(dir.file("kept.tif")), (Pages{pages[0], pages[3], pages[4]}));
    // A count that runs past the end is cut off there: from page 4 on, just pages 4 and 5 exist to
    // be deleted.
    c.DeleteTIF(dir.file("five.tif"), dir.file("tail.tif"), 4, 9);
    EXPECT_EQ(PagesOf(dir.file("tail.tif")), (Pages{pages[0], pages[1], pages[2]}));

    // Each pair must leave the file byte for byte as it was: the first two would delete all five
    // pages, the others start outside 1 to 5 or, in the case of {2, 0}, delete nothing.
    const struct {
        std::int32_t first, count;
    } refused[] = {{1, 5}, {1, 9}, {0, 1}, {6, 1}, {2, 0}, {-1, 2}};
    for (const auto& r : refused) {
        c.DeleteTIF(dir.file("five.tif"), QString(), r.first, r.count);
        EXPECT_EQ(readAll(dir.file("five.tif")), original) << r.first << " " << r.count;
    }
    c.DeleteTIF(dir.file("missing.tif"), QString(), 1, 1);
    EXPECT_FALSE(QFile::exists(dir.file("missing.tif")));

    // In place: the file is replaced by the kept pages.
    c.DeleteTIF(QStringLiteral(" ") + dir.file("five") + QStringLiteral(" "), QString(), 1, 4);
    EXPECT_EQ(PagesOf(dir.file("five.tif")), (Pages{pages[4]}));
}

TEST(PagesTest, InsertPDFCreatesTheFileThenAddsPages) {
    ScratchDir dir;
    TzmImage c;
    c.InsertPDF(dir.file("book"), QString(), 0);  // no image: nothing
    EXPECT_FALSE(QFile::exists(dir.file("book.pdf")));

    Show(c, Gradient(40, 30));
    // book.pdf does not exist yet, so it is created under the first name and the destination is
    // ignored. The same call with an existing file, as for copy.pdf below, writes to the
    // destination and leaves the source at its page count.
    c.InsertPDF(QStringLiteral(" ") + dir.file("book") + QStringLiteral(" "), dir.file("unused.pdf"), 0);
    EXPECT_FALSE(QFile::exists(dir.file("unused.pdf")));
    EXPECT_EQ(PdfPages(dir.file("book.pdf")), 1);
    c.InsertPDF(dir.file("book"), QString(), 1);
    EXPECT_EQ(PdfPages(dir.file("book.pdf")), 2);

    // A black-and-white image becomes a Group 4 page of a copy.
    Show(c, PaletteImage(1, 33, 20));
    c.Bitmap()->SetColorFormat(cfMonoBW);
    c.InsertPDF(dir.file("book.pdf"), dir.file("copy"), 0);
    EXPECT_EQ(PdfPages(dir.file("copy.pdf")), 3);
    EXPECT_EQ(PdfPages(dir.file("book.pdf")), 2);
    // The filter name stands as plain text in the page's image dictionary, so a search of the raw
    // bytes finds it.
    EXPECT_TRUE(readAll(dir.file("copy.pdf")).contains("/Filter /CCITTFaxDecode"));
}

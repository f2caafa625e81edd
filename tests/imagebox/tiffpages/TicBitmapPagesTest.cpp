// The engine image put into existing multi-page TIFF and PDF files.
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPDF/TicPDF.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// The bytes returned by readAll live until the end of the whole expression, so the span built on
// them stays valid while PageCount reads it.
int TiffPages(const QString& path) {
    return codecs::TiffCodec::PageCount(codecs::SpanOf(readAll(path)));
}

// Lets two outside tools judge the file: qpdf has to accept its structure, then the count is cut
// out of pdfinfo's text. A line "Pages:   2" is read from six characters after its start up to the
// line break, trimmed, and gives 2. Without such a line the result is -1, which matches no
// expected count.
int PdfPages(const QString& path) {
    QByteArray out;
    EXPECT_EQ(runProgram("qpdf", {"--check", path}, &out), 0) << out.toStdString();
    EXPECT_EQ(runProgram("pdfinfo", {path}, &out), 0);
    const qsizetype at = out.indexOf("Pages:");
    return at < 0 ? -1 : out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
}

}  // namespace

TEST(TicBitmapPagesTest, InsertTIFCreatesThenExtendsTheFile) {
    ScratchDir dir;
    const QString path = dir.file("scan.tif");
    TicBitmap first = MakeImage(24, 12, 9);
    first.FileInfo().SetText(TFileInfo::Caption, "first");
    first.FileInfo().SetHasFileInfo(true);
    first.Exif().SetAttribute(QStringLiteral("Make"), QStringLiteral("Korrin"));
    first.SetXDPI(200);
    first.SetYDPI(200);
    // The blank second argument counts as no target, so the result goes to the source path itself;
    // the page count read from that path below depends on this.
    first.InsertTIF(path, QStringLiteral("  "), 0);  // missing source: a one-page file
    ASSERT_EQ(TiffPages(path), 1);

    TicBitmap second = MakeImage(24, 7, 5);
    second.SetCompression(cmGroup4);
    // The spaces around the path have to be trimmed, or the file made above would not be found and
    // would not grow to two pages. Position 1 puts the new page in front, so the first image is
    // read back as page 2.
    second.InsertTIF(QStringLiteral(" ") + path + QStringLiteral(" "), QString(), 1);
    // Inserting with Group 4 turns the bitmap itself into black and white, so the later comparison
    // with its colours already uses the reduced ones.
    EXPECT_EQ(second.ColorFormat(), cfMonoBW);
    ASSERT_EQ(TiffPages(path), 2);
    EXPECT_TRUE(RunTool("tiffinfo", {path}).contains("CCITT Group 4"));

    TicBitmap page;
    page.LoadImageFile(path, 1);
    EXPECT_EQ(Colors(page), Colors(second));
    page.LoadImageFile(path, 2);
    EXPECT_EQ(Colors(page), Colors(first));
    // File Info and resolution travel with the page; Exif does not.
    EXPECT_EQ(page.FileInfo().Text(TFileInfo::Caption), "first");
    EXPECT_EQ(page.XDPI(), 200);
    EXPECT_TRUE(page.Exif().ValueByName(QStringLiteral("Make")).isEmpty());

    // A damaged source is refused and left alone.
    QByteArray damaged = readAll(path);
    // Byte 2 is the low byte of the 42 in a little-endian TIFF header; with 41 there the file no
    // longer counts as TIFF.
    damaged[2] = 41;
    writeAll(dir.file("damaged.tif"), damaged);
    EXPECT_THROW(first.InsertTIF(dir.file("damaged.tif"), QString(), 0), EInvalidGraphic);
    EXPECT_EQ(readAll(dir.file("damaged.tif")), damaged);
}

TEST(TicBitmapPagesTest, InsertPDFAddsJpegOrGroupFourPages) {
    ScratchDir dir;
    const QString path = dir.file("album.pdf");
    const TicBitmap photo = MakeImage(24, 40, 30);
    // Unlike InsertTIF, a missing source creates no file here, which is why the album is first
    // built through TicPDF.
    photo.InsertPDF(path, QString(), 0, 80);  // no source: nothing
    EXPECT_FALSE(QFile::exists(path));

    TicPDF pdf;
    pdf.AddJPEGImage(photo, 0, 80);
    pdf.SaveToFile(path);
    const TicBitmap mono = MakeImage(1, 33, 20, PaletteKind::BlackWhite);
    mono.InsertPDF(path, dir.file("copy.pdf"), 1, 80);
    EXPECT_EQ(PdfPages(dir.file("copy.pdf")), 2);
    EXPECT_TRUE(readAll(dir.file("copy.pdf")).contains("/Filter /CCITTFaxDecode"));
    // The copy above went to its own target, so the album still has one page and this insert
    // brings it to two. Neither of them is a fax page.
    photo.InsertPDF(path, QString(), 0, 80);
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_FALSE(readAll(path).contains("/Filter /CCITTFaxDecode"));
}

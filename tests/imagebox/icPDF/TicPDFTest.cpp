/*
 * Builds PDF documents from generated bitmaps and checks them at three levels: the page list and
 * the page size arithmetic, the raw bytes of the finished document, and what qpdf, pdfinfo and
 * pdftoppm make of the saved file. Picture computes its pixels from their coordinates, so a
 * rendering can be compared with its source. Page makes pages that carry nothing but a number,
 * enough to follow their order. Page positions are 1-based throughout.
 */
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icPDF/TicPDF.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// With pelsPerMeter left at 0 the picture states no resolution, and its PDF page then measures one
// point per pixel.
TicBitmap Picture(int width, int height, int depth, std::int32_t pelsPerMeter = 0) {
    TicBitmap image;
    image.SetSize(width, height, depth);
    if (depth == 8)
        image.SetPalette(GreyPalette(256));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Channel values wrap at 256, so x = 300 gives red 44. The 1-bit pattern sets (0, 0)
            // to index 1 and (3, 2) to 0, since 1 + 1 + 6 = 8 leaves 2 when divided by 3.
            if (depth == 24)
                image.SetPixelColor(x, y, RGBColor(std::uint8_t(x), std::uint8_t(y), 90));
            else
                image.SetPixelIndex(x, y, depth == 1 ? ((x / 3 + y / 2 + x * y) % 3 == 0) : (x + y) % 256);
        }
    image.SetXPelsPerMeter(pelsPerMeter);
    image.SetYPelsPerMeter(pelsPerMeter);
    image.DetectColorFormat();
    return image;
}

std::unique_ptr<TPDFImage> Page(int marker) {
    auto page = std::make_unique<TPDFImage>();
    page->Data = QByteArray::number(marker);
    return page;
}

}  // namespace

// Position p puts the page before the one now at p, while 0, -1 and 99 append. The list grows 1,
// 12, 123, then 4123 (4 at 1), 41523 (5 at 3) and 415236.
TEST(TicPDFTest, PagesInsertAtTheirPositions) {
    TicPDF pdf;
    pdf.AddPage(Page(1), 1);
    pdf.AddPage(Page(2), 0);
    pdf.AddPage(Page(3), 99);
    pdf.AddPage(Page(4), 1);
    pdf.AddPage(Page(5), 3);
    pdf.AddPage(Page(6), -1);
    QByteArray order;
    for (int i = 1; i <= pdf.Count(); ++i)
        order += pdf.Pages().Items(i)->Data;
    EXPECT_EQ(order, "415236");
    // Six pages occupy 1 to 6, so both neighbours of that range must give null.
    EXPECT_EQ(pdf.Pages().Items(0), nullptr);
    EXPECT_EQ(pdf.Pages().Items(7), nullptr);
}

TEST(TicPDFTest, PageSizeFollowsTheResolution) {
    TPDFImage page;
    // 3779 pixels per metre is about 96 dpi, so 640 pixels become 640 * 72 / 96 = 480 points. A
    // resolution of 0 takes the pixel counts as points, which avoids a division by zero.
    SetPDFImageSize(page, 640, 480, 3779, 3779);
    EXPECT_EQ(page.PageWidth, 480);
    EXPECT_EQ(page.PageHeight, 360);
    SetPDFImageSize(page, 640, 480, 0, 0);
    EXPECT_EQ(page.PageWidth, 640);
    EXPECT_EQ(page.PageHeight, 480);
}

TEST(TicPDFTest, DocumentLayoutAndCrossReferences) {
    TicPDF pdf;
    pdf.AddJPEGImage(Picture(16, 8, 24), 0, 90);
    pdf.AddFaxImage(Picture(33, 10, 1), 0);
    const QByteArray doc = pdf.Document();
    EXPECT_TRUE(doc.startsWith("%PDF-1.3\r1 0 obj\r"));
    // A page takes four consecutive objects. The first has its page at 3, image at 4, content
    // stream at 5 and stream length at 6; the second starts at 7 and ends at 10.
    EXPECT_TRUE(doc.contains("/Kids [3 0 R 7 0 R ]\r/Count 2\r"));
    EXPECT_TRUE(doc.contains("/Im1 4 0 R \r"));
    EXPECT_TRUE(doc.contains("/Filter /DCTDecode\r/Width 16\r/Height 8\r/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r"));
    EXPECT_TRUE(doc.contains("/Filter /CCITTFaxDecode\r/DecodeParms \r<<\r/K -1 /Columns 33>>\r"));
    EXPECT_TRUE(doc.contains("/MediaBox [ 0 0 33 10]\r"));
    EXPECT_TRUE(doc.endsWith("%%EOF\r"));

    // The leading \r keeps the search from matching inside "startxref"; adding 1 steps over it to
    // the offset that startxref must name.
    const qsizetype xref = doc.lastIndexOf("\rxref\r") + 1;
    EXPECT_TRUE(doc.contains("startxref\r" + QByteArray::number(xref) + "\r%%EOF\r"));
    const QList<QByteArray> lines = doc.mid(xref).split('\r');
    ASSERT_GE(lines.size(), 14);
    // Entry 0 heads the free list and objects 1 to 10 follow, which makes 11 entries.
    EXPECT_EQ(lines[1], "0 11");
    EXPECT_EQ(lines[2], "0000000000 65535 f ");
    for (int object = 1; object <= 10; ++object) {
        const QByteArray& entry = lines[2 + object];
        // A cross-reference entry is 20 bytes long with its line end, which split() removed.
        // Readers compute entry positions from that width.
        EXPECT_EQ(entry.size() + 1, 20);
        const qsizetype offset = entry.left(10).toLongLong();
        EXPECT_TRUE(doc.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\r")) << object;
    }
    EXPECT_TRUE(doc.contains("/Size 11\r"));
    // The length object holds the size of the content stream.
    const qsizetype stream = doc.indexOf("stream\r\n", doc.indexOf("5 0 obj")) + 8;
    const qsizetype end = doc.indexOf("endstream", stream);
    EXPECT_TRUE(doc.contains("6 0 obj\r" + QByteArray::number(end - stream) + "\rendobj\r"));
}

TEST(TicPDFTest, DocumentsPassQpdfAndPdfinfo) {
    ScratchDir dir;
    TicPDF pdf;
    const TicBitmap pages[] = {Picture(640, 480, 24, 3779), Picture(100, 50, 8), Picture(120, 90, 1, 11811)};
    for (int count = 1; count <= 3; ++count) {
        pdf.AddJPEGImage(pages[0], 0, 90);
        if (count >= 2)
            pdf.AddJPEGImage(pages[1], 0, 90);
        if (count >= 3)
            pdf.AddFaxImage(pages[2], 0);
        const QString path = dir.file(QStringLiteral("doc%1.pdf").arg(count));
        pdf.SaveToFile(path);
        // The same TicPDF serves all three rounds, so it is emptied after saving; otherwise the
        // second document would start with the page of the first.
        pdf.Clear();
        QByteArray out;
        EXPECT_EQ(runProgram("qpdf", {"--check", path}, &out), 0) << out.toStdString();
        ASSERT_EQ(runProgram("pdfinfo", {"-f", "1", "-l", "3", path}, &out), 0);
        EXPECT_TRUE(out.contains(QByteArray("Pages:           ") + QByteArray::number(count)));
        const QString text = QString::fromLatin1(out);
        // 11811 pixels per metre is 300 dpi: 120 * 72 / 300 = 28.8 and 90 * 72 / 300 = 21.6,
        // rounded to 29 x 22. The second picture has no resolution and keeps 100 x 50.
        const char* sizes[] = {"Page +1 size: +480 x 360 pts", "Page +2 size: +100 x 50 pts",
                               "Page +3 size: +29 x 22 pts"};
        for (int page = 0; page < count; ++page)
            EXPECT_TRUE(QRegularExpression(sizes[page]).match(text).hasMatch()) << sizes[page];
    }
}

TEST(TicPDFTest, GroupFourPageRendersToTheSourcePixels) {
    ScratchDir dir;
    const TicBitmap mono = Picture(61, 37, 1, 2835);  // 72 dpi: one point per pixel
    TicPDF pdf;
    pdf.AddFaxImage(mono, 1);
    pdf.SaveToFile(dir.file("fax.pdf"));
    // Rendered at ten device pixels per image pixel; each pixel is sampled at its centre.
    ASSERT_EQ(runProgram("pdftoppm", {"-r", "720", "-gray", "-aaVector", "no", "-aa", "no",
                                      dir.file("fax.pdf"), dir.file("page")}),
              0);
    // pdftoppm adds the page number to the output name it was given. A page of 61 x 37 points at
    // 720 dpi comes out as 610 x 370 grey bytes after the header.
    const QByteArray pgm = readAll(dir.file("page-1.pgm"));
    const QByteArray header = "P5\n610 370\n255\n";
    ASSERT_TRUE(pgm.startsWith(header));
    int wrong = 0;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 61; ++x) {
            // Pixel (2, 1) is sampled at row 15, column 25, which is byte 15 * 610 + 25 = 9175
            // after the header.
            const bool black = std::uint8_t(pgm[header.size() + (y * 10 + 5) * 610 + x * 10 + 5]) < 128;
            wrong += black != (mono.PixelColor(x, y) == RGBColor(0, 0, 0));
        }
    EXPECT_EQ(wrong, 0);
}

TEST(TicPDFTest, GreyPaletteImagesMakeGreyJpegPages) {
    TicPDF pdf;
    pdf.AddJPEGImage(Picture(10, 10, 8), 1, 75);
    // An 8-bit picture whose palette is grey must become a one-component JPEG, and the page
    // dictionary has to declare the matching colour space.
    EXPECT_EQ(pdf.Pages().Items(1)->Kind, TPDFImage::JpegGray);
    EXPECT_TRUE(pdf.Document().contains("/ColorSpace /DeviceGray"));
}

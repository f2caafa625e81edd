/*
 * Builds small TIFF files, has GraphicEngine::ConvertTIFFToPDF turn them into PDFs, and judges the
 * results with the outside programs pdfinfo, qpdf and pdftoppm. ImageBoxPdfWriter::install() is
 * called before each test's conversions. Both tests work in a scratch folder and need those
 * programs, and the first also needs tiffcp, on the machine.
 */
#include "batch/output/ImageBoxPdfWriter.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QImage>

#include <tiffio.h>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

// Returns empty text if pdfinfo fails, so the callers' contains() checks fail too. simplified()
// folds the padding, turning "Pages:      3" into "Pages: 3".
QString pdfInfo(const QString& pdf) {
    QByteArray info;
    return runProgram("pdfinfo", {pdf}, &info) == 0 ? QString::fromUtf8(info).simplified()
                                                    : QString();
}

QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Stripes are four pixels wide and start black: x 0 to 3 black, 4 to 7 white. At width 80 the
    // last stripe, 76 to 79, is white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

}  // namespace

TEST(ImageBoxPdfWriter, ColourAndFaxPagesWithTheProducer) {
    ScratchDir dir;
    const QString colour = dir.file("colour.tif"), fax = dir.file("fax.tif"),
                  tiff = dir.file("scan.tif");
    ASSERT_TRUE(writeTiffPages(colour, {markedImage(64, 48, qRgb(200, 40, 40))}));
    ASSERT_TRUE(writeTiffPages(fax, {stripes(80, 40)}, COMPRESSION_CCITTFAX4));
    // The fax page goes between two colour pages, so it is page 2 of the PDF.
    ASSERT_EQ(runProgram("tiffcp", {colour, fax, colour, tiff}), 0);

    ImageBoxPdfWriter::install();
    graphicengine::GraphicEngine engine;
    const QString pdf = dir.file("scan.pdf");
    engine.ConvertTIFFToPDF(tiff, pdf, "Tarvik Pixmoor");
    const QString info = pdfInfo(pdf);
    EXPECT_TRUE(info.contains("Pages: 3")) << info.toStdString();
    EXPECT_TRUE(info.contains("Producer: Tarvik Pixmoor")) << info.toStdString();
    const QByteArray document = readAll(pdf);
    // One filter per page image: the colour pages become JPEG and the fax page keeps its fax
    // coding.
    EXPECT_EQ(document.count("/DCTDecode"), 2);
    EXPECT_EQ(document.count("/CCITTFaxDecode"), 1);
    // The document passes a structural check, and the fax page renders black and white.
    EXPECT_EQ(runProgram("qpdf", {"--check", pdf}), 0);
    ASSERT_EQ(
        runProgram("pdftoppm", {"-f", "2", "-l", "2", "-r", "72", "-png", pdf, dir.file("page")}),
        0);
    const QImage page(dir.file("page-2.png"));
    ASSERT_FALSE(page.isNull());
    // The left edge must be black and the right edge white; swapped values would mean the fax page
    // came out inverted.
    EXPECT_EQ(qGray(page.pixel(1, 1)), 0);
    EXPECT_EQ(qGray(page.pixel(page.width() - 2, 1)), 255);
}

TEST(ImageBoxPdfWriter, ProducerTextsAreEscapedOrWideAsNeeded) {
    ScratchDir dir;
    ASSERT_TRUE(writeTiffPages(dir.file("a.tif"), {markedImage(16, 16, qRgb(0, 0, 255))}));
    ImageBoxPdfWriter::install();
    graphicengine::GraphicEngine engine;
    // Parentheses delimit a PDF literal string and a backslash starts an escape, so the first text
    // tests escaping. The second has letters outside ASCII.
    for (const QString& producer : {QString("Scan (copy) \\ 2"), QString("Prüfer Ølstudio")}) {
        const QString pdf = dir.file("a.pdf");
        engine.ConvertTIFFToPDF(dir.file("a.tif"), pdf, producer);
        EXPECT_TRUE(pdfInfo(pdf).contains("Producer: " + producer)) << pdfInfo(pdf).toStdString();
        EXPECT_EQ(runProgram("qpdf", {"--check", pdf}), 0);
    }
}

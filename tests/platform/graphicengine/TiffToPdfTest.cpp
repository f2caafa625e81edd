#include "platform/graphicengine/GraphicEngine.h"
#include "platform/graphicengine/TiffFile.h"
#include "platform/graphicengine/TiffToPdf.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Stands in for the program's PDF writer: records the pages and writes a summary.
struct RecordingWriter : PdfPageWriter {
    QList<QSize> pages;
    bool succeed = true;
    void addPage(const QImage& page) override { pages << page.size(); }
    bool save(const QString& path) override {
        if (!succeed)
            return false;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) &&
               f.write(QByteArray::number(pages.size()) + " pages") > 0;
    }
};

// A one-bit page compressed as CCITT Group 4, as scanners write them.
bool writeBilevel(const QString& path, int width, int height) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    QByteArray row((width + 7) / 8, '\0');
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        row.fill(char(y % 8 < 4 ? 0xF0 : 0x0F));
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

}  // namespace

TEST(GraphicEngineTiffToPdf, AThreePageTiffBecomesAThreePagePdf) {
    ScratchDir dir;
    const QString colour = dir.file("colour.tif"), fax = dir.file("fax.tif"),
                  tiff = dir.file("scan.tif");
    TiffFile::write(colour, patternImage(64, 48));
    ASSERT_TRUE(writeBilevel(fax, 80, 40));
    ASSERT_EQ(runProgram("tiffcp", {colour, fax, colour, tiff}), 0);
    GraphicEngine engine;
    engine.LoadPage(tiff, 2);
    EXPECT_EQ(engine.image().format(), QImage::Format_Mono);

    const QString pdf = dir.file("scan.pdf");
    engine.ConvertTIFFToPDF(tiff, pdf, "Tarvik Pixmoor");
    QByteArray info;
    ASSERT_EQ(runProgram("pdfinfo", {pdf}, &info), 0);
    EXPECT_TRUE(QString::fromUtf8(info).simplified().contains("Pages: 3")) << info.toStdString();
    const QByteArray document = readAll(pdf);
    EXPECT_EQ(document.count("/DCTDecode"), 2);
    EXPECT_EQ(document.count("/CCITTFaxDecode"), 1);
    // The pages render: the fax page comes out black and white.
    ASSERT_EQ(
        runProgram("pdftoppm", {"-f", "2", "-l", "2", "-r", "72", "-png", pdf, dir.file("page")}),
        0);
    const QImage page(dir.file("page-2.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(qGray(page.pixel(1, 1)), 0);
    EXPECT_EQ(qGray(page.pixel(page.width() - 2, 1)), 255);
}

TEST(GraphicEngineTiffToPdf, EveryPageReachesAnInstalledWriter) {
    ScratchDir dir;
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        pages << dir.file(QStringLiteral("p%1.tif").arg(i));
        TiffFile::write(pages.last(), patternImage(30 + i, 20));
    }
    const QString tiff = dir.file("scan.tif"), pdf = dir.file("scan.pdf");
    ASSERT_EQ(runProgram("tiffcp", QStringList(pages) << tiff), 0);

    GraphicEngine engine;

    QList<QSize> seen;
    QString producer;
    bool succeed = true;
    TiffToPdf::setWriterFactory([&](const QString& p) {
        producer = p;
        struct Forward : RecordingWriter {
            QList<QSize>* sink;
            ~Forward() override { *sink = pages; }
        };
        auto forward = std::make_unique<Forward>();
        forward->succeed = succeed;
        forward->sink = &seen;
        return std::unique_ptr<PdfPageWriter>(std::move(forward));
    });
    engine.ConvertTIFFToPDF(tiff, pdf, "Tarvik Pixmoor");
    EXPECT_EQ(producer, "Tarvik Pixmoor");
    EXPECT_EQ(seen, (QList<QSize>{{30, 20}, {31, 20}, {32, 20}}));
    EXPECT_EQ(readAll(pdf), "3 pages");

    // A writer that fails leaves the existing document alone.
    succeed = false;
    EXPECT_THROW(engine.ConvertTIFFToPDF(tiff, pdf, "x"), GraphicEngineError);
    EXPECT_EQ(readAll(pdf), "3 pages");
    writeAll(dir.file("bad.tif"), "II*\0garbage");
    succeed = true;
    EXPECT_THROW(engine.ConvertTIFFToPDF(dir.file("bad.tif"), pdf, "x"), GraphicEngineError);
    EXPECT_EQ(readAll(pdf), "3 pages");
    TiffToPdf::setWriterFactory(nullptr);
}

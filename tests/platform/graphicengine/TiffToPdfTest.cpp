/*
 * Runs multi-page TIFF files through GraphicEngine::ConvertTIFFToPDF and checks what reaches the
 * PDF writer. The engine gets its writer from a factory set with TiffToPdf::setWriterFactory,
 * passes it one image per page and then has it save. The factory is static state shared by the
 * tests, so each test installs its own and ends with none installed. The factories capture local
 * variables by reference, which is how page sizes and resolutions get back to the test once the
 * writer is gone.
 */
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
    void addPage(const QImage& page, QSize) override { pages << page.size(); }
    bool save(const QString& path) override {
        // Returns before the file is opened, so a failed save cannot truncate a document already
        // at that path.
        if (!succeed)
            return false;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) &&
               f.write(QByteArray::number(pages.size()) + " pages") > 0;
    }
};

}  // namespace

TEST(GraphicEngineTiffToPdf, EveryPageReachesAnInstalledWriter) {
    ScratchDir dir;
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        pages << dir.file(QStringLiteral("p%1.tif").arg(i));
        // The widths 30, 31 and 32 make each page recognisable, so a lost, repeated or swapped
        // page shows in the recorded sizes.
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
            // The conversion owns the writer, so the sizes are copied out as it is destroyed.
            // `pages` here is the inherited list of sizes, not the list of file names in the test,
            // and `sink` must be set before this runs.
            ~Forward() override { *sink = pages; }
        };
        auto forward = std::make_unique<Forward>();
        // Read through the reference capture at each conversion, so changing `succeed` later
        // affects the next writer without a new factory.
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
    // The writer works again, so the exception below comes from the damaged TIFF and not from
    // saving.
    succeed = true;
    EXPECT_THROW(engine.ConvertTIFFToPDF(dir.file("bad.tif"), pdf, "x"), GraphicEngineError);
    EXPECT_EQ(readAll(pdf), "3 pages");

    // Without an installed writer nothing is converted.
    TiffToPdf::setWriterFactory(nullptr);
    EXPECT_THROW(engine.ConvertTIFFToPDF(tiff, dir.file("none.pdf"), "x"), GraphicEngineError);
    EXPECT_FALSE(QFile::exists(dir.file("none.pdf")));
}

TEST(GraphicEngineTiffToPdf, EveryPageTakesItsOwnResolutionOrNone) {
    ScratchDir dir;
    const QString tiff = dir.file("scan.tif");
    const QString first = dir.file("p1.tif"), second = dir.file("p2.tif");
    TiffFile::write(first, patternImage(30, 20));
    TiffFile::write(second, patternImage(30, 20));
    ASSERT_EQ(runProgram("tiffcp", {first, second, tiff}), 0);
    // The first page has no resolution, the second 300 x 150 dpi.
    for (const char* tag : {"282", "283", "296"})
        ASSERT_EQ(runProgram("tiffset", {"-d", "0", "-u", tag, tiff}), 0);
    // tiffset counts directories from 0, so "-d 1" is the page that pageResolution calls 2. Unit 2
    // is the inch.
    for (const QStringList& set : {QStringList{"282", "300"}, {"283", "150"}, {"296", "2"}})
        ASSERT_EQ(runProgram("tiffset", QStringList{"-d", "1", "-s"} + set + QStringList{tiff}), 0);
    EXPECT_EQ(TiffFile::pageResolution(tiff, 1), QSize(0, 0));
    // Dots per metre: 300 / 0.0254 is 11811.02 and 150 / 0.0254 is 5905.51, rounded to 11811 and
    // 5906.
    EXPECT_EQ(TiffFile::pageResolution(tiff, 2), QSize(11811, 5906));
    EXPECT_THROW(TiffFile::pageResolution(tiff, 3), GraphicEngineError);

    QList<QSize> seen;
    struct Recording : PdfPageWriter {
        QList<QSize>* sink = nullptr;
        void addPage(const QImage&, QSize dotsPerMetre) override { *sink << dotsPerMetre; }
        bool save(const QString&) override { return true; }
    };
    TiffToPdf::setWriterFactory([&](const QString&) {
        auto writer = std::make_unique<Recording>();
        writer->sink = &seen;
        return std::unique_ptr<PdfPageWriter>(std::move(writer));
    });
    GraphicEngine().ConvertTIFFToPDF(tiff, dir.file("scan.pdf"), "x");
    // Removed because the factory refers to `seen`, which ends with this test.
    TiffToPdf::setWriterFactory(nullptr);
    EXPECT_EQ(seen, (QList<QSize>{{0, 0}, {11811, 5906}}));
}

// Page sizes of the PDF documents: the multi-page save and the TIFF to PDF conversion lay a
// picture out by one rule, its pixels at its resolution and 72 dpi when it has none, whatever
// road the picture took.
#include "batch/BatchServices.h"
#include "batch/loading/LoadingServices.h"
#include "batch/output/ImageBoxPdfWriter.h"
#include "batch/output/modMultiPage.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace pixmoor {
namespace {

// The size of every page as pdfinfo reports it, "width x height" in points.
QStringList pdfPageSizes(const QString& path) {
    QByteArray out;
    EXPECT_EQ(test::runProgram("pdfinfo", {"-f", "1", "-l", "999", path}, &out), 0);
    QStringList sizes;
    auto pages = QRegularExpression("Page +\\d+ size: +([0-9.]+ x [0-9.]+) pts").globalMatch(QString::fromUtf8(out));
    while (pages.hasNext())
        sizes << pages.next().captured(1);
    return sizes;
}

QImage withDpi(QImage image, int dotsPerMetre) {
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

TEST(PdfPageSizeTest, MultiPagePdfOfResizedPicturesOnEveryRoad) {
    test::ScratchDir dir;
    QStringList messages;
    vb::ScopedMsgBoxHandler answers([&](const vb::MsgBoxRequest& r) {
        messages << r.prompt;
        return int(vb::vbOK);
    });
    test::ScopedOutputServices services;
    installLoadingServices(batchServices());
    // The task basket fits every picture into 320 x 320; a resize keeps the resolution.
    batchServices().subProcessPages = [](ui::ListView*, ui::ListView&, BatchImageBox& box, ui::ListView*,
                                         std::int32_t) {
        box.setResample(true);
        box.ResizeFit(320, 320);
    };
    const QImage photo = test::makePhoto(640, 480);
    ASSERT_TRUE(withDpi(photo, 11811).save(dir.file("dpi300.jpg")));
    ASSERT_TRUE(withDpi(photo, 3780).save(dir.file("dpi96.png")));
    ASSERT_TRUE(photo.save(dir.file("none.ppm")));  // no resolution, read by the loading pipeline
    QByteArray plain;
    ASSERT_EQ(test::runProgram("cjpeg", {dir.file("none.ppm")}, &plain), 0);  // JFIF without units
    test::writeAll(dir.file("none.jpg"), plain);
    ASSERT_TRUE(test::writeTiffPages(dir.file("none.tif"), {photo}));
    ui::ListView basket, tasks;
    for (const char* name : {"dpi300.jpg", "dpi96.png", "none.ppm", "none.jpg", "none.tif"})
        basket.listItems().Add(0, {}, name)->setTag(dir.file(name));
    test::EngineBatchBox box;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    QString pdf = dir.file("album.pdf");
    ASSERT_TRUE(modMultiPage::fncSaveToMultiPage(1, basket, tasks, box, pdf, progress, picture, 0, 0, 1));
    // 320 x 240 pixels at 300 dpi, at 96 dpi, and at 72 dpi for the three without resolution.
    EXPECT_EQ(pdfPageSizes(pdf), (QStringList{"77 x 58", "240 x 180", "320 x 240", "320 x 240", "320 x 240"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST(PdfPageSizeTest, TiffToPdfPagesTakeTheirTiffResolutionOr72Dpi) {
    test::ScratchDir dir;
    const QString tiff = dir.file("scan.tif");
    ASSERT_TRUE(test::writeTiffPages(tiff, {test::markedImage(600, 300, qRgb(200, 40, 40)),
                                            test::markedImage(100, 50, qRgb(40, 200, 40)),
                                            test::markedImage(200, 100, qRgb(40, 40, 200)),
                                            test::markedImage(80, 40, qRgb(90, 90, 90))}));
    // Page 1: 300 dpi; page 2: none; page 3: 50 pixels a centimetre; page 4: an aspect ratio
    // only (unit "none"), which is no resolution.
    struct Tag {
        const char* page;
        const char* tag;  // 282 XResolution, 283 YResolution, 296 ResolutionUnit
        const char* value;
    };
    for (const Tag& t : {Tag{"0", "282", "300"}, Tag{"0", "283", "300"}, Tag{"0", "296", "2"},
                         Tag{"2", "282", "50"}, Tag{"2", "283", "50"}, Tag{"2", "296", "3"},
                         Tag{"3", "282", "2"}, Tag{"3", "283", "1"}, Tag{"3", "296", "1"}})
        ASSERT_EQ(test::runProgram("tiffset", {"-d", t.page, "-s", t.tag, t.value, tiff}), 0);
    QByteArray info;
    test::runProgram("tiffinfo", {tiff}, &info);
    ASSERT_EQ(info.count("Resolution: 300, 300 pixels/inch"), 1) << info.toStdString();
    ASSERT_EQ(info.count("Resolution: 50, 50 pixels/cm"), 1) << info.toStdString();

    ImageBoxPdfWriter::install();
    graphicengine::GraphicEngine engine;
    const QString pdf = dir.file("scan.pdf");
    engine.ConvertTIFFToPDF(tiff, pdf, "Tarvik Pixmoor");
    EXPECT_EQ(pdfPageSizes(pdf), (QStringList{"144 x 72", "100 x 50", "113 x 57", "80 x 40"}));
}

}  // namespace
}  // namespace pixmoor

// The program's bindings of the batch services: every slot that has a procedure is bound, and
// a batch run through them reaches the real loader, task executor and writers.
#include "batch/BatchServices.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/graphicengine/Jpeg2000.h"
#include "platform/ui/ImageList.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"


#include <QFile>

#include <gtest/gtest.h>
#include <tiffio.h>

namespace pixmoor {
namespace {

// Restores the program's bindings after each test.
class BatchServicesTest : public ::testing::Test {
protected:
    // Tests install into the global services, so these are copied first. The presenter is swapped
    // for one that notes the name of the failing routine, which lets a test see errors that are
    // reported instead of thrown.
    void SetUp() override {
        saved_ = batchServices();
        previousPresenter_ = modGlobalErrorHandling::setReportPresenter(
            [this] { reports_ << modGlobalErrorHandling::gstrErrorRoutine; });
    }
    // The presenter captures this fixture, so it must be replaced before the fixture is destroyed.
    void TearDown() override {
        batchServices() = saved_;
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
    }

    BatchServices saved_;
    QStringList reports_;
    modGlobalErrorHandling::ReportPresenter previousPresenter_;
};

TEST_F(BatchServicesTest, EverySlotWithAProcedureIsBound) {
    // A fresh local table shows what installBatchServices binds by itself, without anything left
    // in the global one.
    BatchServices s;
    installBatchServices(s);
    // An empty std::function converts to false. The rows are written by hand, so a newly bound
    // slot is checked only once it has a row here; the name tells which one failed.
    const struct {
        const char* slot;
        bool bound;
    } bindings[] = {
        {"LoadPic", bool(s.LoadPic)},
        {"ResizePicture", bool(s.ResizePicture)},
        {"fncTaskName", bool(s.fncTaskName)},
        {"subProcessPages", bool(s.subProcessPages)},
        {"gGraphicEngine", bool(s.gGraphicEngine)},
        {"SaveJPEG2000FromBitmap", bool(s.SaveJPEG2000FromBitmap)},
        {"fncSavePicture", bool(s.fncSavePicture)},
        {"subShowOpen", bool(s.subShowOpen)},
        {"subShowSave", bool(s.subShowSave)},
        {"subDeleteSelectedItems", bool(s.subDeleteSelectedItems)},
    };
    for (const auto& entry : bindings)
        EXPECT_TRUE(entry.bound) << entry.slot;

    EXPECT_EQ(s.fncTaskName(2), QStringLiteral("Resize"));
    // Equal addresses show that two calls reach one shared engine and not a new one each time.
    EXPECT_EQ(&s.gGraphicEngine(), &s.gGraphicEngine());

    // The row deletion takes the selected row and its thumbnail.
    ui::ListView list;
    ui::ImageList images;
    images.setImageWidth(4);
    images.setImageHeight(4);
    // A row and its thumbnail get the same key, which ties the two collections together.
    for (const char* name : {"a", "b"}) {
        const QString key = QString::fromLatin1(name);
        QImage thumb(4, 4, QImage::Format_RGB32);
        thumb.fill(Qt::gray);
        images.listImages().Add(0, key, thumb);
        list.listItems().Add(0, key, key, {}, key);
    }
    list.setSmallIcons(&images);
    // Items count from 1 and Add with index 0 appends, so this selects "a"; after the deletion "b"
    // has moved up to position 1.
    list.listItems().Item(1)->setSelected(true);
    s.subDeleteSelectedItems(list, images);
    ASSERT_EQ(list.listItems().Count(), 1);
    EXPECT_EQ(list.listItems().Item(1)->Key(), QStringLiteral("b"));
    EXPECT_EQ(images.listImages().Count(), 1);
}

// Two photos through the real loader, a Resize row of the task executor and the FreeImage and
// JPEG 2000 writers.
TEST_F(BatchServicesTest, ABatchRunsOnTheProgramsBindings) {
    // fncSaveSinglePage is not handed any services, so the bindings go into the global table;
    // TearDown puts the earlier ones back.
    installBatchServices(batchServices());
    test::ScratchDir in;
    test::ScratchDir out;
    modFSO::subSetupFS();
    ui::ListView pages;
    for (int i = 0; i < 2; ++i) {
        const QString path = in.file(QStringLiteral("p%1.jpg").arg(i));
        ASSERT_TRUE(test::makePhoto(640, 480, i).save(path, "JPG"));
        // The tag carries the source path, and the files written later are expected under the same
        // base names, p0 and p1.
        pages.listItems().Add(0, {}, QStringLiteral("p%1").arg(i))->setTag(path);
    }
    ui::ListView tasks;
    // Column 0 takes the task number, here 2 for Resize, and the other 17 leave room for the
    // parameters as subitems.
    for (int k = 0; k <= 17; ++k)
        tasks.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    const ui::ListItemPtr row = tasks.listItems().Add(0, {}, QStringLiteral("2"));
    // The limits are 320 by 320, yet the expected result is 320 by 240: the 4:3 photo is halved to
    // fit and keeps its proportions.
    for (const auto& [k, p] : {std::pair{1, "True"}, {2, "320"}, {3, "320"}})
        row->setSubItems(k, QString::fromLatin1(p));

    // Format_Invalid marks a case whose pixel format is not compared; only its size is.
    const struct {
        std::int16_t format;
        const char* extension;
        QImage::Format decoded;
    } cases[] = {{15, "pgm", QImage::Format_Grayscale8}, {4, "jp2", QImage::Format_Invalid}};
    for (const auto& c : cases) {
        // The settings are global, so each case starts from cleared ones and inherits nothing from
        // the case before.
        gSaveSingle = {};
        gSaveSingle.iFileFormat = c.format;
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = out.path();
        gSaveSingle.Overwrite = 1;
        gSaveSingle.ProcessEditingList = 1;
        gSaveSingle.tSetting.PNM.bType = 0;
        test::EngineBatchBox box;
        ui::ProgressBar progress;
        ui::PictureBox picture;
        ASSERT_TRUE(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture))
            << c.extension;
        for (int i = 0; i < 2; ++i) {
            const QString written = out.file(QStringLiteral("p%1.%2").arg(i).arg(c.extension));
            // The JPEG 2000 file is read with the program's own reader, the other one with QImage.
            const QImage image = c.format == 4 ? graphicengine::Jpeg2000::read(written) : QImage(written);
            // The sources are 640 by 480, so this size also proves that the Resize row was
            // applied.
            EXPECT_EQ(image.size(), QSize(320, 240)) << written.toStdString();
            if (c.decoded != QImage::Format_Invalid) {
                EXPECT_EQ(image.format(), c.decoded) << written.toStdString();
            }
        }
    }
    // An error that was reported and not thrown would appear here under its routine's name.
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
}

// The FreeImage roads hand the library the box's 24-bit image: a TIFF with JPEG compression is
// JPEG-compressed and a Targa file has 24-bit pixels.
TEST_F(BatchServicesTest, FreeImageRoadsWriteTheTrueColourImageAtTwentyFourBits) {
    installBatchServices(batchServices());
    test::ScratchDir dir;
    gSaveSingle = {};
    gSaveSingle.tSetting.Tiff.iCompression = 5;
    test::EngineBatchBox box;
    // The box is filled directly, without a batch run. The format number stays at its cleared
    // value for both files, so only the path's extension tells them apart.
    box.setImage(test::makePhoto(64, 48));

    const QString tif = dir.file(QStringLiteral("a.tif"));
    ASSERT_TRUE(modSaveToAllFormat::fncSaveToManyFormats(box, tif));
    // libtiff is used because a decoded image would no longer show how the file was compressed.
    TIFF* tiff = TIFFOpen(QFile::encodeName(tif).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // Starting from 0 makes the checks fail if a tag cannot be read.
    std::uint16_t compression = 0, samples = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    // The defaulted getter yields 1 when the tag is absent; 3 means colour without an extra
    // channel.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFClose(tiff);
    EXPECT_EQ(compression, COMPRESSION_JPEG);
    EXPECT_EQ(samples, 3);

    const QString tga = dir.file(QStringLiteral("a.tga"));
    ASSERT_TRUE(modSaveToAllFormat::fncSaveToManyFormats(box, tga));
    // A Targa header is 18 bytes long. The size is asserted first so that index 16 exists.
    const QByteArray header = test::readAll(tga).left(18);
    ASSERT_EQ(header.size(), 18);
    EXPECT_EQ(std::uint8_t(header[16]), 24);  // bits per pixel
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
}

}  // namespace
}  // namespace pixmoor

/*
 * Checks how an image file reaches the image box, how the box is saved as JPEG 2000, and how the
 * batch service slots lead to the picture loader. The fixture replaces the global preview slot
 * with a recorder and passes its own box and lists to the viewer, so a test can see which reader
 * was used and whether the tasks were started. The last test fills a service table of its own and
 * leaves the global one alone. Loading and redrawing through it depend on a cGDIP object being
 * alive.
 */
#include "batch/BatchServices.h"
#include "batch/loading/LoadingServices.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/graphicengine/Jpeg2000.h"
#include "platform/graphicengine/TiffFile.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using pixmoor::test::ScratchDir;
using pixmoor::test::TestImageBox;
using pixmoor::test::graphicengine::maxChannelDifference;
using pixmoor::test::graphicengine::patternImage;
using pixmoor::test::loading::DialogCounter;
using pixmoor::test::loading::solidImage;

namespace {

class ViewImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each call leaves one line of text: whether the three lists arrived in their right
        // places, then the mode. "1 1 1 0" means all three matched and the mode was 0.
        batchServices().subProcessPages = [this](ui::ListView* first, ui::ListView& tasks,
                                                 BatchImageBox&, ui::ListView* second,
                                                 std::int32_t mode) {
            previews << QStringLiteral("%1 %2 %3 %4")
                            .arg(first == &lvEdit)
                            .arg(&tasks == &lvEditBatch)
                            .arg(second == &lvEditPreview)
                            .arg(mode);
        };
    }
    // The recorder captures this fixture, so the global slot must not outlive the test.
    void TearDown() override { batchServices() = BatchServices{}; }

    void view(const QString& path, std::uint8_t applyTasks) {
        // Old records are dropped so that the expectations after a view concern that view alone.
        // The colour format of the box is not reset here.
        box.calls.clear();
        previews.clear();
        modBitmapPro::fncViewImageFile(path, box, 5, applyTasks,
                                       {&lvEdit, &lvEditBatch, &lvEditPreview});
    }

    cGDIP gdip;
    ScratchDir dir;
    DialogCounter dialogs;
    TestImageBox box;
    ui::ListView lvEdit, lvEditBatch, lvEditPreview;
    QStringList previews;
};

}  // namespace

TEST_F(ViewImageFile, TheBoxReadsTiffAndJpegAndThePipelineTheRest) {
    const QString jpg = dir.file("a.jpg"), png = dir.file("b.png"), blank = dir.file("blank.tif");
    ASSERT_TRUE(patternImage(30, 20).save(jpg, "JPEG"));
    ASSERT_TRUE(patternImage(30, 20).save(png));
    graphicengine::TiffFile::write(blank, solidImage(30, 20, qRgb(255, 255, 255)));

    view(jpg, 1);
    // The box read the JPEG itself, the tasks ran once, and the 5 passed by view() arrived as its
    // colour format.
    EXPECT_EQ(box.calls.filter(QStringLiteral("LoadFromFile")).size(), 1);
    EXPECT_EQ(previews, QStringList{"1 1 1 0"});
    EXPECT_EQ(box.colorFormat, 5);

    view(png, 0);
    // For the PNG the box was never asked to load, yet it holds the picture, so the pipeline
    // delivered it. With applyTasks at 0 no preview follows.
    EXPECT_TRUE(box.calls.filter(QStringLiteral("LoadFromFile")).isEmpty());
    EXPECT_EQ(box.image.size(), QSize(30, 20));
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString, QStringLiteral("loading format - png"));

    // A blank page: no tasks, no colour change.
    box.colorFormat = 0;
    // Tasks are requested here, so an empty preview list shows that the blank page itself stopped
    // them. The colour format was set to 0 first, as the 5 from the earlier views would hide a
    // change.
    view(blank, 1);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(box.colorFormat, 0);

    // A JPEG the box cannot read goes through the pipeline, which also gives none here.
    pixmoor::test::writeAll(jpg, "broken");
    view(jpg, 1);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(dialogs.reports, 0);
}

TEST_F(ViewImageFile, JpegTwoThousandFromTheBoxIsLosslessAtFortyAndWrittenByRate) {
    // The picture is put straight into the box, since saving takes it from there and no file has
    // to be viewed first.
    box.image = patternImage(40, 30);
    graphicengine::GraphicEngine engine;
    const QString lossless = dir.file("a.jp2"), lossy = dir.file("b.j2k");
    // At 40 the file must decode to exactly the same pixels. At 5 it has only to come out smaller
    // than the lossless one.
    ASSERT_TRUE(modBitmapPro::SaveJPEG2000FromBitmap(engine, box, lossless, 40));
    EXPECT_EQ(maxChannelDifference(graphicengine::Jpeg2000::read(lossless), box.image), 0);
    ASSERT_TRUE(modBitmapPro::SaveJPEG2000FromBitmap(engine, box, lossy, 5));
    EXPECT_LT(QFileInfo(lossy).size(), QFileInfo(lossless).size());
    // An unwritable target is reported and gives false.
    EXPECT_FALSE(modBitmapPro::SaveJPEG2000FromBitmap(engine, box, dir.file("no/dir/c.jp2"), 40));
    EXPECT_EQ(dialogs.reports, 1);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine, QStringLiteral("SaveJPEG2000FromBitmap"));
}

TEST(LoadingServices, TheBatchSlotsReachThePipelineAndTheSession) {
    BatchServices services;
    installLoadingServices(services);
    ScratchDir dir;
    const QString png = dir.file("a.png");
    ASSERT_TRUE(solidImage(200, 100, qRgb(0, 0, 200)).save(png));
    std::int32_t w = 0, h = 0;
    {
        // The session is confined to this block, because the call after it must run without one.
        cGDIP gdip;
        // Mode 2 gives a picture of the full box size, while w and h report the size of the source
        // file, 200 x 100.
        const gdi::PicturePtr thumb = services.LoadPic(png, 2, 100, 100, 0xFFFFFF, w, h);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->image().size(), QSize(100, 100));
        EXPECT_EQ(QSize(w, h), QSize(200, 100));
        const gdi::PicturePtr full = services.LoadPic(png, 0, -1, -1, 0xFFFFFF, w, h);
        // Keeping the ratio, 200 x 100 becomes 50 x 25 in the 50 x 50 box. The offset of 12.5
        // rounds to 12, so rows 12 to 36 are blue: row 25 lies inside, and row 5 shows the back
        // colour 0, black.
        const gdi::PicturePtr redrawn =
            services.ResizePicture(full->handle(), 200, 100, 1, 50, 50, 2, 0, true);
        ASSERT_TRUE(redrawn);
        EXPECT_EQ(redrawn->image().pixel(25, 25), qRgb(0, 0, 200));
        EXPECT_EQ(redrawn->image().pixel(25, 5), qRgb(0, 0, 0));
    }
    // Without the session the redraw raises "object not set".
    try {
        services.ResizePicture(1, 1, 1, 1, 1, 1, 2, 0, true);
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), vb::vbErrObjectNotSet);
    }
}

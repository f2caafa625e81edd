// The thumbnail pages with their thumbnails made on several workers: the pages (their pixels and
// the multi-page TIFF of them) and the closing message are those of the run on one worker, also
// after Cancel.
#include "batch/BatchServices.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/frmPrintThumbnails.h"
#include "platform/ui/ProgressBar.h"
#include "tests/generators/GeneratorFixture.h"

namespace pixmoor {
namespace {

class ThumbnailPagesWorkers : public test::GeneratorTest {
protected:
    // Nine rows on pages of four thumbnails: photos of several sizes, a file no decoder reads
    // and a missing file.
    ThumbnailPagesWorkers() {
        gThumbnailPages = {};
        gThumbnailPages.AddTitle = 1;
        gThumbnailPages.AppendPageNumber = 1;
        gThumbnailPages.PageBackColor = 0x00E0F0FF;
        gThumbnailPages.PageWidth = 420;
        gThumbnailPages.PageHeight = 260;
        gThumbnailPages.ThumbnailWidth = 140;
        gThumbnailPages.ThumbnailHeight = 88;
        gThumbnailPages.ThumbnailProportion = 1;
        gThumbnailPages.Title = "Photo List";
        gThumbnailPages.TitleFontName = "DejaVu Sans";
        gThumbnailPages.TitleFontSize = 12;
        batchServices().LoadPic = &modBitmapPro::LoadPic;
        addRowsWithFailures(QStringLiteral("p"), 9, 3, 6);
    }

    struct Pages {
        QList<QImage> pages;
        QByteArray tiff;
        QStringList prompts;
    };

    Pages run(int workers, int stopAt = 0) {
        setWorkers(workers);
        prompts_.clear();
        frmPrintThumbnails dialog;
        stopAtProgress(*dialog.pb, stopAt);
        dialog.cmdPreview_Click();
        Pages made;
        for (const auto& page : dialog.ib)
            if (page->ImageLoaded())
                made.pages << page->Picture()->image();
        const QString tiff = out_.file(QStringLiteral("pages%1.tif").arg(workers));
        EXPECT_TRUE(dialog.fncSaveMultiPageFromBitmaps(tiff, 0, 0, 1));
        made.tiff = test::readAll(tiff);
        made.prompts = prompts_;
        return made;
    }

    // The image session the loading pipeline decodes the common formats with.
    cGDIP gdip_;

    static void expectSame(const Pages& one, const Pages& many) {
        ASSERT_EQ(one.pages.size(), many.pages.size());
        for (int i = 0; i < one.pages.size(); ++i)
            EXPECT_TRUE(one.pages[i] == many.pages[i]) << "page " << i + 1;
        EXPECT_TRUE(one.tiff == many.tiff);
        EXPECT_EQ(one.prompts, many.prompts);
    }
};

TEST_F(ThumbnailPagesWorkers, FourWorkersMakeThePagesOfOne) {
    const Pages one = run(1);
    // Seven thumbnails on pages of four: two pages, and the empty one begun after a full page.
    EXPECT_GE(one.pages.size(), 2);
    ASSERT_EQ(one.prompts.size(), 1);
    EXPECT_TRUE(one.prompts[0].contains("p3") && one.prompts[0].contains("p6"));
    ASSERT_FALSE(one.tiff.isEmpty());
    expectSame(one, run(4));
}

TEST_F(ThumbnailPagesWorkers, CancelLeavesThePagesOfOne) {
    const Pages one = run(1, 5);
    expectSame(one, run(4, 5));
    const Pages whole = run(1);
    EXPECT_FALSE(one.tiff == whole.tiff);
}

}  // namespace
}  // namespace pixmoor

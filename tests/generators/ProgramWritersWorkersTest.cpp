// The multi-picture screensaver and the slide show with their rows converted on several
// workers: the program, the closing message and the error reports are those of the run on one
// worker, byte for byte, with the task basket cut where a preview stops and after a stop.
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modScreensaver.h"
#include "tests/generators/GeneratorFixture.h"

#include <QDir>
#include <QImage>

namespace pixmoor {
namespace {

using namespace modScreensaver;

class ProgramWritersWorkers : public test::GeneratorTest {
protected:
    // Eight rows: photos of several sizes, a file no decoder reads, a missing file.
    ProgramWritersWorkers() {
        addRowsWithFailures(QStringLiteral("r"), 8, 2, 5);
        gScreenSaver.Quality = 70;
        gScreenSaver.ProcessTaskBasket = 1;
    }

    struct Program {
        QByteArray bytes;
        QStringList prompts;
        QStringList reports;
    };

    Program screensaver(int workers) {
        setWorkers(workers);
        prompts_.clear();
        reports_.clear();
        const QString target = out_.file(QStringLiteral("all%1.scr").arg(workers));
        subGenerateScreenSaver(installTemplate("screensavers", "Probe.vxplugin"), target, 0);
        EXPECT_TRUE(QDir(fncTempFolder()).entryList({"temp000*"}, QDir::Files).isEmpty());
        return {test::readAll(target), prompts_, reports_};
    }

    static void expectSame(const Program& one, const Program& many) {
        EXPECT_TRUE(one.bytes == many.bytes);
        EXPECT_EQ(one.prompts, many.prompts);
        EXPECT_EQ(one.reports, many.reports);
    }
};

TEST_F(ProgramWritersWorkers, FourWorkersWriteTheScreensaverOfOne) {
    // 0: every task row; 1: the display list selects the fit, where the preview stops.
    QList<QByteArray> firstPictures;
    for (const int previewStop : {0, 1}) {
        SCOPED_TRACE(previewStop);
        useTaskExecutor(previewStop);
        const Program one = screensaver(1);
        const QList<QByteArray> pictures = packPictures(out_.file("all1.scr"));
        ASSERT_EQ(pictures.size(), 6);
        EXPECT_EQ(QImage::fromData(pictures[0], "JPG").width(), 80);
        firstPictures << pictures[0];
        ASSERT_EQ(one.prompts.size(), 1);
        EXPECT_TRUE(one.prompts[0].contains("r2") && one.prompts[0].contains("r5"));
        expectSame(one, screensaver(4));
    }
    EXPECT_FALSE(firstPictures[0] == firstPictures[1]) << "the sepia row ran in one only";
}

TEST_F(ProgramWritersWorkers, AStoppedSlideShowHoldsThePicturesOfOne) {
    useTaskExecutor();
    Program runs[2];
    for (const int workers : {1, 4}) {
        setWorkers(workers);
        prompts_.clear();
        stopAtProgress(*frmStatus::instance().pbQueue, 4);
        const QString name = QStringLiteral("show%1").arg(workers);
        answerSaveDialogs({name});
        MkSlideShow(85, 1);
        runs[workers == 4] = {test::readAll(out_.file(name + ".exe")), prompts_, reports_};
    }
    EXPECT_EQ(packPictures(out_.file("show1.exe")).size(), 3);
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    expectSame(runs[0], runs[1]);
}

}  // namespace
}  // namespace pixmoor

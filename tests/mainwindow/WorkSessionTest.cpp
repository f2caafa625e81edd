// A long run of mixed work in one main window: previews, metadata edits, the optimized view,
// edit mode and several batches with different task baskets, the photos' EXIF checked by
// exiftool in every batch's output.
//
// What once made a run lose EXIF for good: a Rotate task with resampling (the web album's
// "Resample" too) leaves Resample on in the batch's work box for the rest of the run, so every
// later Resize filters, and a filtered resize made a new image without the photo's metadata.
// After a restart Resample is off again and the same Resize stretched, keeping it.
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/frmSaveSinglePage.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "tasks/TaskEditor.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/OutputFixtures.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace pixmoor::test {
namespace {

class WorkSessionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        QTest::qWait(100);
    }
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }

    // A small photo with a camera's EXIF.
    QString cameraPhoto(const QString& name, int width, int height) {
        const QString path = preview::writeJpeg(dir_.file(name), width, height, 90, width);
        EXPECT_EQ(
            runProgram(QStringLiteral("exiftool"),
                       {"-q", "-overwrite_original", "-Make=Canon", "-Model=EOS 5D",
                        "-DateTimeOriginal=2021:05:06 07:08:09", "-ExposureTime=1/125", path}),
            0);
        return path;
    }
    void setTasks(const std::vector<std::pair<int, QStringList>>& tasks) {
        MainWindowBaskets& b = frmMainBaskets();
        for (ui::ListView* list : {b.lvEditBatch, b.lvEdit, b.lvEditPreview})
            list->listItems().Clear();
        for (const auto& [id, parameters] : tasks) {
            const ui::ListItemPtr row = b.lvEditBatch->listItems().Add(0, {}, QString::number(id));
            for (int k = 0; k < parameters.size(); ++k)
                row->setSubItems(k + 1, parameters[k]);
            b.lvEdit->listItems().Add(0, {}, QStringLiteral("task"));
            b.lvEditPreview->listItems().Add(0, {}, QStringLiteral("task"));
        }
    }
    // Runs the batch as the user does (the dialog's Save) into a new folder; the make exiftool
    // reads in each output.
    QStringList batchMakes(const QString& folder) {
        QDir().mkpath(folder);
        gSaveSingle.iFileFormat = 2;
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = folder + '/';
        gSaveSingle.Overwrite = 1;
        gSaveSingle.OptionNaming = 0;
        gSaveSingle.ProcessEditingList = 1;
        whenModal<frmSaveSinglePage>(
            [](frmSaveSinglePage& dialog) { dialog.cmdStarConversion->click(); });
        window_->subSaveAsSinglePage();
        QStringList makes;
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
            QByteArray out;
            runProgram(QStringLiteral("exiftool"), {"-s3", "-Make", folder + '/' + file}, &out);
            makes << QString::fromUtf8(out).trimmed();
        }
        return makes;
    }

    std::unique_ptr<frmMain> window_;
};

TEST_F(WorkSessionTest, EveryBatchOfALongMixedSessionKeepsTheCamerasExif) {
    modMetadata::subInitMetadataTables();
    const QStringList photos = {cameraPhoto(QStringLiteral("one.jpg"), 160, 120),
                                cameraPhoto(QStringLiteral("two.jpg"), 120, 160)};
    for (const QString& photo : photos)
        output::addToBasket(*window_, photo);
    const QStringList canon{QStringLiteral("Canon"), QStringLiteral("Canon")};
    const QStringList resizes[] = {{"False", "90"}, {"True", "100", "100"}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The preview, a metadata edit written into the file, the optimized view.
        window_->subPreviewItem(window_->lvPages->listItems().find(photos[round % 2]));
        ASSERT_TRUE(window_->ibMain->ImageLoaded());
        EXPECT_TRUE(modMetadata::fncUpdateAttribute(photos[round % 2], 0, QStringLiteral("Artist"),
                                                    QStringLiteral("Round %1").arg(round),
                                                    *window_->ibMain, 0));
        window_->mnuPreviewType[1]->trigger();
        // Edit mode over a turn with resampling, then back.
        setTasks({{5, {"True", "90", "16777215"}}});
        window_->taskEditor->CmdPreviewEdit_Click();
        window_->taskEditor->CmdPreviewEdit_Click();
        window_->mnuPreviewType[0]->trigger();
        // A batch with the turn, then batches that only resize.
        EXPECT_EQ(batchMakes(dir_.file(QStringLiteral("turned%1").arg(round))), canon);
        for (const QStringList& resize : resizes) {
            setTasks({{2, resize}});
            EXPECT_EQ(
                batchMakes(dir_.file(QStringLiteral("resized%1-%2").arg(round).arg(resize.size()))),
                canon);
        }
    }
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

}  // namespace
}  // namespace pixmoor::test

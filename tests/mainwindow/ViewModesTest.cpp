// The preview's view modes: fit and zoom, Original and Optimized, the popups, printing.
#include "batch/baskets/MainWindowBaskets.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "mainwindow/frmDummy.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "tasks/EditGlobals.h"
#include "tasks/TaskEditor.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

namespace pixmoor::test {
namespace {

using preview::writeJpeg;

// Starts the main window for each test, drives it through menu items, buttons and direct handler
// calls, and compares what the preview box, the captions and the stored settings hold afterwards.
// A test puts a picture in with preview() and reads the result with shown(); the expected picture
// comes from the file, or from a stored JPEG snapshot passed through decoded(). Much of the state
// is global (frmMainBaskets(), gCurrentTask, gPrint), so order counts: a snapshot can be read only
// after the preview that fills it, and the basket must be filled before the view or file change
// that applies it.
class ViewModesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        // Runs the event loop for a fixed 300 ms, so that work queued by showing the window is
        // handled before the test looks at it.
        QTest::qWait(300);
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes first, while the base fixture it was started from
        // still stands.
        close(window_);
        MainWindowTest::TearDown();
    }

    // Previews a file as a row of the folder list does.
    void preview(const QString& path) {
        // The row belongs to no list. Its tag carries the full path, and the handler is called
        // directly, so no list selection takes part.
        const ui::ListItemPtr item = std::make_shared<ui::ListItem>();
        item->setTag(path);
        window_->subPreviewItem(item);
    }
    QImage shown() const { return window_->ibMain->Picture()->image(); }
    // The picture that a JPEG of the box's own encoding decodes to.
    static QImage decoded(const QByteArray& jpeg) {
        // Decoding with the same box class that the preview uses keeps decoder differences out of
        // the comparison, which lets tests demand equal pixels although JPEG is lossy.
        ImageBoxAdapter box;
        box.ReadBinary(2, jpeg);
        return box.Picture()->image();
    }
    void addInvertTask() {
        // A task stands as one row in each of the three lists, so they must be filled together.
        // The batch list holds the task id as text, 59, where the two others hold the caption.
        for (ui::ListView* list : {window_->lvEdit, window_->lvEditPreview, window_->lvEditBatch})
            list->listItems().Add(0, {}, list == window_->lvEditBatch ? "59" : "Invert");
    }

    std::unique_ptr<frmMain> window_;
};

// Browsing to another photo in edit mode (as Next and Previous do) makes edit mode work on it:
// its confirmed image is the new photo with the task basket applied, and Reset and Finish
// show that photo, never the one shown before.
TEST_F(ViewModesTest, EditModeFollowsThePhotoBrowsedTo) {
    // The sizes differ on purpose: a is 48 wide and b is 40, so a leftover of a is caught by its
    // size alone.
    const QString a = writeJpeg(dir_.file("a.jpg"), 48, 32, 90, 1);
    const QString b = writeJpeg(dir_.file("b.jpg"), 40, 30, 90, 2);
    ImageBoxAdapter file;
    // The expected picture is read from the file by a separate box, so it doesn't depend on the
    // window state under test.
    file.LoadFromFile(b);
    QImage invertedB = file.Picture()->image();
    invertedB.invertPixels();
    // The mean channel difference between two pictures of one size (the snapshots are JPEGs,
    // so edges differ a little); 255 for pictures of other sizes, as a's and b's are.
    const auto difference = [](const QImage& x, const QImage& y) {
        if (x.size() != y.size())
            return 255.0;
        double sum = 0;
        for (int j = 0; j < x.height(); ++j)
            for (int i = 0; i < x.width(); ++i) {
                const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        // The mean is per channel: for 40 x 30 the divisor is 3600, so one pixel wrong by 255 in
        // all three channels adds only 765 / 3600, about 0.21. The limit of 16 used below thus
        // accepts JPEG noise but not another picture.
        return sum / (3.0 * x.width() * x.height());
    };
    addInvertTask();
    // Both rounds share the basket filled above. The second can start afresh because Finish has
    // ended edit mode in the first.
    for (const int view : {0, 1}) {  // Original, Optimized
        SCOPED_TRACE(view);
        window_->mnuPreviewType[view]->trigger();
        preview(a);
        window_->CmdPreviewEdit_Click();
        ASSERT_EQ(frmMainBaskets().glngEditMode, 1);
        preview(b);
        EXPECT_LE(difference(decoded(frmMainBaskets().gvarConfirmedImage), invertedB), 16);
        // While edit mode lasts, the tasks show in both views, Original included. The views part
        // only after Finish, as the last check of the round expects.
        EXPECT_LE(difference(shown(), invertedB), 16);
        EXPECT_EQ(window_->taskEditor->txtResizeWidth->text(), "40");
        window_->taskEditor->cmdReset_Click();
        EXPECT_LE(difference(shown(), invertedB), 16);
        window_->taskEditor->cmdOK_Click();  // Finish
        ASSERT_EQ(frmMainBaskets().glngEditMode, 0);
        EXPECT_EQ(shown().size(), QSize(40, 30));
        EXPECT_LE(difference(shown(), view == 0 ? file.Picture()->image() : invertedB), 16);
    }
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

// Finish ends edit mode: in the Original view the preview and every file browsed afterwards
// show the file as it is, with its own metadata; the Optimized view shows them with the tasks.
TEST_F(ViewModesTest, AfterFinishTheOriginalViewShowsTheFilesAsTheyAre) {
    const QString a = writeJpeg(dir_.file("a.jpg"), 48, 32, 90, 1);
    const QString b = writeJpeg(dir_.file("b.jpg"), 48, 32, 90, 2);
    // Both photos have the same size here, so the artist tag is what tells b's metadata from a's.
    // It must be written before b is previewed.
    ASSERT_TRUE(preview::exiftool(b, {"-Artist=Bob"}));
    window_->mnuPreviewType_Click(0);
    preview(a);
    // Taken before editing starts, as a picture of its own, so nothing the edit does to the global
    // snapshot can change the expectation.
    const QImage loadedA = decoded(frmMainBaskets().gvarOriginalImage);
    window_->CmdPreviewEdit_Click();
    // subLoadFilters takes no argument, so the task has to be set in gCurrentTask first. The
    // changed flag is raised by hand because the test touches no control of the panel.
    gCurrentTask.functionID = 59;  // Invert
    window_->subLoadFilters();
    window_->taskEditor->blnSettingsChanged = true;
    window_->taskEditor->cmdApply_Click();
    // One button has two roles: after Apply, the first click puts the task in the basket, and only
    // the next click leaves edit mode.
    window_->taskEditor->cmdOK_Click();  // Confirm
    ASSERT_EQ(window_->lvEditBatch->listItems().Count(), 1);
    window_->taskEditor->cmdOK_Click();  // Finish
    ASSERT_EQ(frmMainBaskets().glngEditMode, 0);
    EXPECT_EQ(shown(), loadedA);

    preview(b);
    ImageBoxAdapter file;
    file.LoadFromFile(b);
    const QImage asFile = file.Picture()->image();
    // QImages of different pixel formats can compare unequal even if they look the same, so the
    // expected picture takes the format of the shown one.
    EXPECT_EQ(shown(), asFile.convertToFormat(shown().format()));
    QStringList exif;
    for (const ui::ListItemPtr& row : window_->lvExif->listItems().items())
        exif << row->Text() + "=" + row->SubItems(1);
    EXPECT_TRUE(exif.contains("Artist=Bob")) << exif.join(';').toStdString();

    // The task was confirmed on a but stays in the basket, so the Optimized view applies it to b
    // as well.
    window_->mnuPreviewType[1]->trigger();
    QImage inverted = decoded(frmMainBaskets().gvarOriginalImage);
    inverted.invertPixels();
    EXPECT_EQ(shown(), inverted.convertToFormat(shown().format()));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(ViewModesTest, ActualSizeShowsZoom100FromTheTopLeftAndTheCheckedItemDoesNothing) {
    writeJpeg(dir_.file("big.jpg"), 3000, 2000);
    // Starts from Best Fit, so that choosing Actual Size below is a real change.
    window_->mnuPreviewFit_Click(0);
    preview(dir_.file("big.jpg"));
    ASSERT_TRUE(window_->ibMain->ImageLoaded());
    window_->mnuPreviewFit[1]->trigger();
    double zoom = 0;
    window_->ibMain->box().Get_Zoom(zoom);
    EXPECT_EQ(zoom, 100);
    EXPECT_TRUE(window_->mnuPreviewFit[1]->isChecked());
    EXPECT_FALSE(window_->mnuPreviewFit[0]->isChecked());
    EXPECT_EQ(window_->cmdPreviewView->text(), QStringLiteral("    Actual Size"));
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("zoom")).Text(), QStringLiteral("100%"));
    EXPECT_EQ(window_->hsbView->value(), 0);
    EXPECT_EQ(window_->vsbView->value(), 0);
    EXPECT_TRUE(window_->hsbView->isEnabled());
    EXPECT_EQ(window_->ibMainWidget->size(), QSize(3000, 2000));

    // The checked item again: the view stays where the user scrolled it.
    window_->hsbView->setValue(120);
    // 120 differs from the 0 that choosing the item gave above, so a second run of the command
    // would be noticed.
    window_->mnuPreviewFit[1]->trigger();
    EXPECT_TRUE(window_->mnuPreviewFit[1]->isChecked());
    EXPECT_EQ(window_->hsbView->value(), 120);

    window_->mnuPreviewFit[0]->trigger();
    bool autoZoom = false;
    window_->ibMain->box().Get_AutoZoom(autoZoom);
    EXPECT_TRUE(autoZoom);
    // The fitted width depends on the room in the window, so only an upper bound is checked.
    EXPECT_LT(window_->ibMainWidget->width(), 3000);
    EXPECT_EQ(window_->cmdPreviewView->text(), QStringLiteral("    Best Fit"));
}

TEST_F(ViewModesTest, WithNothingPreviewedTheFitMenuOnlyMovesItsTick) {
    // After the first round item 1 is ticked, so the second round moves the tick whatever the
    // state at the start.
    for (std::int16_t index : {1, 0}) {
        bool before = false, after = false;
        double zoomBefore = 0, zoomAfter = 0;
        window_->ibMain->box().Get_AutoZoom(before);
        window_->ibMain->box().Get_Zoom(zoomBefore);
        window_->mnuPreviewFit_Click(index);
        EXPECT_TRUE(window_->mnuPreviewFit[std::size_t(index)]->isChecked());
        // The button's caption has leading spaces before the item's text, hence the comparison of
        // the end only.
        EXPECT_TRUE(window_->cmdPreviewView->text().endsWith(window_->mnuPreviewFit[std::size_t(index)]->text()));
        window_->ibMain->box().Get_AutoZoom(after);
        window_->ibMain->box().Get_Zoom(zoomAfter);
        EXPECT_EQ(after, before);
        EXPECT_EQ(zoomAfter, zoomBefore);
    }
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(ViewModesTest, OptimizedAppliesTheBasketOnceAndOriginalGivesBackTheImageAsLoaded) {
    writeJpeg(dir_.file("a.jpg"), 48, 32);
    window_->mnuPreviewType_Click(0);
    preview(dir_.file("a.jpg"));
    // The tasks are added after this, so the snapshot and the preview both start without them.
    const QImage original = decoded(frmMainBaskets().gvarOriginalImage);
    addInvertTask();

    // Optimized, Original, Optimized, and Optimized again through the menu.
    window_->mnuPreviewType[1]->trigger();
    const QImage optimized = shown();
    EXPECT_TRUE(window_->blnOptimizedView);
    EXPECT_EQ(window_->cmdPreviewType->text(), QStringLiteral("     Optimized"));
    QImage inverted = original;
    inverted.invertPixels();
    EXPECT_EQ(optimized, inverted.convertToFormat(optimized.format()));

    window_->mnuPreviewType[0]->trigger();
    EXPECT_FALSE(window_->blnOptimizedView);
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(window_->cmdPreviewType->text(), QStringLiteral("     Original"));

    window_->mnuPreviewType[1]->trigger();
    // Inverting twice cancels out (200 becomes 55, then 200 again), so a basket applied a second
    // time would show the original here.
    window_->mnuPreviewType[1]->trigger();
    EXPECT_EQ(shown(), optimized);
    // An image that already carries the tasks is never optimized again.
    window_->mnuPreviewType[0]->setChecked(true);
    window_->mnuPreviewType[1]->setChecked(false);
    // The ticks now claim Original while the picture is optimized, and the handler is called
    // directly. What prevents a second pass therefore can't be the tick.
    window_->mnuPreviewType_Click(1);
    EXPECT_EQ(shown(), optimized);
}

TEST_F(ViewModesTest, TheViewTypeItemsAreEnabledWithTheViewTypeButton) {
    window_->cmdPreviewType->setEnabled(false);
    EXPECT_FALSE(window_->mnuPreviewType[0]->isEnabled());
    EXPECT_FALSE(window_->mnuPreviewType[1]->isEnabled());
    window_->cmdPreviewType->setEnabled(true);
    EXPECT_TRUE(window_->mnuPreviewType[0]->isEnabled());
    EXPECT_TRUE(window_->mnuPreviewType[1]->isEnabled());
}

// Three passes: nothing loaded, a dialog cancelled and a dialog accepted. A callback stands in for
// the dialog, and its return value says whether to print. Output goes to a PDF, so no printer is
// needed.
TEST_F(ViewModesTest, PrintingThePreviewGivesOnePageAndKeepsTheDialogsChoiceEvenOnCancel) {
    const QString pdf = app::TempFolder::path() + QStringLiteral("/preview.pdf");
    imagebox::Printer().SetPdfOutput(pdf);
    // Nothing previewed: no dialog.
    bool asked = false;
    window_->ibMain->box().Control().SetPrintDialog(
        [&](imagebox::TzmPrintSettings&, const imagebox::TicBitmap&, imagebox::TzmPrintSize) {
            asked = true;
            return false;
        });
    window_->cmdPreviewPrint_Click();
    EXPECT_FALSE(asked);

    writeJpeg(dir_.file("a.jpg"), 300, 200);
    preview(dir_.file("a.jpg"));
    // Stored positions in inches come back as they were.
    gPrint.PrintUnits = 1;
    gPrint.PrintLeft = 1.5;
    gPrint.PrintScale = 80;
    gPrint.PrintCopies = 1;
    double leftSeen = 0;
    window_->ibMain->box().Control().SetPrintDialog(
        [&](imagebox::TzmPrintSettings& s, const imagebox::TicBitmap&, imagebox::TzmPrintSize) {
            leftSeen = s.PrintLeft();
            s.SetPrintScale(40);
            return false;
        });
    // A click on a disabled button does nothing, so the button is enabled before it is clicked.
    window_->cmdPreviewPrint->setEnabled(true);
    window_->cmdPreviewPrint->click();
    EXPECT_DOUBLE_EQ(leftSeen, 1.5);
    EXPECT_DOUBLE_EQ(gPrint.PrintLeft, 1.5);
    // The callback set the scale to 40 but returned false: the stored 80 stays and no PDF is
    // written. Only an accepted dialog, as in the next pass, changes gPrint.
    EXPECT_DOUBLE_EQ(gPrint.PrintScale, 80);
    EXPECT_FALSE(QFile::exists(pdf));

    window_->ibMain->box().Control().SetPrintDialog(
        [&](imagebox::TzmPrintSettings& s, const imagebox::TicBitmap&, imagebox::TzmPrintSize) {
            s.SetPrintScale(40);
            s.PrintCentre = true;
            return true;
        });
    window_->cmdPreviewPrint_Click();
    EXPECT_DOUBLE_EQ(gPrint.PrintScale, 40);
    EXPECT_TRUE(gPrint.PrintCentre);
    EXPECT_EQ(gPrint.PrintUnits, 1);
    QByteArray info;
    ASSERT_EQ(runProgram(QStringLiteral("pdfinfo"), {pdf}, &info), 0);
    // The line break after the 1 matters: without it, 10 or 12 pages would match too.
    EXPECT_TRUE(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The printer is shared by the whole process, so the PDF path is taken back before other tests
    // run.
    imagebox::Printer().SetPdfOutput(QString());
}

TEST_F(ViewModesTest, PopupsOfTheToolbarTheFileMenuAndTheZoomPanel) {
    // The name has ".png" in the middle but ends in a JPEG extension, and must get the JPEG items.
    writeJpeg(dir_.file("a.png.jpe"), 20, 20);
    preview::writePng32(dir_.file("b.png"), 20, 20);
    QMenu* file = window_->Dummy->mnuSavePreviewAsParent;
    QAction* comment = window_->Dummy->item(QStringLiteral("mnuSavePreviewAs"), 18);
    struct Case {
        const char* name;
        bool jpegItems;
    };
    // The PNG comes first, so the JPEG round also proves that items hidden for one file come back
    // for the next.
    for (const Case c : {Case{"b.png", false}, Case{"a.png.jpe", true}}) {
        SCOPED_TRACE(c.name);
        preview(dir_.file(QString::fromLatin1(c.name)));
        window_->cmdPreviewSave->setEnabled(true);
        window_->cmdPreviewSave->click();
        EXPECT_TRUE(file->isVisible());
        EXPECT_EQ(file->pos(), window_->cmdPreviewSave->mapToGlobal(QPoint(0, window_->cmdPreviewSave->height())));
        EXPECT_EQ(comment->isVisible(), c.jpegItems);
        EXPECT_EQ(window_->Dummy->item(QStringLiteral("mnuSavePreviewAs"), 22)->isVisible(), c.jpegItems);
        EXPECT_EQ(window_->Dummy->menu(QStringLiteral("mnuJPEGTransformationParent"))->menuAction()->isVisible(),
                  c.jpegItems);
        EXPECT_EQ(window_->strSelectedFileName, c.jpegItems ? dir_.file(c.name) : QString());
        // Closed in each round, so that the next visibility check can only be met by a new click.
        file->close();
    }

    // The zoom panel pops the fit menu up; another panel does nothing.
    QMenu* fit = window_->findChild<QMenu*>(QStringLiteral("mnuPreviewFitParent"));
    window_->sbMain_PanelClick(QStringLiteral("queue"));
    EXPECT_FALSE(fit->isVisible());
    window_->sbMain_PanelClick(QStringLiteral("zoom"));
    EXPECT_TRUE(fit->isVisible());
    fit->close();
    window_->cmdPreviewType->click();
    EXPECT_TRUE(window_->findChild<QMenu*>(QStringLiteral("mnuPreviewTypeParent"))->isVisible());
    window_->findChild<QMenu*>(QStringLiteral("mnuPreviewTypeParent"))->close();
}

}  // namespace
}  // namespace pixmoor::test

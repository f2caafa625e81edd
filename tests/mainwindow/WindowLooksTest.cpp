// Every window of the program as a user first sees it, at the default font: no text wider than
// its control, no control reaching out of its container, no control that nothing names. The
// main window is filled as in use (a listed folder, a filled basket, a previewed photo with
// EXIF and IPTC); every dialog is opened the way its command opens it.
#include "batch/tasks/frmFrameDummy.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmDummy.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "tasks/EditGlobals.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/WindowChecks.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <initializer_list>

namespace pixmoor::test {
namespace {

class WindowLooksTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QString pictures = dir_.file("Pictures");
        const char* const names[] = {"harbour_at_dawn.jpg", "sea_and_sky_over_the_bay_at_noon.jpg",
                                     "sunflowers.jpg"};
        int seed = 0;
        for (const char* name : names)
            preview::writeJpeg(pictures + "/" + name, 320, 240, 90, seed++);
        // One run of the tool tags every photo of the folder.
        ASSERT_TRUE(preview::exiftool(
            pictures, {"-Make=Korrin", "-Model=K-100", "-Artist=A. Photographer",
                       "-DateTimeOriginal=2023:06:14 09:30:00", "-IPTC:Keywords=sea",
                       "-IPTC:Caption-Abstract=A day by the sea"}));
        window_ = start();
        window_->resize(1600, 960);
        window_->show();
        gFolder.view = 0;
        window_->ftvBrowse_FolderChange(pictures);
        window_->timerShowFiles_Timer();
        ASSERT_EQ(window_->lvFolder->listItems().Count(), 3);
        for (const ui::ListItemPtr& row : window_->lvFolder->listItems().items())
            row->setSelected(true);
        window_->cmdAddToQueue_Click();
        ASSERT_EQ(window_->lvPages->listItems().Count(), 3);
        window_->subPreviewItem(window_->lvFolder->listItems().Item(2));
        window_->subResize();
        QApplication::processEvents();
    }
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }

    // Both checks over a window or a part of one, each fault prefixed by `where`.
    static QStringList faults(QWidget* top, const QString& where) {
        QStringList found = fncClippedTexts(top) + fncUnlabelledControls(top);
        for (QString& fault : found)
            fault.prepend(where + QStringLiteral(": "));
        return found;
    }

    // Opens a window with `open`, checks it (and each of its pages that `pages` walks to) and
    // closes it. Modal windows are checked while they show; a modeless one once `open` returned.
    QStringList openAndCheck(const std::function<void(frmMain&)>& open,
                             const std::function<void(QWidget&, const std::function<void()>&)>& pages) {
        QStringList found;
        bool checked = false;
        const auto check = [&](QWidget& shown) {
            checked = true;
            QApplication::processEvents();
            const QString title = shown.windowTitle();
            found << faults(&shown, title);
            if (pages)
                pages(shown, [&] {
                    QApplication::processEvents();
                    found << faults(&shown, title);
                });
        };
        QPointer<QTimer> poll = new QTimer(QApplication::instance());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            poll->stop();
            check(*modal);
            modal->reject();
        });
        poll->start();
        open(*window_);
        delete poll.data();
        if (!checked) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top != window_.get() && top->isVisible() && qobject_cast<QDialog*>(top)) {
                    check(*top);
                    top->close();
                }
            }
        }
        EXPECT_TRUE(checked) << "no window opened";
        return found;
    }

    std::unique_ptr<frmMain> window_;
};

TEST_F(WindowLooksTest, MainWindowShowsEveryTextWholeAndNamesEveryControl) {
    EXPECT_EQ(faults(window_.get(), QStringLiteral("browse")), QStringList());
    window_->tbsBrowse->setCurrentIndex(1);
    window_->tbsMetadata->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(faults(window_.get(), QStringLiteral("task basket and File Info tabs")), QStringList());
}

// Users who enlarge their fonts by a quarter see every text of the main window and of the
// task panels whole too.
TEST_F(WindowLooksTest, MainWindowAndTaskPanelsAtALargerFont) {
    close(window_);
    const QFont normal = QApplication::font();
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.25);
    QApplication::setFont(larger);
    window_ = start();
    window_->resize(1600, 960);
    window_->show();
    window_->ftvBrowse_FolderChange(dir_.file("Pictures"));
    window_->timerShowFiles_Timer();
    window_->subPreviewItem(window_->lvFolder->listItems().Item(1));
    QApplication::processEvents();
    QStringList found = faults(window_.get(), QStringLiteral("browse"));
    window_->CmdPreviewEdit_Click();
    for (int id : {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 30, 59, 60, 61, 62, 63, 64, 80}) {
        gCurrentTask.functionID = id;
        window_->subLoadFilters();
        QApplication::processEvents();
        found << faults(window_.get(), QStringLiteral("task %1").arg(id));
    }
    QApplication::setFont(normal);
    EXPECT_EQ(found, QStringList());
}

TEST_F(WindowLooksTest, TaskPanelsShowEveryTextWholeAndNameEveryControl) {
    window_->CmdPreviewEdit_Click();
    ASSERT_EQ(window_->fncArrangement(), 0);
    // One task of each panel: crop, resize, canvas, flip, rotate, an effect's slider,
    // brightness, contrast, blur, sharpen, an effect with a back colour, no options, frame,
    // mask, shadow, watermark, text, red eye; and the panel of no task.
    QStringList found;
    for (int id : {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 30, 59, 60, 61, 62, 63, 64, 80, 0}) {
        gCurrentTask.functionID = id;
        window_->subLoadFilters();
        QApplication::processEvents();
        found << faults(window_.get(), QStringLiteral("task %1").arg(id));
    }
    EXPECT_EQ(found, QStringList());
}

// The width of a row's name with its thumbnail, as the name column needs it.
int lookNameNeed(const ui::ListView* list, const QString& name) {
    return list->itemView()->fontMetrics().horizontalAdvance(name) + list->itemView()->iconSize().width();
}

int lookColumnPixels(const ui::ListView* list, int column) {
    return ui::twipsToPixels(list->columnHeaders().Item(column)->Width());
}

// The name columns of the folder list and the basket take the longest name (with its
// thumbnail), up to their limit; a width the user gives a column stays, is stored, and comes
// back at the next start, while a fitted column stores nothing of its fit.
TEST_F(WindowLooksTest, NameColumnsFitTheLongestNameUpToALimitAndKeepAWidthTheUserSets) {
    QApplication::processEvents();
    const QString longest = QStringLiteral("sea_and_sky_over_the_bay_at_noon.jpg");
    EXPECT_GE(lookColumnPixels(window_->lvFolder, 1), lookNameNeed(window_->lvFolder, longest));
    EXPECT_GE(lookColumnPixels(window_->lvPages, 1),
              lookNameNeed(window_->lvPages, QStringLiteral("sea_and_sky_over_the_bay_at_noon")));
    EXPECT_LE(lookColumnPixels(window_->lvFolder, 1), 320);

    // A name far longer than the limit: the column stops at the limit.
    const QString huge = QString(120, QLatin1Char('n')) + QStringLiteral(".jpg");
    preview::writeJpeg(dir_.file("Pictures/" + huge), 40, 30);
    window_->ftvBrowse_FolderChange(dir_.file("Pictures"));
    window_->timerShowFiles_Timer();
    QApplication::processEvents();
    ASSERT_EQ(window_->lvFolder->listItems().Count(), 4);
    EXPECT_EQ(lookColumnPixels(window_->lvFolder, 1), 320);

    // The user narrows the basket's name column: it keeps that width as rows come and go.
    auto* table = qobject_cast<QTableView*>(window_->lvPages->itemView());
    ASSERT_NE(table, nullptr);
    table->horizontalHeader()->resizeSection(0, 150);
    EXPECT_FALSE(window_->lvPages->ColumnAutoFit(1));
    for (const ui::ListItemPtr& row : window_->lvFolder->listItems().items())
        row->setSelected(row->Text() == huge);
    window_->cmdAddToQueue_Click();
    QApplication::processEvents();
    EXPECT_EQ(lookColumnPixels(window_->lvPages, 1), 150);

    close(window_);
    EXPECT_EQ(gQueue.columnWidth1, 150);
    EXPECT_EQ(gFolder.columnWidth1, 100) << "a fitted column stores its first-run width";
    window_ = start();
    EXPECT_EQ(lookColumnPixels(window_->lvPages, 1), 150);
    EXPECT_FALSE(window_->lvPages->ColumnAutoFit(1));
    EXPECT_TRUE(window_->lvFolder->ColumnAutoFit(1));
}

// Home and End go to the first and the last file of the folder list; the view buttons stand
// pressed for the view in use and say what they do.
TEST_F(WindowLooksTest, HomeAndEndMoveInTheFolderListAndTheViewButtonsShowTheView) {
    QAbstractItemView* rows = window_->lvFolder->itemView();
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_End);
    const auto& items = window_->lvFolder->listItems().items();
    EXPECT_EQ(window_->lvFolder->SelectedItem(), items.back());
    EXPECT_TRUE(items.back()->Selected());
    EXPECT_FALSE(items.front()->Selected());
    QTest::keyClick(rows, Qt::Key_Home);
    EXPECT_EQ(window_->lvFolder->SelectedItem(), items.front());
    EXPECT_FALSE(items.back()->Selected());

    EXPECT_TRUE(window_->cmdFolderView[1]->isChecked());
    EXPECT_FALSE(window_->cmdFolderView[0]->isChecked());
    window_->cmdFolderView[0]->click();
    EXPECT_TRUE(window_->cmdFolderView[0]->isChecked());
    EXPECT_FALSE(window_->cmdFolderView[1]->isChecked());
    // A second click on the pressed button leaves it pressed.
    window_->cmdFolderView[0]->click();
    EXPECT_TRUE(window_->cmdFolderView[0]->isChecked());
    for (int i : {0, 1})
        EXPECT_FALSE(window_->cmdFolderView[std::size_t(i)]->toolTip().isEmpty());
}

struct DialogCase {
    const char* name;
    std::function<void(frmMain&)> open;
    // Walks the dialog's pages (calling `again` on each) where it has more than one.
    std::function<void(QWidget&, const std::function<void()>&)> pages = {};
};

// The format types of a file dialog with the program's options form below its list.
void eachFileType(QWidget& shown, const std::function<void()>& again) {
    auto* dialog = qobject_cast<QFileDialog*>(&shown);
    if (!dialog)
        return;
    for (const QString& filter : dialog->nameFilters()) {
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter);
        again();
    }
}

// The rows of a list or combo box that switches the dialog's pages.
template <class Control>
std::function<void(QWidget&, const std::function<void()>&)> eachRowOf(const char* name) {
    return [name](QWidget& shown, const std::function<void()>& again) {
        auto* control = shown.findChild<Control*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        for (int row = 0; row < control->count(); ++row) {
            control->setCurrentRow(row);
            again();
        }
    };
}

template <>
std::function<void(QWidget&, const std::function<void()>&)> eachRowOf<QComboBox>(const char* name) {
    return [name](QWidget& shown, const std::function<void()>& again) {
        auto* control = shown.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        for (int row = 0; row < control->count(); ++row) {
            control->setCurrentIndex(row);
            emit control->activated(row);
            again();
        }
    };
}

// Edits the row of the IPTC list that shows `caption`.
void editIptcRow(frmMain& w, const char* caption) {
    w.tbsMetadata->setCurrentIndex(1);
    for (const ui::ListItemPtr& row : w.lvIPTC->listItems().items())
        if (row->Text() == QLatin1String(caption))
            w.lvIPTC->setSelectedItem(row);
    w.FrameDummy->cmdIPTCBar_Click(0);
}

const auto preview = [](int kind) {
    return [kind](frmMain& w) { w.subSaveSingleDocument(std::int16_t(kind)); };
};
const auto basket = [](int kind) {
    return [kind](frmMain& w) { w.subSaveDocumentsBatch(std::int16_t(kind)); };
};
const auto tool = [](int kind) { return [kind](frmMain& w) { w.subTools(std::int16_t(kind)); }; };

class DialogLooksTest : public WindowLooksTest {
protected:
    QStringList checkEach(std::initializer_list<DialogCase> dialogs) {
        QStringList found;
        for (const DialogCase& dialog : dialogs) {
            SCOPED_TRACE(dialog.name);
            found << openAndCheck(dialog.open, dialog.pages);
        }
        return found;
    }
};

TEST_F(DialogLooksTest, OutputsOfThePreview) {
    EXPECT_EQ(checkEach({
                  {"SaveImageDocument", preview(0), eachFileType},
                  {"SaveWithInteractivePreview", preview(1), eachRowOf<QComboBox>("cboFormat")},
                  {"GreetingOfThePreview", preview(3)},
                  {"ScreensaverOfThePreview", preview(4)},
                  {"AsciiPageOfThePreview", preview(5)},
                  {"AppendThePreview", preview(7), eachFileType},
                  {"ImportMetadata", preview(14)},
                  {"JpegComment", preview(18)},
              }),
              QStringList());
}

TEST_F(DialogLooksTest, OutputsOfTheBasket) {
    EXPECT_EQ(checkEach({
                  {"BatchOutput", basket(0)},
                  {"AnimatedGif", basket(1)},
                  {"MultipageFile", basket(2), eachFileType},
                  {"WebAlbum", basket(5)},
                  {"AsciiPagesOfTheBasket", basket(6)},
                  {"Avi", basket(7)},
                  {"ThumbnailPages", basket(8)},
                  {"GreetingsOfTheBasket", basket(10)},
                  {"ScreensaversOfTheBasket", basket(11)},
                  {"ScreensaverOfTheWholeBasket", basket(12)},
                  {"SlideShow", basket(13)},
                  {"ExportMetadata", basket(15)},
              }),
              QStringList());
}

TEST_F(DialogLooksTest, ToolsAndTheDialogsOfTheMetadataAndTheBasket) {
    EXPECT_EQ(checkEach({
                  {"Scan", tool(0)},
                  {"Capture", tool(1)},
                  {"JpegFromRaw", tool(3)},
                  {"RawConverter", tool(4)},
                  {"TiffToPdf", tool(5)},
                  {"VideoFrames", tool(6)},
                  {"MultipagePages", tool(7)},
                  {"Preferences", tool(9), eachRowOf<QListWidget>("lstGroups")},
                  {"About", [](frmMain& w) { w.mnuAbout_Click(6); }},
                  {"EditExifAttribute",
                   [](frmMain& w) {
                       w.lvExif->setSelectedItem(w.lvExif->listItems().Item(1));
                       w.FrameDummy->cmdEXIFBar_Click(0);
                   }},
                  {"NewExifAttribute", [](frmMain& w) { w.FrameDummy->cmdEXIFBar_Click(1); }},
                  {"EditIptcField",
                   [](frmMain& w) {
                       w.tbsMetadata->setCurrentIndex(1);
                       w.lvIPTC->setSelectedItem(w.lvIPTC->listItems().Item(1));
                       w.FrameDummy->cmdIPTCBar_Click(0);
                   }},
                  {"IptcKeywords", [](frmMain& w) { editIptcRow(w, "Keywords"); }},
                  {"IptcCategories", [](frmMain& w) { editIptcRow(w, "Supplemental Categories"); }},
                  {"AlbumDescription",
                   [](frmMain& w) {
                       w.lvPages->setSelectedItem(w.lvPages->listItems().Item(1));
                       w.subAlbumDescription();
                   }},
              }),
              QStringList());
}

}  // namespace
}  // namespace pixmoor::test

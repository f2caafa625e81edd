/*
 * Drives the ASCII-art dialog through its controls and click methods and checks the messages, the
 * stored settings and the pages on disk. Mode 0 turns the preview picture into one page; mode 1
 * writes a page for each basket row that loads, fetching the images through a replaceable loader.
 * The settings are global: a dialog reads them when it opens and writes them when it saves or
 * generates. So settings, rows and loader must be in place before open, which in batch mode
 * already loads the first image. Loader and random source are static too, and the fixture resets
 * them after each test.
 */
#include "core/dialogs/FileDialogSupport.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"
#include "core/settings/MemberText.h"
#include "core/settings/SettingsCatalogue.h"
#include "platform/app/ProgramFolder.h"
#include "platform/ui/CommandButton.h"
#include "tests/generators/ascii/AsciiFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

using namespace pixmoor;
using test::whenModal;

namespace {

// Receives the local files the desktop is asked to open, noting whether each existed then.
class FileOpenCatcher : public QObject {
    Q_OBJECT
public:
    // The handler holds for the whole process: while this object lives, a request to open a local
    // file arrives in the slot and no viewer starts. Qt finds the slot by its name as text, so a
    // renamed slot would not be noticed by the compiler.
    FileOpenCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Without this Qt would keep a handler whose object is gone.
    ~FileOpenCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList opened;
public slots:
    void open(const QUrl& url) {
        // Existence is checked at the moment of the request, so a page opened before it was
        // written gets the suffix and fails the comparison in the test.
        opened << url.toLocalFile() + (QFileInfo::exists(url.toLocalFile()) ? "" : " (missing)");
    }
};

// Every key of the section "ASCIIhtml" with its member's stored text.
QStringList asciiSettings() {
    // The order is that of the catalogue, so two lists taken at different times can be compared
    // directly.
    QStringList keys;
    for (const settings::SettingDescriptor& d : settings::settingsCatalogue())
        if (QLatin1String(d.section) == QLatin1String("ASCIIhtml"))
            keys << QLatin1String(d.key) + "=" + settings::memberText(d.member);
    return keys;
}

// A key that the catalogue does not hold is passed over without a word, so a misspelt one leaves
// the old value in place.
void setAsciiSetting(const char* key, const QString& text) {
    for (const settings::SettingDescriptor& d : settings::settingsCatalogue())
        if (QLatin1String(d.section) == QLatin1String("ASCIIhtml") && QLatin1String(d.key) == key)
            settings::setMemberFromText(d.member, text);
}

class AsciiDialog : public test::AsciiFixture {
protected:
    // Adds a basket row `name` for the file `path`.
    void addRow(const QString& name, const QString& path) {
        lvPages_.listItems().Add(0, path, name)->setTag(path);
    }

    // The loader of the main window: a path of `images_` loads that image into the work box;
    // with the task-basket flag 1 the "task basket" halves it.
    void bindLoader() {
        // The lambda holds this fixture while the loader is static; it must not outlive the test,
        // and the fixture's TearDown clears it.
        frmASCIIWeb::fncGeneric_LoadFiles = [this](const QString& path, std::uint8_t& process) {
            // Noted before the lookup, so a path that fails to load is listed too.
            loads_ << path + " " + QString::number(process);
            if (!images_.contains(path))
                return false;
            ibTemp_.image = images_[path];
            if (process == 1)
                ibTemp_.image = ibTemp_.image.scaled(ibTemp_.image.size() / 2);
            return true;
        };
    }

    // The paths are only keys of this map; the loader reads nothing from disk.
    QMap<QString, QImage> images_;
    QStringList loads_;
    test::ScratchDir out_;
};

}  // namespace

TEST_F(AsciiDialog, MaintainRatioDerivesTheWidthFromTheHeight) {
    ibMain_.image = picture(400, 300, 0);
    auto f = open(0);
    EXPECT_TRUE(f->chkAutoWidth->isChecked());
    EXPECT_FALSE(f->TxtX->isEnabled());
    EXPECT_EQ(f->TxtY->text(), "60");  // not the stored 80
    EXPECT_EQ(f->TxtX->text(), "160");
    // The width is 2 x picture width x height / picture height: 2 x 400 x 45 / 300 = 120.
    f->TxtY->setText("45");
    EXPECT_EQ(f->TxtX->text(), "120");
    f->TxtY->setText("99999");  // beyond 16 bits: the width stays
    EXPECT_EQ(f->TxtX->text(), "120");
    f->TxtY->setText("7");  // 2 x 400 x 7 / 300 = 18.67
    EXPECT_EQ(f->TxtX->text(), "19");
    f->chkAutoWidth->setChecked(false);
    EXPECT_TRUE(f->TxtX->isEnabled());
    // With the box unticked the width is left alone; the ratio would have given 2 x 400 x 30 / 300
    // = 80.
    f->TxtY->setText("30");
    EXPECT_EQ(f->TxtX->text(), "19");

    // No picture: the width keeps its text.
    ibMain_.image = QImage();
    auto empty = open(0);
    // The stored width. The first dialog was never saved, so the ratio box is still ticked here,
    // and without a picture there is no ratio to apply.
    EXPECT_EQ(empty->TxtX->text(), "150");
}

TEST_F(AsciiDialog, ZeroTestComparesTheTextZeroOnly) {
    ibMain_.image = picture(40, 30, qRgb(9, 9, 9));
    auto f = open(0);
    // The changed caption serves as a probe: it would reach the settings if the refused run stored
    // anything.
    f->cmbCaption->setEditText("changed");
    f->TxtY->clear();
    EXPECT_EQ(f->TxtY->text(), "0");
    // The 0 that replaces the empty text is selected, so the next digit typed takes its place.
    EXPECT_EQ(f->TxtY->selectedText(), "0");
    f->cmdGenerate_Click();
    EXPECT_EQ(messages_, std::vector<QString>{"The output width and height cannot be zero"});
    EXPECT_EQ(gASCIIhtml.strPageCaption, "Sample");  // nothing stored

    // From here the width no longer follows the height, so the two can be set to zero separately.
    f->chkAutoWidth->setChecked(false);
    f->TxtY->setText("2");
    f->TxtX->clear();  // an empty width reads as "0"
    f->cmdGenerate_Click();
    EXPECT_EQ(messages_.size(), 2u);

    // "00" passes: every line is an element without characters.
    f->TxtX->setText("00");
    f->txtBrowse->setText(out_.file("zero.htm"));
    // No catcher is set up in this test, so the page must not be shown.
    f->chkShow->setChecked(false);
    f->cmdGenerate_Click();
    EXPECT_EQ(messages_.size(), 2u);
    // Height 2 gives two lines. At width 0 a line has no character to take a colour from, so the
    // colour is empty as well.
    EXPECT_EQ(test::readAll(out_.file("zero.htm")).count("<font color=></font>\r\n"), 2);

    // Numbers above 32,767 are stored as 32,767.
    f->TxtX->setText("123456789012");
    f->TxtY->setText("0001");
    f->cmdGenerate_Click();
    // 123456789012 is too large even for 32 bits, so the limit must hold for the text as typed.
    // Height 1 keeps the page to one long line.
    EXPECT_EQ(gASCIIhtml.iWidth, 32767);
    EXPECT_EQ(gASCIIhtml.iHeight, 1);
}

TEST_F(AsciiDialog, SettingsLoadIntoTheControlsAndStoreBack) {
    const std::pair<const char*, const char*> stored[] = {
        {"folderPath", "/srv/pages"},
        {"strPageCaption", "[Width x Height]"},
        {"bgColor", "1193046"},
        {"iAlignment", "1"},
        {"iWidth", "33"},
        {"iHeight", "21"},
        {"MaintainRatio", "0"},
        {"icharMode", "2"},
        {"strCustomText", "one\ntwo"},
        {"iColor", "3"},
        {"bRed", "0"},
        {"bGreen", "1"},
        {"bBlue", "0"},
        {"strFontName", "Mono Sans"},
        {"iFontSize", "7"},
        {"iLineHeight", "4"},
        {"bFontItalic", "1"},
        {"bFontBold", "0"},
        {"bFontUnderline", "1"},
        {"bProcessTaskBasket", "0"},
        {"bShowOutput", "0"},
    };
    for (const auto& [key, value] : stored)
        setAsciiSetting(key, value);
    // Read back from the members, not taken from the table, so that both sides of the later
    // comparisons are texts of the same form.
    const QStringList before = asciiSettings();
    // The table names 21 keys. A key added to this section of the catalogue makes the count fail
    // until the table has a value for it.
    ASSERT_EQ(before.size(), 21);

    addRow("first", "/pics/first.jpg");
    images_["/pics/first.jpg"] = picture(10, 10, 0);
    bindLoader();
    auto batch = open(1);
    // Opening in batch mode loads the first row at once. The 0 after the path is the stored
    // task-basket choice passed on to the loader.
    EXPECT_EQ(loads_, QStringList{"/pics/first.jpg 0"});
    EXPECT_EQ(batch->txtBrowse->text(), "/srv/pages");
    EXPECT_EQ(batch->TxtX->text(), "33");
    EXPECT_EQ(batch->TxtY->text(), "21");
    // With MaintainRatio 0 the stored 33 x 21 stands. A ratio taken from the 10 x 10 image would
    // have replaced the width and locked its box.
    EXPECT_TRUE(batch->TxtX->isEnabled());
    EXPECT_EQ(batch->htmlAlignment->currentText(), "Left");
    EXPECT_EQ(batch->CmbCharStyle->currentText(), "Random Letters(LowerCace)");
    // The custom text cannot be edited in this character mode, yet its two lines must survive the
    // save below.
    EXPECT_FALSE(batch->TxtRepeat->isEnabled());
    EXPECT_TRUE(batch->OptColour[3]->isChecked());
    // The stored number picks an entry of the list and is not the size itself: 7 shows "CSS - 30",
    // and for the line height 4 shows "CSS - 20".
    EXPECT_EQ(batch->fSize->currentText(), "CSS - 30");
    EXPECT_EQ(batch->lineHeight->currentText(), "CSS - 20");
    EXPECT_TRUE(batch->fUnderline->isChecked());
    EXPECT_EQ(batch->cmdBgColor->BackColor(), 1193046);
    batch->subSaveSettings();
    EXPECT_EQ(asciiSettings(), before);

    // The single mode starts with no output and keeps the batch folder.
    auto single = open(0);
    EXPECT_EQ(single->txtBrowse->text(), "");
    single->txtBrowse->setText("/tmp/x.htm");
    single->subSaveSettings();
    // The output of the single mode is a file, and saving must not put it in place of the batch
    // folder "/srv/pages".
    EXPECT_EQ(asciiSettings(), before);
}

TEST_F(AsciiDialog, BatchFolderIsTheLastOneUsedElseTheDocumentsFolder) {
    // The first run stores the documents folder, never the program's own folder.
    EXPECT_EQ(gASCIIhtml.folderPath, documents_);
    const struct {
        QString stored;
        // An empty folder and the program's own folder both give way to the documents folder, the
        // latter also when it is stored with a closing slash.
        QString proposed;
    } cases[] = {{documents_, documents_},
                 {"/srv/pages", "/srv/pages"},
                 {"", documents_},
                 {app::programFolder(), documents_},
                 {app::programFolder() + "/", documents_}};
    for (const auto& c : cases) {
        gASCIIhtml.folderPath = c.stored;
        EXPECT_EQ(open(1)->txtBrowse->text(), c.proposed) << c.stored.toStdString();
    }
}

TEST_F(AsciiDialog, NumberBoxesTakeDigitsOnly) {
    // With the ratio kept, the width box would be disabled and take no keys.
    gASCIIhtml.MaintainRatio = 0;
    auto f = open(0);
    f->TxtX->clear();
    // The text goes in key by key, as a user types it; letter, sign, point and blank are dropped
    // one at a time, which leaves 125.
    QTest::keyClicks(f->TxtX, "1a-2.5 ");
    EXPECT_EQ(f->TxtX->text(), "125");
}

TEST_F(AsciiDialog, SingleModeChoosesAnHtmlFileName) {
    ibMain_.image = picture(4, 4, 0);
    auto f = open(0);
    const struct {
        const char* typed;
        // An HTML extension is accepted in either case and kept as typed. Another extension is not
        // replaced but extended, so "page.txt" becomes "page.txt.htm".
        const char* chosen;
    } cases[] = {{"page", "page.htm"}, {"page.HTML", "page.HTML"}, {"page.txt", "page.txt.htm"}};
    for (const auto& c : cases) {
        QString title;
        // Must be set up before the click, which returns only once the file dialog is closed.
        whenModal<QFileDialog>([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            dialog.setDirectory(out_.path());
            FileDialogSupport::fncFileNameBox(dialog)->setText(c.typed);
            test::pressOk(dialog);
        });
        f->cmdBrowse_Click();
        EXPECT_EQ(title, "Save output HTML to file");
        EXPECT_EQ(f->txtBrowse->text(), out_.file(c.chosen));
    }
    whenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    f->cmdBrowse_Click();
    // Cancelling keeps the name chosen in the last pass.
    EXPECT_EQ(f->txtBrowse->text(), out_.file("page.txt.htm"));
}

TEST_F(AsciiDialog, SingleModeWritesThePreviewWithItsCaptionAndOpensIt) {
    ibMain_.image = picture(400, 300, qRgb(0, 0, 255));
    // The caption for the file name is taken from this path. Only the last extension goes, so the
    // year after the first point stays.
    PicTiff_.setTag("/photos/Beach Day.2024.jpg");
    FileOpenCatcher catcher;
    auto f = open(0);
    f->cmdGenerate_Click();
    EXPECT_EQ(messages_, std::vector<QString>{"Please provide a output file"});

    const struct {
        const char* caption;
        // The placeholders are recognised whatever their case, and a caption without one is used
        // as it stands.
        const char* title;
    } cases[] = {{"[FILE NAME]", "Beach Day.2024"},
                 {"[width X HEIGHT]", "400 x 300"},
                 {"My page", "My page"}};
    const QString path = out_.file("page.htm");
    for (const auto& c : cases) {
        f->cmbCaption->setEditText(c.caption);
        f->txtBrowse->setText(path);
        f->cmdGenerate_Click();
        EXPECT_TRUE(test::readAll(path).contains(QByteArray("<title>") + c.title + "</title>"));
        EXPECT_TRUE(f->cmdGenerate->isEnabled());
    }
    // One request for each of the three runs, none marked as missing. The earlier attempt without
    // an output file opened nothing.
    EXPECT_EQ(catcher.opened, QStringList(3, path));
    EXPECT_EQ(gASCIIhtml.strPageCaption, "My page");
    EXPECT_EQ(f->result(), 0);  // still open
}

TEST_F(AsciiDialog, BatchWritesOnePagePerBasketImageIntoTheFolder) {
    images_["/a/one.jpg"] = picture(40, 20, qRgb(255, 0, 0));
    images_["/b/one.png"] = picture(60, 30, qRgb(0, 255, 0));
    images_["/c/two.jpg"] = picture(80, 40, qRgb(0, 0, 255));
    addRow("one", "/a/one.jpg");
    addRow("broken", "/d/broken.jpg");
    addRow("one", "/b/one.png");
    addRow("two", "/c/two.jpg");
    bindLoader();
    FileOpenCatcher catcher;
    auto f = open(1);
    EXPECT_EQ(f->TxtX->text(), "240");  // 2 x 20 x 60 / 10: the first image after the task basket
    f->txtBrowse->clear();
    f->cmbCaption->setEditText("[Width x Height]");
    f->cmdGenerate_Click();
    EXPECT_EQ(messages_, std::vector<QString>{"Please provide a output folder"});
    EXPECT_EQ(gASCIIhtml.strPageCaption, "[Width x Height]");  // stored all the same

    // Opening the dialog had already loaded the first image, so the list is emptied to hold the
    // rows of this run only.
    loads_.clear();
    f->txtBrowse->setText(out_.path());
    f->cmdGenerate_Click();
    // Still the one message about the folder: the row that fails to load is skipped without a
    // prompt.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(loads_,
              (QStringList{"/a/one.jpg 1", "/d/broken.jpg 1", "/b/one.png 1", "/c/two.jpg 1"}));
    // The second "one" replaced the first; captions are the sizes after the task basket.
    const QByteArray one = test::readAll(out_.file("one.htm"));
    // The green image of 60 x 30, halved by the loader. The red one written first under this name
    // would have read 20 x 10.
    EXPECT_TRUE(one.contains("<title>30 x 15</title>"));
    EXPECT_TRUE(one.contains("<font color=00FF00>"));
    EXPECT_TRUE(test::readAll(out_.file("two.htm")).contains("<title>40 x 20</title>"));
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files), (QStringList{"one.htm", "two.htm"}));
    // Each page is opened when it has been written, so the file used twice is listed twice.
    EXPECT_EQ(catcher.opened,
              (QStringList{out_.file("one.htm"), out_.file("one.htm"), out_.file("two.htm")}));
    EXPECT_FALSE(frmStatus::isLoaded());
    // The stop flag and the status window are shared by the whole program; left set or open, they
    // would carry over into the next run.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(AsciiDialog, BatchStopsWhenTheStatusWindowIsCancelled) {
    for (const char* name : {"a", "b", "c"}) {
        images_[QString("/p/") + name] = picture(8, 8, 0);
        addRow(name, QString("/p/") + name);
    }
    bindLoader();
    gASCIIhtml.bShowOutput = 0;
    auto f = open(1);
    f->txtBrowse->setText(out_.path());
    // Cancel is clicked while the first page is written.
    frmASCIIWeb::setRandomSource([] {
        // The random source is asked for characters while a page is being built, which makes it a
        // place to act in the middle of the run. The tests for a loaded window and an enabled
        // button keep the click to moments when Cancel can be used.
        if (frmStatus::isLoaded() && frmStatus::instance().cmdCancel->isEnabled())
            frmStatus::instance().cmdCancel_Click();
        return 0.5;
    });
    // This mode draws its characters from the random source; without such draws the click above
    // would never happen.
    f->CmbCharStyle->setCurrentIndex(acmBinaryNumbers);
    f->cmdGenerate_Click();
    // The page in progress is finished and kept, and the rows "b" and "c" are not begun.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files), QStringList{"a.htm"});
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_FALSE(frmStatus::isLoaded());
}

TEST_F(AsciiDialog, ShownModallyByTheMainWindowsCommand) {
    QString caption;
    whenModal<frmASCIIWeb>([&](frmASCIIWeb& dialog) {
        caption = dialog.windowTitle() + " " + dialog.cmbCaption->currentText() + " " +
                  QString::number(dialog.bSaveMode);
        // subShow returns only when the dialog closes, so without this click the test would hang.
        dialog.cmdCancel->click();
    });
    frmASCIIWeb::subShow(nullptr, 0);
    EXPECT_EQ(caption, "HTML ASCII Sample 0");
}

#include "AsciiDialogTest.moc"

// The slide-show, greeting and screensaver dialogs, offscreen: their settings, input rules,
// template lists, modes, counter check, links, and what Generate hands to the writers.
#include "core/settings/SettingsRecords.h"
#include "generators/frmGreetings.h"
#include "generators/frmScreensaver.h"
#include "generators/frmSlideShow.h"
#include "generators/modScreensaver.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ProgramFolder.h"
#include "platform/ui/CommandButton.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/generators/GeneratorFixture.h"
#include "tests/support/ModalDriver.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QUrl>

namespace pixmoor {
namespace {

// Receives the addresses and folders the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Both schemes lead to open() in place of the desktop: the download pages come as https
    // addresses, the template folder as a file address. While the catcher lives, QDesktopServices
    // calls the slot and starts no browser or file manager.
    UrlCatcher() {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // URL handlers belong to the whole process, so they are taken off here and later tests do not
    // inherit them.
    ~UrlCatcher() override {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Sends a mouse release with no press before it, straight to the widget. A hidden label receives
// it too, which lets the link test show that a hidden link opens nothing.
void click(QWidget* target) {
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

class GeneratorDialogs : public test::GeneratorTest {
protected:
    // Sorted by name and without folders, so a test can compare the result with a literal list.
    QStringList outFiles() const { return QDir(out_.path()).entryList(QDir::Files, QDir::Name); }

};

// The dialog is not shown here, so the values have to be in place once it is constructed. Stored
// intervals are pulled to the nearer end of 1 to 9: 12 becomes 9, 0 becomes 1, and 4 stays.
TEST_F(GeneratorDialogs, SlideShowLoadsItsSettingsWithTheIntervalInRange) {
    const struct {
        std::int16_t stored;
        const char* shown;
    } intervals[] = {{12, "9"}, {0, "1"}, {4, "4"}};
    for (const auto& i : intervals) {
        gSlideShow = {0x00123456, i.stored, 1, 55};
        frmSlideShow dialog;
        EXPECT_EQ(dialog.windowTitle(), "Generate Slide show");
        EXPECT_EQ(dialog.cmdPageBackgroundColor->BackColor(), 0x00123456);
        EXPECT_EQ(dialog.txtInterval->text(), i.shown);
        EXPECT_EQ(dialog.vsInterval->value(), QString(i.shown).toInt());
        EXPECT_EQ(dialog.sldQuality->value(), 55);
        EXPECT_EQ(dialog.lblQuality->text(), "55");
        EXPECT_TRUE(dialog.chkProcessEditingList->isChecked());
    }
}

// The box starts at the fixture's interval of 3. Keys are filtered as they arrive, but the lower
// limit is applied when the box is left, so a 0 can stand in it for a while.
TEST_F(GeneratorDialogs, SlideShowIntervalBoxTakesOneDigitWithinOneToNine) {
    frmSlideShow dialog;
    dialog.show();
    test::typeInto(dialog.txtInterval, "a", false);
    EXPECT_EQ(dialog.txtInterval->text(), "3");
    dialog.txtInterval->selectAll();
    // Deleting the lone digit is refused and leaves it selected, so the box is not empty and the
    // next digit typed replaces the old one.
    QTest::keyClick(dialog.txtInterval, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtInterval->text(), "3");
    EXPECT_EQ(dialog.txtInterval->selectedText(), "3");
    // The 0 is taken and the 7 refused, because the box holds one digit; leaving the box then
    // raises 0 to 1 and moves the scroll bar with it.
    test::typeInto(dialog.txtInterval, "07");
    EXPECT_EQ(dialog.txtInterval->text(), "0");
    test::leave(dialog.txtInterval);
    EXPECT_EQ(dialog.txtInterval->text(), "1");
    EXPECT_EQ(dialog.vsInterval->value(), 1);
    // The link works the other way as well: moving the scroll bar rewrites the box.
    dialog.vsInterval->setValue(8);
    EXPECT_EQ(dialog.txtInterval->text(), "8");
    dialog.sldQuality->setValue(42);
    EXPECT_EQ(dialog.lblQuality->text(), "42");
}

TEST_F(GeneratorDialogs, SlideShowCancelledColourKeepsTheColour) {
    gSlideShow.bgColor = 0x000000FF;
    frmSlideShow dialog;
    dialog.show();
    // The answer is arranged before the click, since the click opens the modal picker and would
    // wait in it with nobody to close it.
    test::whenModal<QColorDialog>([](QColorDialog& colours) { colours.reject(); });
    dialog.cmdPageBackgroundColor->click();
    EXPECT_EQ(dialog.cmdPageBackgroundColor->BackColor(), 0x000000FF);
}

// Runs the whole path from the controls to a finished program: Generate stores the record, passes
// colour and interval on as slide options, and the program is then started to print what it
// carries.
TEST_F(GeneratorDialogs, SlideShowGenerateStoresTheSettingsAndWritesTheProgram) {
    addPhoto("a.jpg", "a");
    addPhoto("b.jpg", "b");
    addTask();
    for (const bool tasks : {true, false}) {
        SCOPED_TRACE(tasks);
        taskModes_.clear();
        // Without this the second pass could succeed on the program left by the first.
        QFile::remove(out_.file("show.exe"));
        // Colour, interval and quality start at values other than those entered below, so an
        // unchanged record would be noticed. The task choice is not touched in the dialog and has
        // to come through from the record.
        gSlideShow = {0x00FF0000, 3, std::uint8_t(tasks ? 1 : 0), 80};
        frmSlideShow dialog;
        dialog.show();
        dialog.cmdPageBackgroundColor->setBackColor(0x00010203);
        test::typeInto(dialog.txtInterval, "6");
        dialog.sldQuality->setValue(33);
        answerSaveDialogs({"show"});
        dialog.cmdCreate->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(saveTitle_, "Save Slide As...");
        EXPECT_EQ(gSlideShow.bgColor, 0x00010203);
        EXPECT_EQ(gSlideShow.Interval, 6);
        EXPECT_EQ(gSlideShow.Quality, 33);
        EXPECT_EQ(gSlideShow.ProcessTaskBasket, tasks ? 1 : 0);
        EXPECT_EQ(modScreensaver::gSlideOptions, (ImagePack::SlideOptions{0x00010203, 6}));
        const test::ProbeOutput run = runProgram(out_.file("show.exe"));
        EXPECT_EQ(run.exitCode, 0);
        // Two picture lines and one options line; the assertion also guards the access to
        // lines[2]. The colour is printed in decimal, so 0x00010203 appears as 66051.
        ASSERT_EQ(run.lines.size(), 3);
        EXPECT_EQ(run.lines[2], "OPTIONS\t" + QString::number(0x00010203) + "\t6");
        EXPECT_EQ(taskModes_, (tasks ? QStringList{"0", "0"} : QStringList{}));
    }
}

// Generate stores the settings before the Save dialog is answered, so cancelling that dialog still
// keeps quality 20 and closes with Accepted, but leaves no file. Cancel in the dialog itself drops
// the new quality of 90.
TEST_F(GeneratorDialogs, SlideShowSettingsStayWhenTheSaveDialogIsCancelledAndCancelStoresNothing) {
    addPhoto("a.jpg", "a");
    gSlideShow = {0, 3, 1, 80};
    {
        // Shown modally, as the main window opens it.
        frmSlideShow dialog;
        // This runs inside exec(), so it has to be registered first. The empty name makes the
        // fixture reject the Save dialog that the click opens.
        test::whenModal<frmSlideShow>([this](frmSlideShow& shown) {
            shown.sldQuality->setValue(20);
            answerSaveDialogs({""});
            shown.cmdCreate->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(gSlideShow.Quality, 20);
        EXPECT_TRUE(outFiles().isEmpty());
    }
    frmSlideShow dialog;
    dialog.show();
    dialog.sldQuality->setValue(90);
    dialog.cmdCancel->click();
    EXPECT_EQ(gSlideShow.Quality, 20);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(GeneratorDialogs, TemplateFoldersAreMadeAndListedWithoutTheLastExtension) {
    {
        // This dialog comes before the first installTemplate(), which creates the folder itself
        // and would hide whether the dialog does.
        frmGreetings dialog;
        dialog.show();
        EXPECT_TRUE(QDir(program_.path() + "/plugins/greetings").exists());
        EXPECT_EQ(dialog.lstTemplate->count(), 0);
        EXPECT_FALSE(dialog.cmdGenerate->isEnabled());
        dialog.cmdCancel->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    installTemplate("greetings", "Lens.greeting");
    installTemplate("greetings", "Fire.works.greeting");
    installTemplate("greetings", "notes.txt");
    installTemplate("screensavers", "Sliding.vxplugin");
    frmGreetings greetings;
    greetings.show();
    ASSERT_EQ(greetings.lstTemplate->count(), 2);
    EXPECT_EQ(greetings.lstTemplate->item(0)->text(), "Fire.works");
    EXPECT_EQ(greetings.lstTemplate->item(1)->text(), "Lens");
    // The list shows shortened names while fTemplate keeps the full file names in the same order:
    // row 0 reads Fire.works and stands for Fire.works.greeting. A change to the sorting of one
    // has to be made to the other.
    EXPECT_EQ(greetings.fTemplate, (QStringList{"Fire.works.greeting", "Lens.greeting"}));
    EXPECT_EQ(greetings.lstTemplate->currentRow(), 0);
    EXPECT_TRUE(greetings.cmdGenerate->isEnabled());
    frmScreensaver savers;
    savers.show();
    EXPECT_EQ(savers.windowTitle(), "Generate screensaver(s)");
    ASSERT_EQ(savers.lstTemplate->count(), 1);
    EXPECT_EQ(savers.lstTemplate->item(0)->text(), "Sliding");
}

// The program folder is pointed at a plain file, and no subfolder can be created below a file. The
// dialog still opens, with an empty list, a disabled Generate button and one message.
TEST_F(GeneratorDialogs, AFolderThatCannotBeMadeListsNothingAndSaysWhy) {
    const QString notAFolder = program_.file("program");
    test::writeAll(notAFolder, "a file");
    app::setProgramFolder(notAFolder);
    frmScreensaver dialog;
    dialog.show();
    EXPECT_EQ(dialog.lstTemplate->count(), 0);
    EXPECT_FALSE(dialog.cmdGenerate->isEnabled());
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_TRUE(prompts_[0].contains("cannot be created"));
}

// One picture goes through the dialog with different typed names. The extension is added unless
// the name already ends in it, in either case: card becomes card.exe, card.EXE stays, and
// card.exe.bak becomes card.exe.bak.exe.
TEST_F(GeneratorDialogs, SingleGreetingTakesTheDialogsQualityAndTaskChoice) {
    ibMain_.setTag(addPhoto("portrait.jpg", "portrait"));
    addTask();
    installTemplate("greetings", "Lens.greeting");
    const struct {
        const char* typed;
        const char* written;
        bool tasks;
    } cases[] = {{"card", "card.exe", true}, {"card.EXE", "card.EXE", false},
                 {"card.exe.bak", "card.exe.bak.exe", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        taskModes_.clear();
        frmGreetings dialog;
        dialog.bSaveType = 0;
        dialog.show();
        EXPECT_FALSE(dialog.fNaming->isVisible());
        dialog.sldQuality->setValue(40);
        dialog.chkProcessTaskBasket->setChecked(c.tasks);
        answerSaveDialogs({c.typed});
        dialog.cmdGenerate->click();
        EXPECT_EQ(saveTitle_, "Save as greeting image");
        EXPECT_TRUE(saveFilters_.value(0).startsWith("Greeting images (*.exe)"));
        EXPECT_EQ(gGreeting.Quality, 40);
        EXPECT_EQ(gGreeting.ProcessTaskBasket, c.tasks ? 1 : 0);
        EXPECT_EQ(taskModes_, c.tasks ? QStringList{"0"} : QStringList{});
        const test::ProbeOutput run = runProgram(out_.file(c.written));
        EXPECT_EQ(run.exitCode, 0);
        // One picture gives one line; a greeting adds no options line as a slide show does.
        EXPECT_EQ(run.lines.size(), 1);
    }
    // The three results lie side by side, upper case sorted first. card.EXE and card.exe count as
    // two files, so this expects a file system that tells case apart.
    EXPECT_EQ(outFiles(), (QStringList{"card.EXE", "card.exe", "card.exe.bak.exe"}));
}

// The counter is checked whichever naming option is chosen, and a bad one stops the run before
// anything is written. With the fixture's name Sample and two photos, 12 gives Sample12 and
// Sample13, and [Starting 1001] gives Sample1001 and Sample1002.
TEST_F(GeneratorDialogs, BatchModeChecksTheCounterInEveryNamingMode) {
    addPhoto("one.jpg", "one");
    addPhoto("two.jpg", "two");
    installTemplate("greetings", "Lens.greeting");
    const struct {
        int naming;
        const char* counter;
        const char* message;  // nullptr: passes
        QStringList written;
    } cases[] = {
        {2, "", "The count variable cannot be empty!", {}},
        {0, "  ", "The count variable cannot be empty!", {}},
        {1, "abc", "Count should be numeric!", {}},
        {2, "12", nullptr, {"Sample12.exe", "Sample13.exe"}},
        {2, "[Starting 1001]", nullptr, {"Sample1001.exe", "Sample1002.exe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        // The output list is compared whole, so programs from the case before must be gone.
        for (const QString& old : outFiles())
            QFile::remove(out_.file(old));
        prompts_.clear();
        frmGreetings dialog;
        dialog.bSaveType = 1;
        dialog.show();
        EXPECT_TRUE(dialog.fNaming->isVisible());
        EXPECT_TRUE(dialog.fDestination->isVisible());
        dialog.OptName[c.naming]->click();
        dialog.optDestinationFolder[1]->click();
        dialog.txtDestinationFolder->setText(out_.path());
        // Setting the text from code goes round the filter on typed keys, which would drop
        // letters; this is how abc gets as far as the check.
        dialog.cboRenameGeneric->setEditText(c.counter);
        dialog.cmdGenerate->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(prompts_, c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(outFiles(), c.written);
        // The counter is stored trimmed even when it is refused, so two blanks are stored as an
        // empty text. The folder is stored only when the check passes, and gains a closing slash.
        EXPECT_EQ(gGreeting.GenericIdentityToken, QString(c.counter).trimmed());
        EXPECT_EQ(gGreeting.DestinationFolderPath, c.message ? QString() : out_.path() + "/");
        // Puts the record back to no folder, so a refused case could follow a passing one and
        // still expect an empty path.
        gGreeting.DestinationFolderPath.clear();
    }
}

// Option buttons write to the record as they are clicked, while edited texts wait for Generate.
// After Cancel the record therefore holds the new options 2 and 0 beside the old prefix and
// counter.
TEST_F(GeneratorDialogs, BatchPanelsLoadTheRecordAndOptionClicksAreStoredAtOnce) {
    gScreenSaver.OptionNaming = 1;
    gScreenSaver.Prefix = "[Date Today]";
    gScreenSaver.Separator2 = "[WhiteSpace]";
    gScreenSaver.GenericIdentityToken = "7";
    gScreenSaver.OptionDestinationFolder = 1;
    gScreenSaver.DestinationFolderPath = "/photos/out/";
    gScreenSaver.Overwrite = 0;
    frmScreensaver dialog;
    dialog.bSaveType = 1;
    dialog.show();
    EXPECT_TRUE(dialog.OptName[1]->isChecked());
    EXPECT_TRUE(dialog.cboRenamePrefix->isEnabled());
    EXPECT_FALSE(dialog.txtRenameGeneric->isEnabled());
    EXPECT_EQ(dialog.cboRenamePrefix->currentText(), "[Date Today]");
    EXPECT_EQ(dialog.cboRenamePrefix->count(), 25);
    EXPECT_EQ(dialog.cboSeparator2->currentText(), "[WhiteSpace]");
    EXPECT_EQ(dialog.cboSeparator1->count(), 10);
    EXPECT_EQ(dialog.cboRenameGeneric->currentText(), "7");
    EXPECT_TRUE(dialog.txtDestinationFolder->isEnabled());
    EXPECT_EQ(dialog.txtDestinationFolder->text(), "/photos/out/");
    EXPECT_FALSE(dialog.chkOverwrite->isChecked());

    // Characters that cannot stand in a file name are dropped while typing; the counter box below
    // likewise keeps the 9 of x9.
    test::typeInto(dialog.cboRenamePrefix->lineEdit(), "a/b:c*d");
    EXPECT_EQ(dialog.cboRenamePrefix->currentText(), "abcd");
    dialog.OptName[2]->click();
    EXPECT_FALSE(dialog.cboRenamePrefix->isEnabled());
    test::typeInto(dialog.cboRenameGeneric->lineEdit(), "x9");
    EXPECT_EQ(dialog.cboRenameGeneric->currentText(), "9");
    dialog.optDestinationFolder[0]->click();
    EXPECT_FALSE(dialog.cmdBrowseFolder->isEnabled());
    dialog.cmdCancel->click();
    EXPECT_EQ(gScreenSaver.OptionNaming, 2);
    EXPECT_EQ(gScreenSaver.OptionDestinationFolder, 0);
    EXPECT_EQ(gScreenSaver.Prefix, "[Date Today]");
    EXPECT_EQ(gScreenSaver.GenericIdentityToken, "7");
}

// Mode 0 packs the main box's picture and mode 2 packs the whole basket into one file, so the same
// two rows give one picture and then two.
TEST_F(GeneratorDialogs, ScreensaverSingleAndMultiModesNeitherShowNorStoreThePanels) {
    ibMain_.setTag(addPhoto("one.jpg", "one"));
    addPhoto("two.jpg", "two");
    installTemplate("screensavers", "Sliding.vxplugin");
    // This text would fail the batch mode's number check. No prompt and an unchanged record show
    // that these modes neither check nor store it.
    gScreenSaver.GenericIdentityToken = "not checked here";
    const struct {
        std::int32_t mode;
        const char* title;
        int pictures;
    } cases[] = {{0, "Save as single-image screensaver", 1}, {2, "Save as screensaver", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frmScreensaver dialog;
        // The mode is set between construction and show(), so it is known by the time the panels
        // are shown or hidden.
        dialog.bSaveType = c.mode;
        dialog.show();
        EXPECT_FALSE(dialog.fNaming->isVisible());
        EXPECT_FALSE(dialog.fDestination->isVisible());
        EXPECT_LT(dialog.height(), 500);
        answerSaveDialogs({"saver"});
        dialog.cmdGenerate->click();
        EXPECT_EQ(saveTitle_, c.title);
        EXPECT_TRUE(saveFilters_.value(0).startsWith("Screensaver file (*.scr)"));
        EXPECT_EQ(packPictures(out_.file("saver.scr")).size(), c.pictures);
        EXPECT_TRUE(prompts_.isEmpty());
        EXPECT_EQ(gScreenSaver.GenericIdentityToken, "not checked here");
        QFile::remove(out_.file("saver.scr"));
    }
    frmScreensaver batch;
    batch.bSaveType = 1;
    batch.show();
    EXPECT_TRUE(batch.fNaming->isVisible());
}

// The download pages are on the maker's web site: a build that names none hides their links.
TEST_F(GeneratorDialogs, LinksOpenTheTemplateFolderAndTheDownloadPage) {
    // The catcher has to exist before the first click, or the desktop would really open the
    // folder.
    UrlCatcher catcher;
    frmGreetings greetings;
    greetings.show();
    click(greetings.Label3);
    click(greetings.lblQuenlab);
    frmScreensaver savers;
    savers.show();
    click(savers.lblQuenlab);
    const bool site = *app::kWebSite != '\0';
    EXPECT_EQ(greetings.lblQuenlab->isVisible(), site);
    EXPECT_EQ(savers.lblQuenlab->isVisible(), site);
    // The three clicks open the folder, the greetings page and the screensavers page in that
    // order. Without a site, the two hidden labels receive their clicks but just the folder is
    // opened.
    ASSERT_EQ(catcher.opened.size(), site ? 3 : 1);
    EXPECT_EQ(QDir::cleanPath(catcher.opened[0].toLocalFile()), program_.path() + "/plugins/greetings");
    if (site) {
        EXPECT_EQ(catcher.opened[1].scheme(), "https");
        EXPECT_TRUE(catcher.opened[1].path().endsWith("/greetings/"));
        EXPECT_TRUE(catcher.opened[2].path().endsWith("/screensavers/"));
    }
}

}  // namespace
}  // namespace pixmoor

#include "GeneratorDialogsTest.moc"

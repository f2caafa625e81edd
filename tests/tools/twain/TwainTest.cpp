// Scanning with the scanner library's "test" backend, whose feeder holds ten pages: single
// files, one multi-page TIFF or PDF per acquisition, the basket, kept files, the typed name,
// an unwritable folder, a cancelled source selection, the settings, the device's settings
// dialog, and the messages of a missing, busy or failing device. The library reads its
// configuration once per process, so each test runs in a process of its own (as ctest runs
// them).
#include "core/settings/SettingsRecords.h"
#include "platform/app/TempFolder.h"
#include "platform/scan/ScanDevice.h"
#include "platform/scan/ScanSession.h"
#include "platform/scan/ScanSettingsDialog.h"
#include "platform/scan/ScanSourceDialog.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/platform/scan/SaneTestConfig.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/ToolImageBox.h"
#include "tools/frmTwain.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDoubleSpinBox>
#include <QTest>

using namespace pixmoor;

namespace {

// The page count that the expected file lists, basket rows, TIFF directories and PDF pages are
// checked against; it must match what the test backend's feeder delivers.
constexpr int kFeederPages = 10;

using SettingsAction = std::function<void(scan::ScanSettingsDialog&)>;

// The device's settings dialog answered with "Scan" as it stands.
void pressScan(scan::ScanSettingsDialog& dialog) {
    dialog.scanButton()->click();
}

// Drives the scan dialog from Form_Load to the end of an acquisition without a user. Each test
// changes gTwain or the form's controls, calls acquire(), and then reads the results from the
// scratch folder, from main_ (prompts, reports, basket) and from gTwain, where the dialog stores
// its choices.
class TwainTest : public ::testing::Test {
protected:
    // gTwain is global, so every test starts by overwriting what it held: saving to disk as single
    // pages, generic name "Scan", overwriting on, into the scratch folder. folder_ is a member and
    // therefore already built when this body runs.
    TwainTest() { gTwain = {1, 0, QStringLiteral("Scan"), 1, 0, 1, folder_.path()}; }
    // Opens the dialog, lets it be set up, picks the device of row `deviceRow_` and acquires;
    // `settings` answers the device's settings dialog (none is expected without it).
    void acquire(const std::function<void(frmTwain&)>& setUp, bool pickDevice = true,
                 const SettingsAction& settings = pressScan) {
        // The form lives only for this call, so a second acquire() in the same test starts from
        // what the first one stored in gTwain, not from leftover controls.
        frmTwain form;
        form.Form_Load();
        setUp(form);
        // Both dialog handlers have to be armed before cmdAcquire_Click(), because that call does
        // not return until the modal dialogs have been answered.
        test::whenModal<scan::ScanSourceDialog>([this, pickDevice](scan::ScanSourceDialog& dialog) {
            dialog.list()->setCurrentRow(deviceRow_);
            if (pickDevice)
                dialog.accept();
            else
                dialog.reject();
        });
        // With the source selection cancelled, or with a null `settings`, no handler waits for a
        // settings dialog, since none is expected to open.
        if (pickDevice && settings)
            test::whenModal<scan::ScanSettingsDialog>(settings);
        form.cmdAcquire_Click();
        // Copied out because the label is destroyed with the form at the end of this function.
        lastSize_ = form.lblSize->text();
    }
    // Chooses saving to disk, then single files (`fileOption` 0) or one multi-page file (1), and
    // the format in the list that belongs to that option. The format must match an entry's text
    // exactly: findText() gives -1 for an unknown one, which would clear the selection.
    static void toDisk(frmTwain& form, int fileOption, const QString& format) {
        form.optAcquire[1]->click();
        form.optFile[std::size_t(fileOption)]->click();
        QComboBox* list = fileOption == 0 ? form.cboSinglepage : form.cboMultipage;
        list->setCurrentIndex(list->findText(format));
    }
    // Hidden files are listed too, so a name that begins with a dot, such as "..up1.bmp", is seen,
    // and a test that expects an empty folder also notices hidden leftovers.
    QStringList files() const {
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Tests that need another configuration put theirs before anything starts the library.
    std::unique_ptr<test::SaneTestConfig> config_ = std::make_unique<test::SaneTestConfig>();
    // Zero-based row in the source dialog's list; a test changes it to scan from another device.
    int deviceRow_ = 0;
    test::SideToolWindow main_;
    test::ScratchDir folder_;
    QString lastSize_;
};

// The directories of a TIFF file as tiffinfo lists them, and their compression schemes.
QStringList tiffCompressions(const QString& path) {
    QByteArray out;
    EXPECT_EQ(test::runProgram("tiffinfo", {path}, &out), 0);
    QStringList schemes;
    const QRegularExpression scheme(QStringLiteral("Compression Scheme: ([^\\n]+)"));
    // tiffinfo prints one such line per directory, so the length of the result doubles as the page
    // count.
    for (const auto& match : scheme.globalMatch(QString::fromUtf8(out)))
        schemes << match.captured(1).trimmed();
    return schemes;
}

int pdfPages(const QString& path) {
    QByteArray out;
    EXPECT_EQ(test::runProgram("pdfinfo", {path}, &out), 0);
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(out));
    // -1 can't be mistaken for a page count, so output without a "Pages:" line fails the
    // comparison in the test.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(TwainTest, SinglePageFilesCarryThePageNumber) {
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); });
    QStringList expected;
    for (int page = 1; page <= kFeederPages; ++page)
        expected << QStringLiteral("Scan%1.jpg").arg(page);
    // The folder is listed by name, not by page number: Scan1.jpg, Scan10.jpg, Scan2.jpg and so
    // on. The expected names were built in page order and need the same sorting.
    expected.sort();
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(QImage(folder_.file("Scan3.jpg")).size(), QSize(39, 19));
    EXPECT_EQ(lastSize_, QStringLiteral("39 X 19"));
    EXPECT_TRUE(main_.prompts.isEmpty());
    // The run stored the dialog's choices.
    EXPECT_EQ(gTwain.OptionAcquireType, 1);
    // 0 stands for one file per page, and 1 in the next check is the list row of JPG, as toDisk()
    // chose them.
    EXPECT_EQ(gTwain.OptionSaveType, 0);
    EXPECT_EQ(gTwain.singleIndex, 1);
}

TEST_F(TwainTest, AMultiPageTiffOfLineartPagesIsInGroupFourAndIsMadeAgainEachTime) {
    // The second run finds the first run's file in place. If pages were appended to it, tiffinfo
    // would list 20 schemes instead of 10.
    for (int run = 0; run < 2; ++run) {
        acquire([](frmTwain& form) {
            toDisk(form, 1, "TIF");
            form.txtFileName->setText(QStringLiteral("Book"));
            // The device the selection keeps, scanning black and white.
            form.ImageBox1->call(&imagebox::ImageBox::Set_CurrentTwainDevice, 0);
            form.ImageBox1->call(&imagebox::ImageBox::Set_TwainPixelType, imagebox::ptBW);
        });
        EXPECT_EQ(files(), QStringList{"Book.tif"});
        EXPECT_EQ(tiffCompressions(folder_.file("Book.tif")),
                  QStringList(kFeederPages, QStringLiteral("CCITT Group 4")))
            << run;
    }
    EXPECT_TRUE(main_.prompts.isEmpty());
}

TEST_F(TwainTest, AMultiPagePdfHoldsEveryPageAndIsMadeAgainEachTime) {
    // Two runs again: a PDF that was continued rather than replaced would report 20 pages after
    // the second.
    for (int run = 0; run < 2; ++run) {
        acquire([](frmTwain& form) { toDisk(form, 1, "PDF"); });
        EXPECT_EQ(files(), QStringList{"Scan.pdf"});
        EXPECT_EQ(pdfPages(folder_.file("Scan.pdf")), kFeederPages) << run;
    }
}

TEST_F(TwainTest, TheBasketGetsARowPerPageAndThePreviewTheLast) {
    acquire([](frmTwain& form) { form.optAcquire[0]->click(); });
    ASSERT_EQ(main_.lvPages.listItems().Count(), kFeederPages);
    QSet<QString> names;
    // List items count from 1, and the name of each page's temporary file starts with its row, for
    // instance "3_" for the third page.
    for (int row = 1; row <= kFeederPages; ++row) {
        const QString page = main_.lvPages.listItems().Item(row)->Tag();
        EXPECT_TRUE(app::TempFolder::contains(page)) << page.toStdString();
        EXPECT_TRUE(QFileInfo(page).fileName().startsWith(QStringLiteral("%1_").arg(row)));
        // Each row must have a file of its own with exactly one page in it; value(0) gives a null
        // image, not a crash, if the file could not be read.
        const QList<QImage> pages = test::readTiffPages(page);
        EXPECT_EQ(pages.size(), 1);
        EXPECT_EQ(pages.value(0).size(), QSize(39, 19));
        names << page;
    }
    // The set drops duplicates, so ten names prove that no two rows share a file.
    EXPECT_EQ(names.size(), kFeederPages);
    const QString last = main_.lvPages.listItems().Item(kFeederPages)->Tag();
    EXPECT_EQ(main_.ibMain.Tag(), last);
    EXPECT_EQ(main_.PicTiff.Tag(), last);
    EXPECT_EQ(main_.ibMain.ImageWidth(), 39);
    EXPECT_EQ(main_.lvIPTC.Tag(), last);
    EXPECT_EQ(main_.lvIPTC.listItems().Count(), test::kIptcListRows)
        << "listed once, for the last page";
    EXPECT_EQ(main_.resizes, kFeederPages);
    // Pages meant for the basket go to the temporary folder only; the chosen scan folder stays
    // empty.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TwainTest, WithoutOverwriteAnExistingFileIsKeptAndItsPageOrAcquisitionSkipped) {
    gTwain.Overwrite = 0;
    // Plain text instead of a picture makes any rewriting of the file visible when it is read
    // back.
    test::writeAll(folder_.file("Scan2.jpg"), "kept");
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); });
    EXPECT_EQ(test::readAll(folder_.file("Scan2.jpg")), QByteArray("kept"));
    // Nine new pages plus the kept Scan2.jpg make ten. A page 2 saved under another name would
    // make eleven.
    EXPECT_EQ(files().size(), kFeederPages);
    ASSERT_EQ(main_.prompts.size(), 1);
    EXPECT_TRUE(main_.prompts[0].contains(folder_.file("Scan2.jpg")));

    test::writeAll(folder_.file("Scan.tif"), "kept too");
    acquire([](frmTwain& form) { toDisk(form, 1, "TIF"); });
    EXPECT_EQ(test::readAll(folder_.file("Scan.tif")), QByteArray("kept too"));
    // The prompts add up over the test: one from the skipped page above, one from this
    // acquisition.
    EXPECT_EQ(main_.prompts.size(), 2) << "one message for the whole acquisition";

    // Ticked, the file is replaced.
    acquire([](frmTwain& form) {
        toDisk(form, 1, "TIF");
        form.chkOverwrite->setChecked(true);
    });
    EXPECT_EQ(tiffCompressions(folder_.file("Scan.tif")).size(), kFeederPages);
}

TEST_F(TwainTest, ATypedNameStaysOneFileNameInTheChosenFolder) {
    acquire([](frmTwain& form) {
        toDisk(form, 0, "BMP");
        form.txtFileName->setText(QStringLiteral("../up"));
    });
    // The slash is dropped and the dots stay, so "../up" becomes "..up" and page 1 is saved as
    // "..up1.bmp".
    EXPECT_TRUE(files().contains(QStringLiteral("..up1.bmp")));
    // Used as a path, the typed name would have put page 1 here, in the parent of the scan folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder_.path()).dir().filePath("up1.bmp")));
}

TEST_F(TwainTest, AnUnwritableFolderGivesThePermissionMessageForEachPage) {
    test::writeAll(folder_.file("plain"), "a file");
    // The parent of this path is an ordinary file, so the folder can't be created whatever rights
    // the test runs with. Removing write permission instead would not stop a run as root.
    gTwain.folderPath = folder_.file("plain") + "/scans";
    acquire([](frmTwain& form) { toDisk(form, 0, "TIF"); });
    // One prompt per page shows that a failed save does not end the acquisition: the remaining
    // pages are still fetched and tried.
    EXPECT_EQ(main_.prompts.size(), kFeederPages);
    for (const QString& prompt : main_.prompts)
        EXPECT_TRUE(prompt.startsWith("You don't seem to have adequate permission"));
    EXPECT_EQ(lastSize_, QString()) << "no page got as far as its size";
    EXPECT_TRUE(main_.reports.isEmpty());
}

TEST_F(TwainTest, ACancelledSourceSelectionScansNothingButStoresTheSettings) {
    acquire(
        [](frmTwain& form) {
            toDisk(form, 1, "PDF");
            form.txtFileName->setText(QStringLiteral("Later"));
        },
        false, nullptr);
    // The choices below are stored even though no device was picked, so storing them does not
    // depend on a scan taking place.
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(gTwain.GenericName, QStringLiteral("Later"));
    EXPECT_EQ(gTwain.OptionSaveType, 1);
    EXPECT_EQ(gTwain.MultipageIndex, 1);
}

TEST_F(TwainTest, OpeningShowsTheStoredChoices) {
    // Values that differ from the fixture's, so that a control left at its usual state is noticed.
    // Stored row 5 must show as GIF, stored row 1 as PDF, and the folder must gain a closing
    // slash.
    gTwain = {1, 1, QStringLiteral("Doc"), 5, 1, 0, QStringLiteral("/tmp/scans")};
    frmTwain form;
    form.Form_Load();
    EXPECT_TRUE(form.optAcquire[1]->isChecked());
    EXPECT_FALSE(form.picSave->isHidden());
    EXPECT_TRUE(form.optFile[1]->isChecked());
    // Both format lists are filled from the stored rows, but only the one for the chosen file
    // option is visible.
    EXPECT_FALSE(form.cboMultipage->isHidden());
    EXPECT_TRUE(form.cboSinglepage->isHidden());
    EXPECT_EQ(form.cboSinglepage->currentText(), QStringLiteral("GIF"));
    EXPECT_EQ(form.cboMultipage->currentText(), QStringLiteral("PDF"));
    EXPECT_FALSE(form.chkOverwrite->isChecked());
    EXPECT_EQ(form.txtFileName->text(), QStringLiteral("Doc"));
    EXPECT_EQ(form.txtFolder->text(), QStringLiteral("/tmp/scans/"));
    form.optAcquire[0]->click();
    EXPECT_TRUE(form.picSave->isHidden());

    // The Fit menu: a ticked entry does nothing; the other switches the zoom.
    form.mnuFit_Click(0);
    EXPECT_TRUE(form.mnuFit[0]->isChecked());
    form.mnuFit_Click(1);
    EXPECT_FALSE(form.mnuFit[0]->isChecked());
    EXPECT_TRUE(form.mnuFit[1]->isChecked());
    EXPECT_EQ(form.cmdfit->text().trimmed(), QStringLiteral("Actual Size"));

    // Leaving without a scan stores the choices as well: the basket option clicked above, and the
    // folder in the form shown, with its slash.
    form.cmdExit_Click();
    EXPECT_EQ(gTwain.OptionAcquireType, 0);
    EXPECT_EQ(gTwain.folderPath, QStringLiteral("/tmp/scans/"));
}

// "Use the device's interface": the settings dialog of the device decides the scan, and what
// was set is shown again the next time, for that device only; its Cancel scans nothing and
// remembers nothing.
TEST_F(TwainTest, TheDevicesSettingsDialogSetsTheScanAndIsRememberedPerDevice) {
    // Checks the values the device starts with, then changes two of them. The later steps of this
    // test depend on Flatbed and 100 having been remembered from here.
    const auto setScan = [](scan::ScanSettingsDialog& dialog) {
        EXPECT_EQ(dialog.sections().mid(0, 2), (QStringList{"Scan", "Scan area"}));
        auto* source = qobject_cast<QComboBox*>(dialog.field("source"));
        auto* resolution = qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"));
        ASSERT_TRUE(source && resolution);
        EXPECT_EQ(source->currentText(), "Automatic Document Feeder");  // UseADF
        EXPECT_EQ(resolution->value(), 50);
        source->setCurrentText("Flatbed");
        resolution->setValue(100);
        dialog.scanButton()->click();
    };
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); }, true, setScan);
    // The flatbed gives one page, at twice the resolution.
    EXPECT_EQ(files(), QStringList{"Scan1.jpg"});
    // Doubling the resolution doubles the width from 39 to 78. The height goes from 19 to 39, not
    // 38, which fits a length of at least 19.5 pixels cut to whole ones: 19.6 gives 19, and twice
    // that, 39.2, gives 39.
    EXPECT_EQ(QImage(folder_.file("Scan1.jpg")).size(), QSize(78, 39));

    // Shown again for this device; cancelled, nothing is scanned and nothing remembered.
    const auto cancel = [](scan::ScanSettingsDialog& dialog) {
        auto* source = qobject_cast<QComboBox*>(dialog.field("source"));
        auto* resolution = qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"));
        ASSERT_TRUE(source && resolution);
        EXPECT_EQ(source->currentText(), "Flatbed");
        EXPECT_EQ(resolution->value(), 100);
        // A changed value that must be lost with the Cancel; the next acquisition checks that 100
        // is shown, not 300.
        resolution->setValue(300);
        dialog.reject();
    };
    acquire([](frmTwain& form) { toDisk(form, 0, "TIF"); }, true, cancel);
    EXPECT_EQ(files(), QStringList{"Scan1.jpg"});
    EXPECT_TRUE(main_.prompts.isEmpty());
    acquire([](frmTwain& form) { toDisk(form, 0, "TIF"); }, true,
            [](scan::ScanSettingsDialog& dialog) {
                EXPECT_EQ(qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"))->value(), 100);
                dialog.reject();
            });

    // The other device keeps its own settings.
    deviceRow_ = 1;
    acquire([](frmTwain& form) { toDisk(form, 0, "TIF"); }, true,
            [](scan::ScanSettingsDialog& dialog) {
                EXPECT_EQ(qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"))->value(), 50);
                dialog.reject();
            });
    EXPECT_EQ(files(), QStringList{"Scan1.jpg"});
}

TEST_F(TwainTest, WithoutAScannerTheUserIsToldSo) {
    // The old configuration is destroyed before the new one is built. Assigning alone would build
    // the new one first and run the old one's destructor after it. The same order is kept in the
    // other tests that change the configuration.
    config_.reset();
    config_ = std::make_unique<test::SaneTestConfig>(QByteArray(), false);
    // The form is driven directly, not through acquire(), because without a device no source
    // dialog is expected that a handler could answer.
    frmTwain form;
    form.Form_Load();
    form.cmdAcquire_Click();
    ASSERT_EQ(main_.prompts.size(), 1);
    EXPECT_TRUE(main_.prompts[0].startsWith("No scanner was found")) << main_.prompts[0].toStdString();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(main_.reports.isEmpty());
}

TEST_F(TwainTest, ADeviceInUseElsewhereIsNamedBusy) {
    // Opens the first device from the test itself and keeps it open until the end. `holder` is
    // declared after `session`, so the device is released before the session ends.
    const auto session = scan::ScanSession::open();
    ASSERT_TRUE(session);
    const auto devices = session->devices();
    ASSERT_FALSE(devices.empty());
    QString error;
    const auto holder = scan::ScanDevice::open(devices[0].name, &error);
    ASSERT_TRUE(holder) << error.toStdString();
    // No settings handler is armed: opening the device has to fail before its settings could be
    // shown.
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); }, true, nullptr);
    ASSERT_EQ(main_.prompts.size(), 1);
    EXPECT_TRUE(main_.prompts[0].startsWith("The scanner \""));
    EXPECT_TRUE(main_.prompts[0].contains("the device is busy")) << main_.prompts[0].toStdString();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TwainTest, AScanThatFailsNamesTheCause) {
    config_.reset();
    // Makes the backend answer reads with the jammed status, so the device opens and its settings
    // dialog is still answered before the scan fails.
    config_ = std::make_unique<test::SaneTestConfig>("read-status-code \"SANE_STATUS_JAMMED\"\n");
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); });
    ASSERT_EQ(main_.prompts.size(), 1);
    // Exactly one prompt, though the feeder holds ten pages: this failure ends the whole
    // acquisition, unlike a file that can't be saved.
    EXPECT_EQ(main_.prompts[0], "Scanning stopped: the document feeder is jammed.");
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(main_.reports.isEmpty());
}

// Cancel while a page is being read: the scan stops, no part of the page is kept, and no
// message follows.
TEST_F(TwainTest, CancelDuringTheScanStopsItAndKeepsNothing) {
    config_.reset();
    // Small, delayed reads stretch the page out, so that the progress dialog is still open when
    // the timer below looks for it.
    config_ = std::make_unique<test::SaneTestConfig>(
        "read-limit true\nread-limit-size 16\nread-delay true\nread-delay-duration 5000\n");
    bool cancelled = false;
    // acquire() blocks until the scan is over, so Cancel has to be pressed from a timer that fires
    // while events are processed during the scan.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress && progress->isVisible() && !cancelled) {
                // Set before the click, because the click may process events and let the timer
                // fire again; the button is pressed once only.
                cancelled = true;
                progress->findChild<QPushButton*>()->click();
            }
    });
    poll.start();
    acquire([](frmTwain& form) { toDisk(form, 0, "JPG"); });
    poll.stop();
    // Without this check the test could pass without the progress dialog ever having been found.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(main_.prompts.isEmpty());
    EXPECT_TRUE(main_.reports.isEmpty());
}

}  // namespace

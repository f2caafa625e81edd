// The batch start, the multi-page outputs of the basket and of the preview, and the outputs of
// the previewed file that change other files: JPEG comment and the EXIF copy.
#include "batch/dialogs/frmSaveSinglePage.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/frmStatus.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmJPEGComment.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/OutputFixtures.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <tiffio.h>

namespace pixmoor::test {
namespace {

using output::addToBasket;
using output::answerFileDialog;

// The width of each page of a TIFF.
QList<int> tiffWidths(const QString& path) {
    // A file that cannot be opened gives an empty list. TIFFOpen already stands on the first page,
    // so the width is read before the loop moves on.
    QList<int> widths;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return widths;
    do {
        // Reset for each page, so that a page without the tag shows 0 and not the width of the
        // page before it.
        std::uint32_t width = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        widths << int(width);
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return widths;
}

// A program's answer to a question, as the user gives it.
class Answer {
public:
    // The list is held by reference and must outlive this object; the tests declare it first, so
    // it is destroyed last.
    explicit Answer(int answer, QStringList& prompts)
        : handler_([answer, &prompts](const vb::MsgBoxRequest& r) {
              prompts << r.prompt;
              return answer;
          }) {}

private:
    vb::ScopedMsgBoxHandler handler_;
};

// Gives each test a loaded, visible main window. The tests tell pages apart by width alone, which
// is why the photos and TIFF pages they make differ in size.
class OutputTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        // Runs the event loop for a moment, so that the events of showing the window are handled
        // before the test body starts.
        QTest::qWait(100);
    }
    void TearDown() override {
        // The window goes first, while the base fixture's settings and folders are still in place.
        close(window_);
        MainWindowTest::TearDown();
    }

    // Three photos of distinct widths in the basket.
    void fillBasket() {
        // The widths are 40, 48 and 56 for k = 0, 1 and 2, so the order of the pages in an output
        // can be read from them.
        for (int k = 0; k < 3; ++k)
            addToBasket(*window_, preview::writeJpeg(dir_.file(QStringLiteral("p%1.jpg").arg(k)), 40 + 8 * k, 30, 90, k));
    }
    // Shows the file in the preview, as the basket's preview road does.
    void preview(const QString& path) {
        // A file already in the basket keeps its row. A newly shown one stays there afterwards and
        // so counts as a page in later basket outputs.
        if (!window_->lvPages->listItems().find(path))
            addToBasket(*window_, path);
        window_->subPreviewItem(window_->lvPages->listItems().find(path));
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(window_->ibMain->ImageLoaded());
    }
    // Runs the batch start, leaving its dialog with Save (true) or Exit.
    void startBatch(bool save) {
        // Arranged before the start, which blocks until the dialog has been left.
        whenModal<frmSaveSinglePage>([save](frmSaveSinglePage& dialog) {
            (save ? dialog.cmdStarConversion : dialog.cmdCancel)->click();
        });
        window_->subSaveAsSinglePage();
    }

    std::unique_ptr<frmMain> window_;
};

// Replaces the batch driver with a counting lambda and goes through four starts: left by Exit,
// refused at the overwrite question, run to the end, and ended by an exception. After each one the
// save flag must be false again and the status form unloaded.
TEST_F(OutputTest, BatchStartRunsTheDriverOnlyAfterSaveAndAlwaysEndsCleanly) {
    fillBasket();
    int runs = 0;
    bool throws = false;
    window_->fncBatchDriver = [&](ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                                  ui::ProgressBar& progress, ui::PictureBox& picture) {
        // Counted before the possible throw, so the failing run raises the count as well.
        ++runs;
        EXPECT_EQ(&pages, window_->lvPages);
        EXPECT_EQ(&tasks, window_->lvEditBatch);
        EXPECT_EQ(&box, window_->ibTemp.get());
        EXPECT_EQ(&picture, window_->PicTiff);
        // The status form and the save flag can be checked only in here, because both are gone
        // again once the start returns.
        EXPECT_TRUE(frmStatus::isLoaded() && frmStatus::instance().isVisible());
        EXPECT_EQ(&progress, frmStatus::instance().pbQueue);
        EXPECT_TRUE(gSaveSingle.save);
        if (throws)
            throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("broken"));
        return true;
    };
    startBatch(false);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(gSaveSingle.save);
    EXPECT_FALSE(frmStatus::isLoaded());

    // The first-run settings keep each name in its own folder and overwrite: the sources of a
    // JPEG basket would be replaced, so the start asks first, naming how many.
    {
        QStringList prompts;
        Answer no(vb::vbNo, prompts);
        startBatch(true);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].startsWith(QLatin1String("3 of the 3 image(s)"))) << prompts[0].toStdString();
        EXPECT_EQ(runs, 0);
        EXPECT_FALSE(gSaveSingle.save);
    }
    // With overwriting off the driver is expected to run without an Answer in place.
    gSaveSingle.Overwrite = 0;
    startBatch(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gSaveSingle.save);
    EXPECT_FALSE(frmStatus::isLoaded());

    throws = true;
    startBatch(true);
    EXPECT_EQ(runs, 2);
    // The exception must not escape the start: it becomes a single report under this name,
    // followed by the same clean-up as a normal run.
    EXPECT_EQ(reports_, QStringList{QStringLiteral("FrmMain.subSaveAsSinglePage")});
    EXPECT_FALSE(gSaveSingle.save);
    EXPECT_FALSE(frmStatus::isLoaded());
}

// Saves the same basket under three names. The upper-case extensions show that the type is
// recognised regardless of case, and the TIFF widths show that the pages keep the basket's order.
TEST_F(OutputTest, MultiPageFilesTakeTheirTypeFromTheName) {
    fillBasket();
    answerFileDialog(dir_.file("out.TIF"));
    window_->subSaveAsMultiPage();
    EXPECT_EQ(output::tiffDirectories(dir_.file("out.TIF")), 3);
    EXPECT_EQ(tiffWidths(dir_.file("out.TIF")), (QList<int>{40, 48, 56}));

    answerFileDialog(dir_.file("out.PDF"));
    window_->subSaveAsMultiPage();
    EXPECT_EQ(output::pdfPages(dir_.file("out.PDF")), 3);

    // Neither TIFF nor PDF: a PDF, named so.
    answerFileDialog(dir_.file("out.jpg"));
    // Passed as a variable so that its value can be checked again after the call.
    std::int32_t filter = 2;
    EXPECT_TRUE(window_->fncSaveToFileDialog(filter));
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(output::pdfPages(dir_.file("out.jpg.pdf")), 3);
    EXPECT_FALSE(QFileInfo::exists(dir_.file("out.jpg")));
    EXPECT_FALSE(frmStatus::isLoaded());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

// Output mode 0 changes the chosen file and 1 writes a copy; append mode 0 puts the page first and
// 1 puts it last. The 64 pixel wide preview therefore turns {40, 20} into {64, 40, 20}, and then
// into {64, 40, 20, 64}. The steps build on each other's files, so their order matters.
TEST_F(OutputTest, ThePreviewIsAppendedFirstOrLastIntoTheFileOrAFreeCopy) {
    preview(preview::writeJpeg(dir_.file("shown.jpg"), 64, 48));
    const QString document = preview::writeTiffPages(dir_.file("scan.TIF"), {{40, 30}, {20, 10}});
    ASSERT_FALSE(document.isEmpty());

    gSavePreview.bOutputMode = 0;
    gSavePreview.bAppendMode = 0;
    answerFileDialog(document);
    window_->fncAppendPreviewToExistingfile();
    EXPECT_EQ(tiffWidths(document), (QList<int>{64, 40, 20}));
    gSavePreview.bAppendMode = 1;
    answerFileDialog(document);
    window_->fncAppendPreviewToExistingfile();
    EXPECT_EQ(tiffWidths(document), (QList<int>{64, 40, 20, 64}));

    // "New File" while "_new" is taken: a copy under a free name, both files left as they were.
    const QByteArray before = readAll(document);
    writeAll(dir_.file("scan_new.tif"), "taken");
    gSavePreview.bOutputMode = 1;
    answerFileDialog(document);
    window_->fncAppendPreviewToExistingfile();
    EXPECT_EQ(readAll(document), before);
    EXPECT_EQ(readAll(dir_.file("scan_new.tif")), "taken");
    // The pattern needs the underscore, so the document scan.TIF itself is not listed. Once the
    // taken name is removed, just the new copy may remain.
    QStringList copies = QDir(dir_.path()).entryList({QStringLiteral("scan_*.tif")}, QDir::Files);
    copies.removeOne(QStringLiteral("scan_new.tif"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^scan_\\d{1,4}\\.tif$")).match(copies[0]).hasMatch());
    // Append mode is still 1 here, so the copy holds the document's four pages and then the
    // preview.
    EXPECT_EQ(tiffWidths(dir_.file(copies[0])), (QList<int>{64, 40, 20, 64, 64}));

    // A PDF takes the page too; a read-only file is left byte for byte, with a message.
    gSavePreview.bOutputMode = 0;
    // Three rows join the one that preview() added for the shown photo, which makes four pages in
    // the PDF.
    fillBasket();
    answerFileDialog(dir_.file("book.pdf"));
    window_->subSaveAsMultiPage();
    ASSERT_EQ(output::pdfPages(dir_.file("book.pdf")), 4);  // the shown photo and three more
    answerFileDialog(dir_.file("book.pdf"));
    window_->fncAppendPreviewToExistingfile();
    EXPECT_EQ(output::pdfPages(dir_.file("book.pdf")), 5);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();

    QFile::setPermissions(document, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray locked = readAll(document);
    answerFileDialog(document);
    window_->fncAppendPreviewToExistingfile();
    EXPECT_EQ(readAll(document), locked);
    // Comparing the whole list also proves that the refusal is told once.
    EXPECT_EQ(messages_, QStringList{modSaveToAllFormat::kPermissionMessage});
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

// Goes from the attempts that must leave the file alone to the one that changes it. Cancelling
// with a text and adding an empty one are both compared byte for byte with the original.
TEST_F(OutputTest, CommentGoesIntoTheFileAndTheInformationListOnlyWhenAdded) {
    const QString photo = preview::writeJpeg(dir_.file("comment.jpg"), 48, 32);
    preview(photo);
    const QByteArray original = readAll(photo);
    // Reads the comment back with rdjpgcom, so the result does not depend on the program's own
    // reader.
    const auto comment = [&] {
        QByteArray out;
        runProgram(QStringLiteral("rdjpgcom"), {photo}, &out);
        return QString::fromUtf8(out).trimmed();
    };
    // Prepares the answer for one dialog, so it is called anew before each
    // subSaveSingleDocument(18).
    const auto answer = [](const QString& text, bool add) {
        whenModal<frmJPEGComment>([text, add](frmJPEGComment& form) {
            form.txtDescription->setPlainText(text);
            (add ? form.cmdAdd : form.cmdCancel)->click();
        });
    };
    answer(QStringLiteral("Harbour at dawn"), false);
    window_->subSaveSingleDocument(18);
    answer(QString(), true);
    window_->subSaveSingleDocument(18);
    EXPECT_EQ(readAll(photo), original);

    answer(QStringLiteral("Harbour at dawn"), true);
    window_->subSaveSingleDocument(18);
    EXPECT_EQ(comment(), QStringLiteral("Harbour at dawn"));
    // Stops the test before Item(2) is asked for in a list that is too short.
    ASSERT_GE(window_->lvInfo->listItems().Count(), 2);
    EXPECT_EQ(window_->lvInfo->listItems().Item(2)->SubItems(1), QStringLiteral("Harbour at dawn"));
    // The dialog opens on the file's comment.
    QString shown;
    // Left by Cancel, so that looking at the text does not write the file again.
    whenModal<frmJPEGComment>([&](frmJPEGComment& form) {
        shown = form.txtDescription->toPlainText();
        form.cmdCancel->click();
    });
    window_->subSaveSingleDocument(18);
    EXPECT_EQ(shown, QStringLiteral("Harbour at dawn"));
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(reports_.isEmpty());
}

// The artist tag is planted in the source and read back from the target by exiftool, outside the
// program. The second half repeats the copy into a read-only JPEG, which must keep its bytes and
// give one message.
TEST_F(OutputTest, ExifIsCopiedIntoAChosenJpegAndARefusedCopyIsTold) {
    const QString source = preview::writeJpeg(dir_.file("source.jpg"), 48, 32);
    ASSERT_TRUE(preview::exiftool(source, {QStringLiteral("-Artist=Ann Lee")}));
    const QString target = preview::writeJpeg(dir_.file("target.jpg"), 32, 24);
    preview(source);
    answerFileDialog(target);
    window_->subSaveSingleDocument(9);
    QByteArray artist;
    // The -s3 option prints the bare value without a tag name, so trimming the line end is enough
    // for the comparison.
    runProgram(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-Artist"), target}, &artist);
    EXPECT_EQ(artist.trimmed(), "Ann Lee");
    EXPECT_TRUE(messages_.isEmpty());

    const QString locked = preview::writeJpeg(dir_.file("locked.jpg"), 32, 24);
    QFile::setPermissions(locked, QFile::ReadOwner);
    const QByteArray before = readAll(locked);
    answerFileDialog(locked);
    window_->subSaveSingleDocument(9);
    EXPECT_EQ(readAll(locked), before);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QLatin1String("The EXIF data could not be copied"))) << messages_[0].toStdString();
}

}  // namespace
}  // namespace pixmoor::test

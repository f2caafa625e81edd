/*
 * Runs the TIFF to PDF dialog on a scratch folder of good, damaged and unrelated files and checks
 * the list, the status of each row, the PDFs written and the messages. The dialog reads gTIFF2PDF
 * and lists the source folder while it is being constructed, so the fixture or the test sets that
 * record beforehand. Convert then works down the rows in order and writes a status into each one
 * it handles. The finished PDFs are examined with the external program pdfinfo, not with the
 * engine that wrote them.
 */
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/frmConvertMultiPageToPDF.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

// One list row as plain values, so that a whole list can be compared in a single check.
struct Row {
    QString file, target, status;
    friend bool operator==(const Row&, const Row&) = default;
};

// Takes a snapshot in list order: the row's text is the source file, sub-item 1 the PDF name and
// sub-item 2 the status.
QList<Row> rows(const frmConvertMultiPageToPDF& form) {
    QList<Row> out;
    for (const auto& row : form.lv->listItems().items())
        out << Row{row->Text(), row->SubItems(1), row->SubItems(2)};
    return out;
}

// GoogleTest finds this function through the namespace of Row, so the two must stay in the same
// one. Without it a failed comparison would print raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.file.toStdString() << " -> " << row.target.toStdString() << " ["
        << row.status.toStdString() << "]";
}

// Returns an empty text if pdfinfo fails, so a missing or damaged PDF fails the contains checks of
// the caller. simplified() squeezes the column padding and line breaks to single spaces, which is
// why "Pages: 3" can be searched for.
QString pdfInfo(const QString& pdf) {
    QByteArray info;
    return runProgram("pdfinfo", {pdf}, &info) == 0 ? QString::fromUtf8(info).simplified()
                                                    : QString();
}

// A source folder with a three-page TIFF, a damaged TIFF and a single-page one, and an output
// folder.
struct PdfFolders : ToolFixture {
    QString source = dir.file("scans"), output = dir.file("pdf");
    PdfFolders() {
        QDir().mkpath(source);
        QDir().mkpath(output);
        const QList<QImage> pages = {markedImage(40, 30, qRgb(200, 0, 0)),
                                     markedImage(50, 30, qRgb(0, 200, 0)),
                                     markedImage(60, 30, qRgb(0, 0, 200))};
        // The second dot checks that just the last extension is replaced: a.b.tif becomes a.b.pdf.
        EXPECT_TRUE(writeTiffPages(source + "/a.b.tif", pages));
        // The length is given because the data contains zero bytes and would otherwise be cut at
        // the first one.
        writeAll(source + "/broken.tif", QByteArray("II*\0\x08\0\0\0\xFF\xFF", 10));
        EXPECT_TRUE(writeTiffPages(source + "/scan.TIFF", {pages[0]}));
        writeAll(source + "/notes.txt", "not listed");
        gTIFF2PDF = {source, output, 0};
    }
};

}  // namespace

TEST(TiffToPdfForm, ListsTheFolderAndConvertsEachFileWithItsStatus) {
    PdfFolders f;
    frmConvertMultiPageToPDF form;
    EXPECT_EQ(rows(form), (QList<Row>{{"a.b.tif", "a.b.pdf", ""},
                                      {"broken.tif", "broken.pdf", ""},
                                      {"scan.TIFF", "scan.pdf", ""}}));
    EXPECT_TRUE(form.pb->isHidden());
    form.cmdConvert_Click();
    // A file the engine cannot convert is marked, the next one is still converted, and the run
    // ends with one report that names the file and the engine's reason.
    EXPECT_EQ(rows(form), (QList<Row>{{"a.b.tif", "a.b.pdf", "Converted"},
                                      {"broken.tif", "broken.pdf", "Failed"},
                                      {"scan.TIFF", "scan.pdf", "Converted"}}));
    ASSERT_EQ(f.messages.size(), 1) << f.messages.join("|").toStdString();
    // The comparison ends at the bracket, since the text after it is the engine's own.
    EXPECT_TRUE(f.messages[0].startsWith("1 item(s) could not be written:\r\nbroken.tif ("))
        << f.messages[0].toStdString();
    EXPECT_FALSE(f.messages[0].contains("scan.TIFF"));
    const QString info = pdfInfo(f.output + "/a.b.pdf");
    EXPECT_TRUE(info.contains("Pages: 3")) << info.toStdString();
    EXPECT_TRUE(info.contains("Producer: Tarvik Pixmoor")) << info.toStdString();
    EXPECT_TRUE(pdfInfo(f.output + "/scan.pdf").contains("Pages: 1"));
    // The failed file leaves no partial PDF behind.
    EXPECT_FALSE(QFile::exists(f.output + "/broken.pdf"));
    EXPECT_TRUE(form.pb->isHidden());
    EXPECT_TRUE(form.cmdCancel->isHidden());
    EXPECT_TRUE(form.cmdConvert->isEnabled());
}

TEST(TiffToPdfForm, ExistingPdfsAreKeptUnlessOverwriting) {
    PdfFolders f;
    writeAll(f.output + "/a.b.pdf", "older document");
    frmConvertMultiPageToPDF form;
    form.cmdConvert_Click();
    EXPECT_EQ(form.lv->listItems().Item(1)->SubItems(2), "Skip - File Exists");
    EXPECT_EQ(readAll(f.output + "/a.b.pdf"), "older document");

    // The second run uses the same form and list, so the new status has to replace "Skip - File
    // Exists" in the same row.
    form.chkOverwrite->setChecked(true);
    form.cmdConvert_Click();
    EXPECT_EQ(gTIFF2PDF.Overwrite, 1);
    EXPECT_EQ(form.lv->listItems().Item(1)->SubItems(2), "Converted");
    EXPECT_TRUE(pdfInfo(f.output + "/a.b.pdf").contains("Pages: 3"));
}

TEST(TiffToPdfForm, DuringARunOnlyCancelWorksAndTheCloseBoxStopsAsCancelDoes) {
    PdfFolders f;
    frmConvertMultiPageToPDF form;
    // The form must really be shown, as a child widget counts as visible only when its parents
    // are.
    form.show();
    bool convertEnabled = true, exitEnabled = true, cancelShown = false;
    // The conversion runs inside cmdConvert_Click, so this signal is the test's chance to see the
    // buttons during the run.
    QObject::connect(form.pb, &QProgressBar::valueChanged, [&](int value) {
        // Later values must not overwrite what was read at the first file.
        if (value != 1)
            return;
        convertEnabled = form.cmdConvert->isEnabled();
        exitEnabled = form.cmdExit->isEnabled();
        cancelShown = form.cmdCancel->isVisible() && form.cmdCancel->isEnabled();
        // The close is queued, not called from within the signal, so it arrives when the run next
        // lets events through.
        QMetaObject::invokeMethod(
            &form, [&form] { form.close(); }, Qt::QueuedConnection);
    });
    form.cmdConvert_Click();
    EXPECT_FALSE(convertEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_TRUE(cancelShown);
    // The file in hand was finished, the next not started, and the dialog is still open.
    EXPECT_EQ(form.lv->listItems().Item(1)->SubItems(2), "Converted");
    EXPECT_EQ(form.lv->listItems().Item(2)->SubItems(2), "");
    EXPECT_TRUE(form.isVisible());
    // The stop flag is global; left set, it would still be there for the next run.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_TRUE(form.pb->isHidden());
    EXPECT_TRUE(form.cmdConvert->isEnabled());
    // With the run over, Exit does close the dialog, which the close request during the run did
    // not.
    form.cmdExit_Click();
    EXPECT_FALSE(form.isVisible());
}

TEST(TiffToPdfForm, EmptyListsAndMissingFoldersChangeNothing) {
    PdfFolders f;
    // This has to come before the form is made, because the list is filled at that moment.
    gTIFF2PDF.SourceFolder = f.dir.file("gone");
    frmConvertMultiPageToPDF form;
    EXPECT_EQ(form.lv->listItems().Count(), 0);
    form.txtConvertedFolder->setText(f.dir.file("elsewhere"));
    form.cmdConvert_Click();
    EXPECT_EQ(f.messages, QStringList{"There is no files to convert!"});
    // The empty list ends the run before the typed folder is stored, so the record still holds the
    // fixture's output folder.
    EXPECT_EQ(gTIFF2PDF.ConvertedFolder, f.output);  // the settings were not stored
}

/*
 * Builds small TIFF, GIF and icon files in a scratch folder, drives the extraction form through
 * its own click handlers and compares the files, messages and settings that result. The form takes
 * its folder, count and overwrite choice from the global gExtractMultipage when it is made, so the
 * fixture fills that record first. Choosing a file then sets the generic name, the page total and
 * the list of formats, and Extract writes one numbered file per page. Messages and open dialogs
 * are answered and recorded by the fixture, so nothing waits for a user.
 */
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/IconFile.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/frmExtractFrames.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

QStringList formats(const frmExtractFrames& form) {
    QStringList out;
    for (int i = 0; i < form.cboFormat->count(); ++i)
        out << form.cboFormat->itemText(i);
    return out;
}

// Three pages of distinct colours.
const QList<QRgb> kColours = {qRgb(220, 30, 30), qRgb(30, 220, 30), qRgb(30, 30, 220)};

// The paths are built from dir of the base class, which is constructed before these members.
struct PageFolders : ToolFixture {
    QString output = dir.file("out");
    QString scan = dir.file("scan.tif");
    PageFolders() {
        QDir().mkpath(output);
        QList<QImage> pages;
        for (QRgb c : kColours)
            pages << markedImage(48, 32, c);
        // An ASSERT would not compile here, since it returns from the function and a constructor
        // does not allow that; EXPECT still marks the test as failed.
        EXPECT_TRUE(writeTiffPages(scan, pages));
        // The record is global and Extract writes to it, so each test starts from known values. It
        // has to be set before a form is made.
        gExtractMultipage = {output, "[Starting 1]", 0};
    }
    // Chooses `path` in the open dialog of the form.
    void choose(frmExtractFrames& form, const QString& path) {
        // The answer must be in place before the click, because the dialog is asked for and
        // answered within that call.
        openAnswer = path;
        form.cmdBrowseFile_Click();
    }
};

}  // namespace

TEST(PageExtraction, EachPageBecomesANumberedFile) {
    PageFolders f;
    struct Case {
        const char* count;
        QStringList files;
    };
    // The bracketed texts name the first number itself, while a plain number is the last one
    // already used: "10" makes the first file scan11.
    for (const Case& c : {Case{"[Starting 1]", {"scan1.jpg", "scan2.jpg", "scan3.jpg"}},
                          Case{"[Starting 1001]", {"scan1001.jpg", "scan1002.jpg", "scan1003.jpg"}},
                          Case{"10", {"scan11.jpg", "scan12.jpg", "scan13.jpg"}}}) {
        // Emptying the folder keeps the files of the round before out of the comparison.
        QDir(f.output).removeRecursively();
        QDir().mkpath(f.output);
        frmExtractFrames form;
        EXPECT_EQ(form.cboFormat->currentText(), "JPG");
        f.choose(form, f.scan);
        ASSERT_EQ(f.openRequests.last().title, "Open multipage file");
        EXPECT_EQ(f.openRequests.last().flags, 5);
        EXPECT_EQ(form.txtGeneric->text(), "scan");
        EXPECT_EQ(form.txtTotalFrames->text(), "3");
        EXPECT_EQ(formats(form), (QStringList{"BMP", "JPG", "GIF", "TIF", "PNG"}));
        form.cboGenericCount->setEditText(c.count);
        form.cmdExtract_Click();
        EXPECT_EQ(filesIn(f.output), c.files) << c.count;
        // Each file holds its own page.
        for (int p = 0; p < 3; ++p) {
            // JPEG is lossy, so the colour may be off by less than 8. Red and blue are enough to
            // tell the pages apart: about 220 and 30 on the first, 30 and 30 on the second, 30 and
            // 220 on the third.
            const QImage page(f.output + "/" + c.files[p]);
            EXPECT_LT(qAbs(qRed(page.pixel(20, 20)) - qRed(kColours[p])), 8) << c.count << p;
            EXPECT_LT(qAbs(qBlue(page.pixel(20, 20)) - qBlue(kColours[p])), 8) << c.count << p;
        }
        // The setting keeps the text as typed, not the number worked out from it.
        EXPECT_EQ(gExtractMultipage.strCount, c.count);
        EXPECT_TRUE(form.picPB->isHidden());
    }
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("|").toStdString();
}

TEST(PageExtraction, IconsAndGifsAndTheFormatListBuiltAfresh) {
    PageFolders f;
    // An icon holding four images, made of single-image icons of the engine's writer.
    QList<QByteArray> singles;
    for (int side : {16, 24, 32, 48})
        singles << graphicengine::IconFile::encode(markedImage(side, side, qRgb(side * 4, 90, 40)),
                                                   24);
    // The length 4 is given because the literal contains zero bytes, at which a plain C string
    // would end. The header closes with the number of images as two bytes, low byte first.
    QByteArray directory = QByteArray("\0\0\1\0", 4) + char(singles.size()) + '\0', data;
    // Image data starts behind the 6-byte header and one 16-byte entry per image: 6 + 16 * 4 = 70.
    const int start = 6 + 16 * int(singles.size());
    for (const QByteArray& single : singles) {
        // A single-image icon has its entry at byte 6 and its data from byte 22. The entry can be
        // reused as it is except for its last four bytes, the offset of the data, which was right
        // for a file with one image.
        QByteArray entry = single.mid(6, 16);
        const quint32 offset = quint32(start + data.size());
        // The offset is stored low byte first. The first image gets 70, the next one 70 plus the
        // length of the first, and so on.
        for (int b = 0; b < 4; ++b)
            entry[12 + b] = char((offset >> (8 * b)) & 0xFF);
        directory += entry;
        data += single.mid(22);
    }
    // The capital extension checks that the file is recognised as an icon regardless of case; the
    // written files end in ".ico".
    const QString icon = f.dir.file("app.ICO");
    writeAll(icon, directory + data);
    const QString gif = f.dir.file("anim.gif");
    ASSERT_EQ(runProgram("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                    "testsrc=size=32x32:rate=5", "-frames:v", "3", gif}),
              0);

    frmExtractFrames form;
    // At opening the list offers "ICO"; a GIF file rebuilds it without.
    EXPECT_EQ(formats(form), (QStringList{"BMP", "JPG", "GIF", "TIF", "PNG", "ICO"}));
    f.choose(form, gif);
    EXPECT_EQ(form.txtTotalFrames->text(), "3");
    EXPECT_EQ(formats(form), (QStringList{"BMP", "JPG", "GIF", "TIF", "PNG"}));
    form.cboFormat->setCurrentText("PNG");
    form.cmdExtract_Click();
    EXPECT_EQ(filesIn(f.output), (QStringList{"anim1.png", "anim2.png", "anim3.png"}));

    f.choose(form, icon);
    EXPECT_EQ(form.txtTotalFrames->text(), "4");
    EXPECT_EQ(formats(form), (QStringList{"BMP", "JPG", "GIF", "TIF", "PNG", "ICO"}));
    // Choosing a file builds the list afresh, so the PNG picked for the GIF does not carry over.
    EXPECT_EQ(form.cboFormat->currentText(), "JPG");
    form.cboFormat->setCurrentText("ICO");
    form.cmdExtract_Click();
    // The PNG files of the GIF are still in the folder, hence the filter.
    const QStringList written = filesIn(f.output).filter(".ico");
    EXPECT_EQ(written, (QStringList{"app1.ico", "app2.ico", "app3.ico", "app4.ico"}));
    // The images in their order, each its own size.
    for (int i = 0; i < written.size(); ++i)
        EXPECT_EQ(QImage(f.output + "/" + written[i]).width(), QList<int>({16, 24, 32, 48})[i]);
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("|").toStdString();
}

TEST(PageExtraction, MessagesForSinglePagesMissingFilesAndFolders) {
    PageFolders f;
    const QString single = f.dir.file("one.tif");
    ASSERT_TRUE(writeTiffPages(single, {markedImage(10, 10, qRgb(1, 2, 3))}));
    frmExtractFrames form;
    // Neither Extract click finds a file, yet they give different messages: the first comes before
    // any file was tried, the second after the single-page TIFF was refused and the file box
    // stayed empty.
    form.cmdExtract_Click();
    f.choose(form, single);
    EXPECT_EQ(form.txtFile->text(), "");
    form.cmdExtract_Click();
    EXPECT_EQ(f.messages,
              (QStringList{"Please specify a multipage file to extract frames!",
                           "The selected file does not have multiple frames!\r\nPlease try "
                           "again with a diferent file.",
                           "You need to specify a multipage file first!"}));
    EXPECT_TRUE(filesIn(f.output).isEmpty());

    // A file the engine cannot read is reported under the reading procedure.
    f.messages.clear();
    writeAll(f.dir.file("bad.tif"), "II*\0nothing");
    f.choose(form, f.dir.file("bad.tif"));
    ASSERT_EQ(f.messages.size(), 1);
    // Just the start is compared, as the rest of the report is not this form's own wording.
    EXPECT_TRUE(f.messages[0].startsWith("error report: fncLoadMultiPage"))
        << f.messages[0].toStdString();
    EXPECT_EQ(form.txtFile->text(), "");

    f.messages.clear();
    f.choose(form, f.scan);
    form.txtFolder->setText(f.dir.file("gone"));
    form.cmdExtract_Click();
    EXPECT_EQ(f.messages, QStringList{"The folder path is invalid!\r\nPlease select a valid "
                                      "folder path."});
    // A missing folder is reported and not created.
    EXPECT_FALSE(QDir(f.dir.file("gone")).exists());
}

TEST(PageExtraction, ExistingFilesKeptTypedNamesStayInTheFolderAndSettingsReturn) {
    PageFolders f;
    // This name falls in the middle of the run, so the test shows that a file which is kept
    // neither stops the pages after it nor shifts their numbers.
    writeAll(f.output + "/scan2.jpg", "keep me");
    {
        frmExtractFrames form;
        f.choose(form, f.scan);
        form.cmdExtract_Click();
        EXPECT_EQ(readAll(f.output + "/scan2.jpg"), "keep me");
        EXPECT_EQ(filesIn(f.output), (QStringList{"scan1.jpg", "scan2.jpg", "scan3.jpg"}));

        // A pasted name with folder parts stays one file name in the chosen folder.
        form.txtGeneric->setText("../up/x");
        form.chkOverwrite->setChecked(true);
        form.cboGenericCount->setEditText("[Starting 1001]");
        form.cboFormat->setCurrentText("PNG");
        form.cmdExtract_Click();
        // The slashes are dropped and the dots stay, so "../up/x" becomes "..upx", followed by the
        // number 1001.
        EXPECT_TRUE(QFile::exists(f.output + "/..upx1001.png"));
        // The parent folder is where the typed path could have led, so it must hold no PNG.
        EXPECT_TRUE(filesIn(f.dir.path()).filter(".png").isEmpty());
        form.cmdExit_Click();
    }
    // Opening again: folder, count and overwrite as last used, the format "JPG" again.
    frmExtractFrames again;
    EXPECT_EQ(again.txtFolder->text(), f.output);
    EXPECT_EQ(again.cboGenericCount->currentText(), "[Starting 1001]");
    EXPECT_TRUE(again.chkOverwrite->isChecked());
    // The last run used PNG, but the format is not among the settings that return.
    EXPECT_EQ(again.cboFormat->currentText(), "JPG");
}

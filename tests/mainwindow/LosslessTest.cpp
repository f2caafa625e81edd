// Lossless JPEG transforms from the JPEG toolbar and the context menus: the pixels jpegtran
// gives, and what follows them (preview, image as loaded, information list, thumbnails).
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmDummy.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/OutputFixtures.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QTest>

namespace pixmoor::test {
namespace {

// Runs each test against a shown window, with the photos in a folder of their own below the
// temporary directory. Reference images go beside that folder, not into it, so its listing and its
// file count show only what the test and the program put there.
class LosslessTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        QTest::qWait(100);
        folder_ = dir_.file("photos");
        QDir().mkpath(folder_);
    }
    void TearDown() override {
        // The window closes first, while the temporary settings and the message handlers of the
        // base fixture are still in place.
        close(window_);
        MainWindowTest::TearDown();
    }

    QString file(const QString& name) const { return folder_ + "/" + name; }
    // A JPEG whose sides are whole numbers of its 16 x 16 blocks.
    QString photo(const QString& name) { return preview::writeJpeg(file(name), 64, 48, 90, 3); }
    // The preview is started from a row of the page list, so a file without a row is added to the
    // basket first. A file that already has one keeps it, and no second row appears.
    void preview(const QString& path) {
        if (!window_->lvPages->listItems().find(path))
            output::addToBasket(*window_, path);
        window_->subPreviewItem(window_->lvPages->listItems().find(path));
    }
    // Sets the view before the folder change, then calls the timer's handler directly, so the rows
    // can be read as soon as this returns. Photos must be written before the call to be listed.
    void listFolder(std::int32_t view) {
        gFolder.view = view;
        window_->ftvBrowse_FolderChange(folder_);
        window_->timerShowFiles_Timer();
    }
    QString infoImage() const { return window_->lvInfo->listItems().Item(1)->SubItems(1); }

    std::unique_ptr<frmMain> window_;
    QString folder_;
};

TEST_F(LosslessTest, EachToolbarButtonGivesJpegtransPixelsAndThePreviewFollows) {
    const QString original = photo("original.jpg");
    // Entry k is the reference for button k, so the order here is the order of the toolbar.
    // jpegtran turns clockwise: 270 is a quarter turn to the left, 90 one to the right.
    const QStringList jpegtran[] = {{"-rotate", "270"}, {"-rotate", "90"},  {"-rotate", "180"},
                                    {"-flip", "horizontal"}, {"-flip", "vertical"},
                                    {"-transpose"},          {"-transverse"}};
    for (int k = 0; k < 7; ++k) {
        const QString turned = file(QStringLiteral("turn%1.jpg").arg(k));
        const QString reference = dir_.file(QStringLiteral("reference%1.jpg").arg(k));
        // Every button gets a fresh copy, so the turns do not add up and each result can be
        // compared with one jpegtran run on the original.
        ASSERT_TRUE(QFile::copy(original, turned));
        ASSERT_EQ(runProgram(QStringLiteral("jpegtran"),
                             QStringList{"-copy", "all"} + jpegtran[k] + QStringList{"-outfile", reference, original}),
                  0);
        preview(turned);
        window_->cmdJPEGTransform[std::size_t(k)]->click();
        const QImage expected(reference);
        // Compares decoded pixels rather than file bytes, so the two files may differ in how they
        // are encoded.
        EXPECT_EQ(QImage(turned), expected) << "button " << k;
        EXPECT_EQ(window_->ibMain->ImageWidth(), expected.width());
        // The bytes kept as the loaded image have to be those of the turned file. After a quarter
        // turn they decode to 48 x 64, no longer 64 x 48.
        EXPECT_EQ(QImage::fromData(frmMainBaskets().gvarOriginalImage.bytes()).size(), expected.size());
        const QString size = QStringLiteral("%1 x %2").arg(expected.width()).arg(expected.height());
        EXPECT_TRUE(infoImage().contains(size)) << infoImage().toStdString();
        EXPECT_EQ(window_->lvPages->listItems().find(turned)->SubItems(1), size);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

// Two files of the same size tell the targets apart: the turn must reach the rows of the chosen
// file, while the previewed one keeps its image, information and basket text.
TEST_F(LosslessTest, AListFileIsTurnedWithoutThePreviewAndTheFolderListFollowsInThumbnails) {
    const QString shown = photo("shown.jpg");
    const QString other = photo("other.jpg");
    listFolder(0);
    output::addToBasket(*window_, other);
    preview(shown);
    // Read before the turn and compared afterwards, to prove that the row's new text came from the
    // turn and was not there already.
    const QString folderText = window_->lvFolder->listItems().find(other)->SubItems(1);
    const QString basketShown = window_->lvPages->listItems().find(shown)->SubItems(1);
    // The context menus act on the file fixed when they opened.
    window_->strSelectedFileName = other;
    window_->Dummy->click(QStringLiteral("mnuContextJPEGTransform"), 1);
    EXPECT_EQ(QImage(other).size(), QSize(48, 64));
    EXPECT_EQ(window_->ibMain->ImageWidth(), 64);
    EXPECT_TRUE(infoImage().contains(QLatin1String("shown.jpg, 64 x 48"))) << infoImage().toStdString();
    EXPECT_EQ(window_->lvPages->listItems().find(other)->SubItems(1), QStringLiteral("48 x 64"));
    EXPECT_EQ(window_->lvPages->listItems().find(shown)->SubItems(1), basketShown);
    EXPECT_EQ(window_->lvFolder->listItems().find(other)->SubItems(1), QStringLiteral("48 x 64"));
    EXPECT_NE(folderText, QStringLiteral("48 x 64"));
    EXPECT_TRUE(window_->ilPages->listImages().find(other));

    // In the details view the row shows the new size in that view's form.
    listFolder(3);
    EXPECT_EQ(window_->lvFolder->listItems().find(other)->SubItems(1), QStringLiteral("48 X 64 X 24"));
    // A second quarter turn of the same file, this time from the other menu, brings 48 x 64 back
    // to 64 x 48.
    window_->Dummy->click(QStringLiteral("mnuJPEGTransformation"), 1);
    EXPECT_EQ(QImage(other).size(), QSize(64, 48));
    EXPECT_EQ(window_->lvFolder->listItems().find(other)->SubItems(1), QStringLiteral("64 X 48 X 24"));
    EXPECT_EQ(window_->lvPages->listItems().find(other)->SubItems(1), QStringLiteral("64 x 48"));
}

TEST_F(LosslessTest, APartialEdgeIsKeptTrimmedOrLeftAsTheUserAnswers) {
    // 64 x 45: turning by 90 degrees moves the bottom edge, a partial block, to the left.
    struct Case {
        const char* name;
        int answer;
        QStringList jpegtran;  // the reference turn; empty: the file stays as it was
    };
    const Case cases[] = {{"cancel.jpg", vb::vbCancel, {}},
                          {"keep.jpg", vb::vbYes, {"-rotate", "90"}},
                          {"trim.jpg", vb::vbNo, {"-trim", "-rotate", "90"}}};
    // All three files are written with the same arguments and before the folder is listed, so they
    // start with equal pixels and each has a row to check.
    for (const Case& c : cases)
        preview::writeJpeg(file(c.name), 64, 45, 90, 3);
    listFolder(3);
    // jpegtran -trim tells how many rows a trimmed turn loses.
    const QString trimmed = dir_.file("trimmed.jpg");
    ASSERT_EQ(runProgram("jpegtran", {"-trim", "-rotate", "90", "-outfile", trimmed, file("keep.jpg")}), 0);
    // Turned, the old height becomes the width. With 16-row blocks, 45 rows are two whole blocks
    // and 13 rows more, so the trimmed image is 32 wide and 13 rows are lost.
    const int lostRows = 45 - QImage(trimmed).width();
    ASSERT_GT(lostRows, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name);
        const QByteArray before = readAll(path);
        const QString folderText = window_->lvFolder->listItems().find(path)->SubItems(1);
        QList<vb::MsgBoxRequest> asked;
        // Takes the place of the fixture's handler, which would answer OK, and gives this case's
        // answer. It has to be in place before the click, as the question is asked during it.
        vb::ScopedMsgBoxHandler answers([&](const vb::MsgBoxRequest& r) {
            asked << r;
            return c.answer;
        });
        preview(path);
        window_->cmdJPEGTransform[1]->click();

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].buttons, vb::vbYesNoCancel | vb::vbQuestion);
        EXPECT_TRUE(asked[0].prompt.contains(QStringLiteral("\"%1\"").arg(c.name)));
        EXPECT_TRUE(asked[0].prompt.contains(QStringLiteral("cannot move the %1 pixel rows at the bottom.")
                                                 .arg(lostRows)))
            << asked[0].prompt.toStdString();
        // Cancel must leave the very bytes of the file, not just the same picture, and the text of
        // its row.
        if (c.jpegtran.isEmpty()) {
            EXPECT_EQ(readAll(path), before);
            EXPECT_EQ(window_->lvFolder->listItems().find(path)->SubItems(1), folderText);
            continue;
        }
        const QString reference = dir_.file(QStringLiteral("reference-") + c.name);
        // The file itself is already turned by now, so the reference is made from cancel.jpg,
        // which holds the same picture and was left alone by the first case.
        ASSERT_EQ(runProgram("jpegtran", c.jpegtran + QStringList{"-outfile", reference, file("cancel.jpg")}), 0);
        EXPECT_EQ(QImage(path), QImage(reference));
        // The expected texts come from the size identify reads in the result: "45 64" becomes "45
        // X 64 X 24" in the folder list and "45 x 64" in the basket.
        QByteArray size;
        ASSERT_EQ(runProgram("identify", {"-format", "%w %h", path}, &size), 0);
        const QStringList wh = QString::fromLatin1(size).split(' ');
        EXPECT_EQ(window_->lvFolder->listItems().find(path)->SubItems(1), wh.join(" X ") + " X 24");
        EXPECT_EQ(window_->lvPages->listItems().find(path)->SubItems(1), wh.join(" x "));
        EXPECT_EQ(window_->ibMain->ImageWidth(), wh[0].toInt());
    }
    EXPECT_EQ(QImage(file("keep.jpg")).size(), QSize(45, 64));
    EXPECT_EQ(QImage(file("trim.jpg")).size(), QSize(45 - lostRows, 64));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(LosslessTest, AReadOnlyFileGetsThePermissionMessageAndStaysAsItWas) {
    const QString locked = photo("locked.jpg");
    preview(locked);
    // Write permission goes only after the preview has loaded, so the transform is the step that
    // meets the locked file.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = readAll(locked);
    const QByteArray snapshot = frmMainBaskets().gvarOriginalImage;
    window_->cmdJPEGTransform[1]->click();
    EXPECT_EQ(readAll(locked), before);
    EXPECT_EQ(messages_, QStringList{modSaveToAllFormat::kPermissionMessage});
    EXPECT_EQ(window_->ibMain->ImageWidth(), 64);
    // After a refused write the preview and the stored bytes must still match the file on disk,
    // which was not turned.
    EXPECT_EQ(frmMainBaskets().gvarOriginalImage.bytes(), snapshot);
    // Hidden files are counted too, so a temporary file left behind by the failed write would show
    // up here.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
}  // namespace pixmoor::test

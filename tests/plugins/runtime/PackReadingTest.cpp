// A screensaver reading the pack appended to its file, extracting pictures and stepping
// through them.
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::saver;

namespace {

// Gives each test its own pack directory and settings directory, and answers message boxes with OK
// while keeping their text. The image list and the show window live in modMain, outside the
// fixture, so a test must load its own pack before it looks at either.
class PackReading : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override {
        // The window goes first, while the profile, the files and the settings directory it was
        // started with still exist.
        modMain::subUnloadShowWindow();
        // A variable that was unset before comes back empty, which the XDG rules treat as unset.
        qputenv("XDG_CONFIG_HOME", saved_);
    }

    QString write(const QByteArray& bytes) {
        // The name is the same on each call, so a second pack in one test replaces the first under
        // the same path.
        const QString path = dir_.file("Holiday.scr");
        test::writeAll(path, bytes);
        return path;
    }
    // Preview is a VB Boolean: 0 runs full screen, -1 runs as a preview. The result is false when
    // there is no first picture to show.
    bool load(const QString& path, std::int16_t preview = 0) {
        return modMain::subLoadImageListFrom(profile_, path, preview);
    }

    TemplateProfile profile_;
    test::ScratchDir dir_;
    test::ScratchDir config_;
    QByteArray saved_;
    QStringList messages_;
    // Must stay below messages_: members are destroyed in reverse order, so the handler is gone
    // before the list it appends to.
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& r) {
        messages_.append(r.prompt);
        return int(vb::vbOK);
    }};
};

// A JPEG padded with bytes after its end to exactly `length` bytes (decoders stop at the end
// marker).
QByteArray jpegOfLength(qsizetype length) {
    QByteArray jpeg = test::fncSolidJpeg(QSize(40, 30), QColor(10, 120, 200));
    // The length must not be smaller than the encoded picture. QByteArray takes a negative count
    // as empty, so the result would then be longer than asked for.
    jpeg.append(QByteArray(length - jpeg.size(), '\x5A'));
    return jpeg;
}

}  // namespace

TEST_F(PackReading, OnePictureIsReadAndExtractedWithItsSeparator) {
    // Template of 35,839 bytes: the picture starts at 35,840.
    const QByteArray file =
        test::fncBuildPack(QByteArray(35839, '\x7F'), {{"Single", jpegOfLength(52000)}});
    // The trailer's ten characters: the index position padded with blanks.
    const QByteArray field = file.mid(file.size() - 11, 10);
    // Offsets count from 0. The picture fills 35,840 to 87,839 and its separator is byte 87,840,
    // so the index starts at 87,841 and the field reads "87841" and five blanks.
    EXPECT_EQ(field, QByteArray::number(35840 + 52001).leftJustified(10, ' '));
    ASSERT_TRUE(load(write(file)));
    ASSERT_EQ(modMain::gImageIndex.size(), 1);
    // The stored length leaves the separator out: 52,000, although the picture takes up 52,001
    // bytes in the file.
    EXPECT_EQ(modMain::gImageIndex[0], (ImagePack::ImageIndexEntry{"Single", 35840, 52000}));
    const QString temp = modMain::fncExtractImage(35840, 52000);
    EXPECT_EQ(temp, modMain::gstrTempImage);
    EXPECT_TRUE(temp.endsWith("/SavImg.tmp"));
    const QByteArray copied = test::readAll(temp);
    // Extraction copies length + 1 bytes, so the temporary file ends with the zero separator.
    // Picture decoders ignore it.
    EXPECT_EQ(copied, file.mid(35840, 52001));
    EXPECT_EQ(copied.back(), '\0');
    // One picture: the picture timer never runs.
    frmMain* window = modMain::fncShowWindow();
    ASSERT_NE(window, nullptr);
    // Tag holds the index of the picture on show, as text.
    EXPECT_EQ(window->Tag(), "0");
    EXPECT_FALSE(window->tmrShow.isActive());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PackReading, ThreePicturesShowInTurnAndWrap) {
    const QList<test::PackPicture> pictures = test::fncThreePictures();
    ASSERT_TRUE(load(write(test::fncBuildPack("MZ-template", pictures))));
    ASSERT_EQ(modMain::gImageIndex.size(), 3);
    frmMain* window = modMain::fncShowWindow();
    EXPECT_TRUE(window->tmrShow.isActive());
    // In a full-screen run picMain takes the picture's own size, and the three sizes differ, so
    // the size proves which picture was decoded, not just which number was counted.
    const QSize sizes[] = {{320, 200}, {200, 300}, {260, 260}};
    EXPECT_EQ(window->picMain->size(), sizes[0]);
    // Loading has already shown picture 0, so the first step goes to 1. After 2 the index wraps to
    // 0.
    for (int expected : {1, 2, 0, 1}) {
        EXPECT_EQ(modMain::fncShowNextImage(), modMain::gstrTempImage);
        EXPECT_EQ(window->Tag(), QString::number(expected));
        EXPECT_EQ(window->picMain->size(), sizes[expected]);
    }
    // An empty number starts again from 0.
    window->setTag("");
    // Tag stood at 1 before it was emptied, so a step that ignored the reset would give 2. Empty
    // counts as 0, and the step moves on to 1.
    modMain::fncShowNextImage();
    EXPECT_EQ(window->Tag(), "1");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PackReading, FilesWithoutPicturesGiveNoWindow) {
    // Literals with zero bytes inside need an explicit length, or QByteArray would stop at the
    // first zero. In the last case the trailer is well formed but names position 99999 in a file
    // of 27 bytes.
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"bare template", QByteArray("MZ\x90\0\x03\0\0\0\x04\0\0\0 the template program", 33)},
        {"empty file", QByteArray()},
        {"pack of no picture", test::fncBuildPack("MZ-template", {})},
        {"trailer digits past the end", QByteArray("MZ-template") +
                                            QByteArray("\0\x08\0\x0B\0"
                                                       "99999     ",
                                                       15) +
                                            '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(load(write(c.file))) << c.what;
        EXPECT_EQ(modMain::fncShowWindow(), nullptr) << c.what;
        EXPECT_FALSE(load(write(c.file), -1)) << c.what;
    }
    // A file that cannot be opened counts as one without pictures: the load fails without a
    // message.
    EXPECT_FALSE(load(dir_.file("missing.scr")));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PackReading, PicturesThatDoNotDecodeAreReportedAndEndTheRun) {
    // The first picture: reported, no window.
    QList<test::PackPicture> pictures = test::fncThreePictures();
    // Changed before the pack is built, so the offsets and lengths stay valid and only the
    // decoding fails.
    pictures[0].jpeg = "not a picture";
    ASSERT_FALSE(load(write(test::fncBuildPack("MZ", pictures))));
    EXPECT_EQ(modMain::fncShowWindow(), nullptr);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "Invalid picture\r\n0");

    // A later picture: the message names the loading step, then the run ends.
    messages_.clear();
    pictures = test::fncThreePictures();
    pictures[1].jpeg = "not a picture either";
    // Loading decodes just the first picture, so a bad second one goes unnoticed until the step
    // that reaches it.
    ASSERT_TRUE(load(write(test::fncBuildPack("MZ", pictures))));
    EXPECT_EQ(modMain::fncShowNextImage(), QString());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "Invalid picture\r\n1020");
    // The failed step ends the run but keeps the window object, which is why it can still be asked
    // for its state.
    EXPECT_TRUE(modMain::fncShowWindow()->fncEnding());
    EXPECT_FALSE(modMain::fncShowWindow()->tmrShow.isActive());
}

TEST_F(PackReading, ExtractionOutsideThePackIsAnError) {
    ASSERT_TRUE(load(write(test::fncBuildPack("MZ", test::fncThreePictures()))));
    const qint64 size = QFileInfo(modMain::gstrPackFile).size();
    // A copy needs offset >= 0 and offset + length + 1 <= size. With 5 bytes left, a length of 10
    // asks for 11; at offset size, even length 0 asks for one byte too many.
    for (const auto& [offset, length] :
         {std::pair{-1, 10}, {0, -2}, {int(size) - 5, 10}, {int(size), 0}})
        EXPECT_THROW(modMain::fncExtractImage(offset, length), vb::Err) << offset << " " << length;
    // The last byte of the file is still inside it.
    EXPECT_NO_THROW(modMain::fncExtractImage(int(size) - 1, 0));
}

#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "generators/modSetWallpaper.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/wallpaper/DesktopWallpaper.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/core/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <stdexcept>

using namespace pixmoor;

namespace {

// The desktop as the tests see it: every request recorded, answered with `refusal`.
struct RecordingDesktop : wallpaper::DesktopWallpaper {
    QStringList requests;
    QString refusal;
    QString setWallpaper(const QString& path, wallpaper::WallpaperStyle style) override {
        requests << path + " " + QString::number(int(style));
        return refusal;
    }
};

// A box whose writer fails with an error that is no image-box failure.
struct BrokenWriterBox : test::EngineBatchBox {
    void SaveToFile(const QString&) override { throw std::runtime_error("writer crashed"); }
};

// A box whose writer fails as the image box fails on a file it cannot write.
struct UnwritableBox : test::EngineBatchBox {
    void SaveToFile(const QString&) override {
        throw vb::Err(kImageBoxFailure, "Cannot create the file");
    }
};

class Wallpaper : public test::SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        auto desktop = std::make_unique<RecordingDesktop>();
        desktop_ = desktop.get();
        previousDesktop_ = wallpaper::setDesktopWallpaper(std::move(desktop));
        previousPresenter_ = modGlobalErrorHandling::setReportPresenter(
            [this] { reports_ << modGlobalErrorHandling::gstrErrorRoutine; });
        QImage photo(321, 123, QImage::Format_RGB32);
        photo.fill(qRgb(10, 150, 240));
        photo.setPixel(0, 0, qRgb(255, 0, 0));
        const QString png = dir_.file("photo.png");
        ASSERT_TRUE(photo.save(png));
        box_.LoadFromFile(png);
    }
    void TearDown() override {
        wallpaper::setDesktopWallpaper(std::move(previousDesktop_));
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
        SettingsStoreTest::TearDown();
    }

    test::EngineBatchBox box_;
    RecordingDesktop* desktop_ = nullptr;
    QStringList reports_;
    std::vector<QString> messages_;
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        messages_.push_back(request.prompt);
        return int(vb::vbOK);
    }};

private:
    std::unique_ptr<wallpaper::DesktopWallpaper> previousDesktop_;
    modGlobalErrorHandling::ReportPresenter previousPresenter_;
};

}  // namespace

// The bitmap as identify (ImageMagick) reads it: "BMP3 321 123".
static QString fncIdentifiedBitmap(const QString& path) {
    QByteArray out;
    if (test::runProgram("identify", {"-format", "%m %w %h", path}, &out) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}

TEST_F(Wallpaper, EachSetWritesANewBitmapAndRemovesTheOneBefore) {
    const QString first = documents_ + "/Pixmoor-1.bmp";
    const QString second = documents_ + "/Pixmoor-2.bmp";
    const QString third = documents_ + "/Pixmoor-3.bmp";
    // Two sets in a row: the desktop gets another file name each time, so it shows the new
    // picture also where it does not reload an unchanged path.
    modSetWallpaper::fncSetAsWallpaper(2, box_, "Pixmoor");
    EXPECT_EQ(fncIdentifiedBitmap(first), "BMP3 321 123");
    const QImage written(first, "BMP");
    EXPECT_EQ(written.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(written.pixel(320, 122), qRgb(10, 150, 240));
    QImage smaller(50, 40, QImage::Format_RGB32);
    smaller.fill(qRgb(0, 90, 0));
    box_.setImage(smaller);
    modSetWallpaper::fncSetAsWallpaper(0, box_, "Pixmoor");
    EXPECT_EQ(fncIdentifiedBitmap(second), "BMP3 50 40");
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files), QStringList{"Pixmoor-2.bmp"});
    modSetWallpaper::fncSetAsWallpaper(1, box_, "Pixmoor");
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files), QStringList{"Pixmoor-3.bmp"});
    // Style 7 only saves the bitmap: the wallpaper in place stays with its file.
    modSetWallpaper::fncSetAsWallpaper(7, box_, "Pixmoor");
    EXPECT_EQ(desktop_->requests, (QStringList{first + " 2", second + " 0", third + " 1"}));
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files),
              (QStringList{"Pixmoor-3.bmp", "Pixmoor-4.bmp"}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(Wallpaper, OnlyTheProgramsNumberedBitmapsAreReplaced) {
    for (const char* name : {"Pixmoor-7.bmp", "Pixmoor.bmp", "Pixmoor-x.bmp", "My Pixmoor-1.bmp"})
        test::writeAll(documents_ + "/" + name, "kept or replaced");
    modSetWallpaper::fncSetAsWallpaper(1, box_, "Pixmoor");
    EXPECT_EQ(desktop_->requests, QStringList{documents_ + "/Pixmoor-8.bmp 1"});
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files, QDir::Name),
              (QStringList{"My Pixmoor-1.bmp", "Pixmoor-8.bmp", "Pixmoor-x.bmp", "Pixmoor.bmp"}));
}

TEST_F(Wallpaper, MissingDocumentsFolderIsCreated) {
    ASSERT_TRUE(QDir(documents_).removeRecursively());
    modSetWallpaper::fncSetAsWallpaper(1, box_, "Pixmoor");
    EXPECT_TRUE(QFileInfo(documents_ + "/Pixmoor-1.bmp").isFile());
    EXPECT_EQ(desktop_->requests, QStringList{documents_ + "/Pixmoor-1.bmp 1"});
}

TEST_F(Wallpaper, NoImageInThePreviewWritesAndSetsNothing) {
    const QString older = documents_ + "/Pixmoor-1.bmp";
    test::writeAll(older, "older wallpaper");
    box_.Clear();
    modSetWallpaper::fncSetAsWallpaper(0, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>{
                             "There is no image in the preview to set as the desktop wallpaper."});
    EXPECT_EQ(test::readAll(older), "older wallpaper");
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files), QStringList{"Pixmoor-1.bmp"});
    EXPECT_TRUE(desktop_->requests.isEmpty());
}

TEST_F(Wallpaper, FailuresAreToldAndNothingElseHappens) {
    // The writer fails as the image box does on a folder it cannot write.
    UnwritableBox unwritable;
    unwritable.LoadFromFile(dir_.file("photo.png"));
    modSetWallpaper::fncSetAsWallpaper(2, unwritable, "Pixmoor");
    // The documents folder cannot be made: its parent is a file.
    ASSERT_TRUE(QDir(documents_).removeRecursively());
    test::writeAll(documents_, "a file");
    modSetWallpaper::fncSetAsWallpaper(2, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>(2, modSaveToAllFormat::kPermissionMessage));
    EXPECT_FALSE(modSaveToAllFormat::kPermissionMessage.contains("administrator"));
    EXPECT_TRUE(desktop_->requests.isEmpty());

    // The desktop refuses: its message is shown, and the bitmap in place before stays.
    QFile::remove(documents_);
    QDir().mkpath(documents_);
    test::writeAll(documents_ + "/Pixmoor-1.bmp", "the wallpaper shown now");
    messages_.clear();
    desktop_->refusal = "The desktop wallpaper was not set: feh could not be started.";
    modSetWallpaper::fncSetAsWallpaper(0, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>{desktop_->refusal});
    EXPECT_EQ(test::readAll(documents_ + "/Pixmoor-1.bmp"), "the wallpaper shown now");
    EXPECT_TRUE(QFileInfo(documents_ + "/Pixmoor-2.bmp").isFile());
    EXPECT_TRUE(reports_.isEmpty());

    // Any other error goes to the error report.
    BrokenWriterBox broken;
    broken.LoadFromFile(dir_.file("photo.png"));
    modSetWallpaper::fncSetAsWallpaper(0, broken, "Pixmoor");
    EXPECT_EQ(reports_, QStringList{"fncSetAsWallpaper"});
}

#include "core/errors/modGlobalErrorHandling.h"
#include "generators/modSetWallpaper.h"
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
        bitmap_ = documents_ + "/Pixmoor.bmp";
    }
    void TearDown() override {
        wallpaper::setDesktopWallpaper(std::move(previousDesktop_));
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
        SettingsStoreTest::TearDown();
    }

    test::EngineBatchBox box_;
    QString bitmap_;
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

TEST_F(Wallpaper, EachStyleSavesThePreviewAsTheBitmapAndSetsIt) {
    for (const std::int16_t style : {2, 0, 1, 7}) {
        modSetWallpaper::fncSetAsWallpaper(style, box_, "Pixmoor");
        const QImage written(bitmap_, "BMP");
        ASSERT_EQ(written.size(), QSize(321, 123)) << style;
        EXPECT_EQ(written.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(written.pixel(320, 122), qRgb(10, 150, 240));
    }
    // Style 7 saved the bitmap again and set nothing.
    EXPECT_EQ(desktop_->requests, (QStringList{bitmap_ + " 2", bitmap_ + " 0", bitmap_ + " 1"}));
    EXPECT_EQ(QDir(documents_).entryList(QDir::Files), QStringList{"Pixmoor.bmp"});
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(Wallpaper, MissingDocumentsFolderIsCreated) {
    ASSERT_TRUE(QDir(documents_).removeRecursively());
    modSetWallpaper::fncSetAsWallpaper(1, box_, "Pixmoor");
    EXPECT_TRUE(QFileInfo(bitmap_).isFile());
    EXPECT_EQ(desktop_->requests, QStringList{bitmap_ + " 1"});
}

TEST_F(Wallpaper, NoImageInThePreviewWritesAndSetsNothing) {
    test::writeAll(bitmap_, "older wallpaper");
    box_.Clear();
    modSetWallpaper::fncSetAsWallpaper(0, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>{
                             "There is no image in the preview to set as the desktop wallpaper."});
    EXPECT_EQ(test::readAll(bitmap_), "older wallpaper");
    EXPECT_TRUE(desktop_->requests.isEmpty());
}

TEST_F(Wallpaper, FailuresAreToldAndNothingElseHappens) {
    const QString permission =
        "You don't seem to have adequate permission to save file in that selected folder!\r\n\r\n"
        "Please select a folder with write permission or run this application as administrator.";
    // The bitmap's name is taken by a folder: the writer fails.
    ASSERT_TRUE(QDir().mkpath(bitmap_));
    modSetWallpaper::fncSetAsWallpaper(2, box_, "Pixmoor");
    // The documents folder cannot be made: its parent is a file.
    ASSERT_TRUE(QDir(bitmap_).removeRecursively());
    ASSERT_TRUE(QDir(documents_).removeRecursively());
    test::writeAll(documents_, "a file");
    modSetWallpaper::fncSetAsWallpaper(2, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>(2, permission));
    EXPECT_TRUE(desktop_->requests.isEmpty());

    // The desktop refuses: its message is shown.
    QFile::remove(documents_);
    messages_.clear();
    desktop_->refusal = "The desktop wallpaper was not set: feh could not be started.";
    modSetWallpaper::fncSetAsWallpaper(0, box_, "Pixmoor");
    EXPECT_EQ(messages_, std::vector<QString>{desktop_->refusal});
    EXPECT_TRUE(reports_.isEmpty());

    // Any other error goes to the error report.
    BrokenWriterBox broken;
    broken.LoadFromFile(dir_.file("photo.png"));
    modSetWallpaper::fncSetAsWallpaper(0, broken, "Pixmoor");
    EXPECT_EQ(reports_, QStringList{"fncSetAsWallpaper"});
}

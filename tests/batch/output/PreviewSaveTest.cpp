// The preview save: the Save dialog with the option panels, the copy the writer converts, the
// preview writer's own colour and attribute rules, and what the user is told on failure.
#include "batch/output/modSaveBitmap.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/dialogs/FileDialogSupport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <tiffio.h>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

constexpr const char* kCouldNotSave = "The file could not be saved!\r\nPlease try again.";

// Bits per sample of a TIFF file; 0 when it cannot be read.
int tiffBitsPerSample(const QString& path) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return 0;
    std::uint16_t bits = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFClose(tif);
    return bits;
}

class PreviewSave : public ::testing::Test {
protected:
    void SetUp() override {
        gSavePreview = {};
        gSavePreview.iFormat.JPG.iJPGQuality = 80;
        preview_.setImage(test::makePhoto(64, 48));
    }
    ~PreviewSave() override { modGlobalErrorHandling::setReportPresenter(previousPresenter_); }

    // Runs the preview save; the file dialog gets `name` typed into the scratch folder, or is
    // cancelled when `name` is empty.
    void saveAs(const QString& name) {
        test::whenModal<QFileDialog>([this, name](QFileDialog& dialog) {
            if (name.isEmpty()) {
                dialog.reject();
                return;
            }
            dialog.setDirectory(dir_.path());
            FileDialogSupport::fncFileNameBox(dialog)->setText(name);
            test::pressOk(dialog);
        });
        modSaveBitmap::fncSavePreviewToFile_Dialog(preview_, work_);
    }

    test::ScratchDir dir_;
    test::ScopedOutputServices services_;
    test::EngineBatchBox preview_;
    test::EngineBatchBox work_;
    QStringList messages_;
    int reports_ = 0;
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        messages_ << request.prompt;
        return int(vb::vbOK);
    }};
    modGlobalErrorHandling::ReportPresenter previousPresenter_ =
        modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
};

TEST_F(PreviewSave, AnUnknownExtensionIsWrittenAsTiffFromACopyOfThePreview) {
    gSavePreview.iFormat.Tiff = {0, 5};  // no compression, monochrome
    preview_.ExifSetAttribute("Artist", "Ann Lee");
    saveAs("photo.xyz");
    const QString written = dir_.file("photo.xyz.tif");
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(tiffBitsPerSample(written), 1);
    // The preview keeps its true colours; only the copy was converted.
    EXPECT_EQ(preview_.ColorFormat(), 0);
    EXPECT_EQ(work_.ColorFormat(), 5);
    EXPECT_EQ(work_.ExifValueByName("Artist"), "Ann Lee");  // the copy keeps the metadata
    // PCX is written in the image's own colour format: the copy has the preview's.
    preview_.setColorFormat(4);
    saveAs("grey.pcx");
    EXPECT_TRUE(QFile::exists(dir_.file("grey.pcx")));
    EXPECT_EQ(work_.ColorFormat(), 4);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(reports_, 0);
}

TEST_F(PreviewSave, CancelWritesNothingAndSaysNothing) {
    saveAs(QString());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(reports_, 0);
    // The writer itself takes the empty name of a cancelled dialog as done.
    EXPECT_TRUE(modSaveToAllFormat::fncSavePreview(work_, QString()));
}

TEST_F(PreviewSave, AnUnwritableTargetIsReportedThenTheUserIsTold) {
    // Not even root may create files in /proc.
    saveAs("/proc/photo.jpg");
    EXPECT_EQ(reports_, 1);  // the error report of the writer, no permission message
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.first(), kCouldNotSave);
}

TEST_F(PreviewSave, ColourFormatsAndSoftwareFollowThePreviewRules) {
    gSavePreview.iFormat.GIFF.iColorDepth = 5;  // never read: GIF is always 256 colours
    const struct {
        const char* name;
        int before;  // the image's colour format before the write
        int after;
        bool software;
    } rows[] = {
        {"a.gif", 0, 1, false}, {"b.bmp", 2, 0, false}, {"c.pcx", 2, 2, false},
        {"d.psd", 0, 0, true},  {"e.pdf", 4, 4, false}, {"f.jpg", 0, 0, true},
        {"g.wap", 0, 6, false}, {"h.wbmp", 0, 6, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::EngineBatchBox box;
        box.setImage(test::makePhoto(32, 24));
        box.setColorFormat(row.before);
        ASSERT_TRUE(modSaveToAllFormat::fncSavePreview(box, dir_.file(row.name)));
        EXPECT_TRUE(QFile::exists(dir_.file(row.name)));
        EXPECT_EQ(box.ColorFormat(), row.after);
        EXPECT_EQ(!box.ExifValueByName("Software").isEmpty(), row.software);
    }
    EXPECT_EQ(reports_, 0);
    // "wap" is another name of the wireless bitmap: type 0, no fixed header, 32 x 24.
    EXPECT_EQ(test::readAll(dir_.file("g.wap")).left(4), QByteArray("\x00\x00\x20\x18", 4));
}

}  // namespace
}  // namespace pixmoor

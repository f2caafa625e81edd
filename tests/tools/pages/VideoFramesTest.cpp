#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageFiles.h"
#include "platform/ui/PictureBox.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/frmVideoExtractFrames.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

// The frame number a written frame shows: frame n has the grey level (n - 1) * 2.
int shownFrame(const QString& file) {
    QImage image;
    try {
        image = graphicengine::ImageFiles::load(file);
    } catch (const graphicengine::GraphicEngineError&) {
        return -1;
    }
    return int(std::lround(qGray(image.pixel(image.width() / 2, image.height() / 2)) / 2.0)) + 1;
}

// The first value of a JPEG file's first quantization table.
int firstQuantizer(const QString& file) {
    const QByteArray data = readAll(file);
    const qsizetype at = data.indexOf("\xFF\xDB");
    return at < 0 || at + 5 >= data.size() ? -1 : quint8(data[at + 5]);
}

struct VideoFolders : ToolFixture {
    QString output = dir.file("frames");
    QString video = dir.file("clip.avi");
    VideoFolders() {
        QDir().mkpath(output);
        // 120 frames at 25 per second whose grey level tells the frame.
        EXPECT_EQ(runProgram("ffmpeg",
                             {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "nullsrc=s=64x48:r=25,format=rgb24,geq=r='N*2':g='N*2':b='N*2'",
                              "-frames:v", "120", "-c:v", "mpeg4", "-q:v", "2", "-g", "25", video}),
                  0);
        gExtractVideoFrames = {1, 70, output, "[Starting 1]", 0};
    }
    void choose(frmVideoExtractFrames& form, const QString& path) {
        openAnswer = path;
        form.cmdBrowseVideoFile_Click();
    }
};

}  // namespace

TEST(VideoFrames, TheVideosFactsRangesAndFirstFrame) {
    VideoFolders f;
    frmVideoExtractFrames form;
    EXPECT_FALSE(form.cmdExtract->isEnabled());
    EXPECT_FALSE(form.txtEnding->isEnabled());
    EXPECT_FALSE(form.picFormat->isHidden());  // "JPG" is stored
    f.choose(form, f.video);
    EXPECT_EQ(f.openRequests.last().title, "Open video file");
    EXPECT_EQ(f.openRequests.last().filter, "Video files (*.avi;*.mpg;*.wmv)|*.avi;*.mpg;*.wmv");
    EXPECT_EQ(form.txtVideoTotalFrames->text(), "120");
    EXPECT_EQ(form.txtVideoFrameRate->text(), "25");
    EXPECT_EQ(form.txtVideoWidth->text(), "64");
    EXPECT_EQ(form.txtVideoHeight->text(), "48");
    EXPECT_EQ(form.txtStarting->text(), "1");
    EXPECT_EQ(form.txtEnding->text(), "120");
    EXPECT_EQ(form.txtFrameStep->text(), "1");
    EXPECT_EQ(form.txtEndingD->maximum(), 120);
    EXPECT_EQ(form.txtGeneric->text(), "clip");
    EXPECT_TRUE(form.cmdExtract->isEnabled());
    // The first frame, fitted into the preview and centred in it.
    ASSERT_TRUE(form.picVideo->Picture());
    EXPECT_EQ(form.picVideo->size(), QSize(64, 48));
    EXPECT_EQ(form.picVideo->pos(), QPoint((160 - 64) / 2, (120 - 48) / 2));
    // An emptied Ending gets the total back; the quality panel shows only for JPG.
    form.txtEnding->setText("");
    EXPECT_EQ(form.txtEnding->text(), "120");
    form.cboFormat->setCurrentText("PNG");
    EXPECT_TRUE(form.picFormat->isHidden());
}

TEST(VideoFrames, ARangeWithAStepBecomesNumberedFilesShowingThoseFrames) {
    VideoFolders f;
    frmVideoExtractFrames form;
    f.choose(form, f.video);
    form.txtStarting->setText("10");
    form.txtEnding->setText("30");
    form.txtFrameStep->setText("10");
    form.txtJPGQuality->setText("40");
    // The status line as the run shows it, read whenever the run lets events through.
    QStringList statuses;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!form.picPB->isHidden() &&
            (statuses.isEmpty() || statuses.last() != form.lblStatus->text()))
            statuses << form.lblStatus->text();
    });
    watch.start(0);
    form.cmdExtract_Click();
    watch.stop();
    EXPECT_EQ(filesIn(f.output), (QStringList{"clip10.jpg", "clip20.jpg", "clip30.jpg"}));
    for (int frame : {10, 20, 30})
        EXPECT_EQ(shownFrame(QStringLiteral("%1/clip%2.jpg").arg(f.output).arg(frame)), frame);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), "Extracting frame #10 and saving as 'clip10.jpg'");
    // Quality 40: libjpeg's luminance table scaled for 40 starts at 20.
    EXPECT_EQ(firstQuantizer(f.output + "/clip10.jpg"), 20);
    EXPECT_EQ(gExtractVideoFrames.iJPEGQuality, 40);
    EXPECT_TRUE(form.picPB->isHidden());
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("|").toStdString();

    // A second Extract reads the video again; existing files stay when not overwriting.
    writeAll(f.output + "/clip20.jpg", "keep");
    QFile::remove(f.output + "/clip30.jpg");
    form.cmdExtract_Click();
    EXPECT_EQ(readAll(f.output + "/clip20.jpg"), "keep");
    EXPECT_EQ(shownFrame(f.output + "/clip30.jpg"), 30);
}

TEST(VideoFrames, CounterBasesAndOtherFormats) {
    VideoFolders f;
    struct Case {
        const char* count;
        const char* format;
        QStringList files;
    };
    for (const Case& c : {Case{"[Starting 1001]", "PNG", {"clip1001.png", "clip1002.png"}},
                          Case{"10", "BMP", {"clip11.bmp", "clip12.bmp"}},
                          Case{"100000", "TIF", {"clip100001.tif", "clip100002.tif"}}}) {
        QDir(f.output).removeRecursively();
        QDir().mkpath(f.output);
        frmVideoExtractFrames form;
        f.choose(form, f.video);
        form.txtEnding->setText("2");
        form.cboGenericCount->setEditText(c.count);
        form.cboFormat->setCurrentText(c.format);
        form.cmdExtract_Click();
        EXPECT_EQ(filesIn(f.output), c.files) << c.count;
        EXPECT_EQ(shownFrame(f.output + "/" + c.files[1]), 2) << c.count;
        EXPECT_EQ(gExtractVideoFrames.strCount, c.count);
    }
    // A count text that is no number is reported; the panel is hidden and nothing written.
    QDir(f.output).removeRecursively();
    QDir().mkpath(f.output);
    frmVideoExtractFrames form;
    f.choose(form, f.video);
    form.cboGenericCount->setEditText("abc");
    form.cmdExtract_Click();
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].startsWith("error report: subExtractFrames"))
        << f.messages[0].toStdString();
    EXPECT_TRUE(form.picPB->isHidden());
    EXPECT_TRUE(filesIn(f.output).isEmpty());
}

TEST(VideoFrames, CancelUnreadableVideosAndMissingFolders) {
    VideoFolders f;
    frmVideoExtractFrames form;
    form.cmdExtract_Click();
    writeAll(f.dir.file("noise.avi"), QByteArray(5000, 'q'));
    f.choose(form, f.dir.file("noise.avi"));
    EXPECT_EQ(form.txtVideoFile->text(), "");
    EXPECT_FALSE(form.cmdExtract->isEnabled());
    EXPECT_EQ(f.messages,
              (QStringList{"Please specify a video file to extract files!",
                           "Cannot read video file!\r\nPlease try with a different file"}));

    f.messages.clear();
    f.choose(form, f.video);
    form.txtFolder->setText(f.dir.file("gone"));
    form.cmdExtract_Click();
    EXPECT_EQ(f.messages, QStringList{"The folder path is invalid!\r\nPlease select a valid folder "
                                      "and try again"});

    // Cancel after the third frame: the files written so far stay and the panel disappears.
    form.txtFolder->setText(f.output);
    QObject::connect(form.pb, &QProgressBar::valueChanged, [](int value) {
        if (value == 3)
            QMetaObject::invokeMethod(
                qApp, [] { modMain::gblnStopProcess = -1; }, Qt::QueuedConnection);
    });
    form.cmdExtract_Click();
    EXPECT_EQ(filesIn(f.output), (QStringList{"clip1.jpg", "clip2.jpg"}));
    EXPECT_TRUE(form.picPB->isHidden());
    EXPECT_EQ(modMain::gblnStopProcess, 0);
}

// Reading a video fills the facts and the first frame: the dialog keeps its size, and the
// facts stay texts the user can read but not edit.
TEST(VideoFrames, ReadingAVideoKeepsTheDialogsSizeAndItsFactsReadOnly) {
    VideoFolders f;
    frmVideoExtractFrames form;
    form.show();
    QApplication::processEvents();
    const QSize before = form.size();
    f.choose(form, f.video);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), before);
    for (QLineEdit* fact : {form.txtVideoTotalFrames, form.txtVideoFrameRate, form.txtVideoWidth,
                            form.txtVideoHeight})
        EXPECT_TRUE(fact->isReadOnly());
}

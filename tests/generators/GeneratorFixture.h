#pragma once

#include "batch/baskets/MainWindowBaskets.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

class QProgressBar;

namespace pixmoor::test {

// A work box whose own reader fails (as a box failure) on chosen files, so the loading
// pipeline has to read them.
class FlakyBox : public EngineBatchBox {
public:
    void LoadFromFile(const QString& fileName) override;
    QSet<QString> refused;
};

// What a generated program printed about its own pack.
struct ProbeOutput {
    int exitCode = -1;
    QStringList lines;
};

// The main window's controls bound for the writers (basket, task lists, work boxes), the
// loading pipeline, a scratch program folder with plugins/, the probe registered as the
// slide-show resource, message boxes answered from a queue (Yes when it is empty) and error
// reports counted. The task basket, when it runs, fits the image into 80 x 80.
class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest();
    ~GeneratorTest() override;

    // A basket row for a new JPEG photo in the input folder; returns its path.
    QString addPhoto(const QString& fileName, const QString& text, int width = 160, int height = 120);
    // A basket row for a file that does not exist.
    void addMissing(const QString& fileName, const QString& text);
    // `count` basket rows `prefix`1, `prefix`2 ...: photos of several sizes, except row
    // `unreadable` (a file no decoder reads) and row `missing` (a file that does not exist).
    void addRowsWithFailures(const QString& prefix, int count, int unreadable, int missing);
    // A basket row for a file no decoder reads.
    void addUnreadable(const QString& fileName, const QString& text);
    // One task row, so the task basket is not empty.
    void addTask();
    // The real task executor with a task basket of its own (fit into 80 x 80, then sepia),
    // for runs on several workers; `previewStop` > 0 selects that row of the display list, where
    // a preview run stops.
    void useTaskExecutor(int previewStop = 0);
    // The workers of the jobs (SaveSingle iWorkers); the fixture starts with 1.
    static void setWorkers(int workers);
    // Every file below `folder`, hidden ones too: its path relative to `folder` -> its bytes.
    static std::map<QString, QByteArray> filesUnder(const QString& folder);
    // Requests a stop when `progress` reaches `value` (0: never).
    static void stopAtProgress(QProgressBar& progress, int value);
    // The probe installed as plugins/<folder>/<fileName>; returns its path.
    QString installTemplate(const QString& folder, const QString& fileName);
    // Answers the next Save dialogs with these names in the output folder ("" cancels); counts
    // them and keeps the title and filters of the last one.
    void answerSaveDialogs(QStringList names);
    // Runs a generated program.
    static ProbeOutput runProgram(const QString& path);
    // The name, length and MD5 line a picture of `jpeg` gets from the probe.
    static QString probeLine(const QString& name, const QByteArray& jpeg);
    // The pictures of a generated program as the shared reader extracts them (JPEG bytes).
    static QList<QByteArray> packPictures(const QString& path);
    // The mode bits a generated program must have: 0755 less the umask.
    static int expectedMode();
    static int modeOf(const QString& path);

    ScratchDir program_;
    ScratchDir in_;
    ScratchDir out_;
    ScopedOutputServices services_;
    FlakyBox ibTemp_;
    EngineBatchBox ibMain_;
    ui::ListView lvPages_;
    ui::ListView lvEdit_;
    ui::ListView lvEditPreview_;
    ui::ListView lvEditBatch_;
    ui::PictureBox pTemp_;
    ui::PictureBox PicTiff_;
    ui::PictureBox pDest_;

    // Modes the task basket was run with, in order; a stop is requested at run stopAt_.
    QStringList taskModes_;
    int stopAt_ = 0;
    QStringList prompts_;
    QList<int> answers_;
    int saveDialogs_ = 0;
    QString saveTitle_;
    QStringList saveFilters_;
    QStringList reports_;

private:
    MainWindowBaskets saved_;
    std::int16_t savedWorkers_ = 0;
    QString savedProgramFolder_;
    vb::ScopedMsgBoxHandler answer_;
    modGlobalErrorHandling::ReportPresenter savedPresenter_;
};

}  // namespace pixmoor::test

// The animated GIF builder and the AVI writer with their frames made on several workers: the
// file written, the temporary frames, the messages and the error reports are those of the
// one-worker run, byte for byte, with an unreadable row, GIF sources (read by the work box only
// while its LZW is on), the task basket on, per-frame transparent colours, and a Cancel.
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/ui/ProgressBar.h"
#include "tests/tools/animation/ToolFixtures.h"
#include "tests/batch/support/OutputServices.h"
#include "tools/frmAVI.h"
#include "tools/frmGIFgdi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>

using namespace pixmoor;
using pixmoor::test::ToolEnvironment;

namespace {

constexpr int kFrameRows = 8;

// What a run left: the file it wrote, its temporary frames (name -> bytes, those still there),
// the messages and error reports in order, and the stop flag after it.
struct FramesRun {
    QByteArray written;
    test::FolderFiles frames;
    QStringList messages;
    QStringList reports;
    int stopFlag = 0;
    bool operator==(const FramesRun&) const = default;
};

// The basket: photos of several sizes, row 3 no decoder reads, rows 2 and 6 GIF files.
void fillFramesBasket(ToolEnvironment& env) {
    for (int i = 1; i <= kFrameRows; ++i) {
        const QImage photo = test::makePhoto(60 + 10 * (i % 4), 40 + 10 * (i % 3), i);
        if (i == 3) {
            const QString path = env.dir.file("p3.jpg");
            test::writeAll(path, "not a picture");
            env.addToBasket(path);
        } else if (i == 2 || i == 6) {
            const QString path = env.dir.file(QString("p%1.gif").arg(i));
            graphicengine::GifFile::write(path, photo);
            env.addToBasket(path);
        } else {
            env.addToBasket(env.image(QString("p%1.png").arg(i), photo));
        }
    }
}

// Sets the stop flag when the dialog's progress bar reaches `value` (0: never), as a Cancel
// click there would.
void stopAt(ui::ProgressBar* pb, int value) {
    QObject::connect(pb, &QProgressBar::valueChanged, [value](int now) {
        if (value != 0 && now == value)
            modMain::gblnStopProcess = -1;
    });
}

FramesRun collect(ToolEnvironment& env, const QString& written, const QStringList& frames) {
    FramesRun run;
    run.written = test::readAll(written);
    for (const QString& frame : frames)
        if (QFile::exists(frame))
            run.frames[QFileInfo(frame).fileName()] = test::readAll(frame);
    run.messages = env.messages;
    run.reports = env.reports;
    run.stopFlag = modMain::gblnStopProcess;
    return run;
}

// The GIF of the basket: 256 colours, transparency on with a colour of its own for every
// frame, the task basket (fit into 40 x 40, brighter) on; `select` picks the task row the
// preview mode stops after (0: none).
FramesRun gifRun(int workers, int stop, int taskRows = 2, int select = 0) {
    ToolEnvironment env;
    gSaveSingle.iWorkers = std::int16_t(workers);
    fillFramesBasket(env);
    env.addTask("2", {"True", "40", "40"});
    if (taskRows > 1)
        env.addTask("8", {"30", "True", "True", "True"});
    if (select > 0)
        env.lvEdit.setSelectedItem(env.lvEdit.listItems().Item(select));
    frmGIFgdi form;
    form.chkProcessTaskBasket->setChecked(true);
    form.chkAllowTransparency->setChecked(true);
    form.optTransparency[1]->click();
    for (int row = 1; row <= kFrameRows; ++row)
        form.lv->listItems().Item(row)->setSubItems(2, QString::number(0x101010 * row));
    stopAt(form.pb, stop);
    env.saveAnswer = env.dir.file("anim.gif");
    form.cmdGenerate->click();
    return collect(env, env.dir.file("anim.gif"), form.TempFrames());
}

// The movie of the basket: Microsoft RLE at 312 x 195, the task basket (fit into 100 x 100) on.
FramesRun aviRun(int workers, int stop) {
    ToolEnvironment env;
    gSaveSingle.iWorkers = std::int16_t(workers);
    fillFramesBasket(env);
    env.addTask("2", {"True", "100", "100"});
    frmAVI form;
    form.cboCodecs->setCurrentIndex(3);
    form.cboResolution->setCurrentIndex(7);
    form.chkProcessTaskBasket->setChecked(true);
    stopAt(form.pb, stop);
    env.saveAnswer = env.dir.file("movie.avi");
    form.cmdGenerate->click();
    QStringList frames;
    for (int position = 1; position <= kFrameRows; ++position)
        frames << frmAVI::fncTempFramePath(position);
    return collect(env, env.dir.file("movie.avi"), frames);
}

void expectSameRuns(const FramesRun& one, const FramesRun& four) {
    EXPECT_FALSE(one.written.isEmpty());
    EXPECT_TRUE(four.written == one.written) << "the written file differs";
    EXPECT_EQ(four.messages, one.messages);
    EXPECT_EQ(four.reports, one.reports);
    EXPECT_EQ(four.stopFlag, one.stopFlag);
    test::expectSameFiles(one.frames, four.frames);
}

// The frames of a GIF as ImageMagick counts them, or of a movie as ffprobe does.
int countedFrames(const QByteArray& bytes, const QString& suffix) {
    test::ScratchDir dir;
    const QString path = dir.file("counted." + suffix);
    test::writeAll(path, bytes);
    QByteArray out;
    if (suffix == "avi") {
        test::runProgram("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                     "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path},
                         &out);
        return out.trimmed().toInt();
    }
    test::runProgram("identify", {"-format", "%p\\n", path}, &out);
    return int(out.trimmed().split('\n').size());
}

// The runs compared: the GIF and the movie, each also with a Cancel noticed at the fifth row;
// the frames the one-worker run gives (row 3 is not read: the GIF's Cancel while the fifth row
// is made keeps rows 1, 2, 4 and 5; the movie's Cancel, noticed before its fifth image, keeps
// images 1, 2 and 4), and the temporary frames left (the movie leaves none).
struct FramesCase {
    const char* name;
    std::function<FramesRun(int workers, int stop)> run;
    const char* suffix;
    int stop;
    int frames;
    int kept;
};

const FramesCase kFramesCases[] = {
    {"gif", [](int w, int stop) { return gifRun(w, stop); }, "gif", 0, kFrameRows - 1, kFrameRows - 1},
    {"gif stopped", [](int w, int stop) { return gifRun(w, stop); }, "gif", 4, 4, 4},
    {"avi", aviRun, "avi", 0, kFrameRows - 1, 0},
    {"avi stopped", aviRun, "avi", 4, 3, 0},
};

TEST(FramesOnWorkersTest, FourWorkersWriteWhatOneWorkerWrites) {
    for (const FramesCase& c : kFramesCases) {
        SCOPED_TRACE(c.name);
        expectSameRuns(c.run(1, c.stop), c.run(4, c.stop));
    }
}

// Apart from the runs on workers: the outside programs that read the files are started by
// forking, which the thread sanitizer's runs of the tests above do not take.
TEST(FramesOfOneWorkerTest, TheComparedRunsHoldTheRowsRead) {
    for (const FramesCase& c : kFramesCases) {
        SCOPED_TRACE(c.name);
        const FramesRun one = c.run(1, c.stop);
        EXPECT_EQ(countedFrames(one.written, c.suffix), c.frames);
        EXPECT_EQ(one.frames.size(), std::size_t(c.kept));
        EXPECT_EQ(one.stopFlag, 0);
        ASSERT_EQ(one.messages.size(), 1);
        EXPECT_TRUE(one.messages[0].contains("p3.jpg")) << one.messages[0].toStdString();
    }
}

TEST(FramesOnWorkersTest, FramesOnWorkersStopAtTheTaskSelectedForThePreview) {
    // With the first task row selected, the preview mode applies that row alone.
    EXPECT_TRUE(gifRun(4, 0, 2, 1) == gifRun(1, 0, 1));
    EXPECT_FALSE(gifRun(4, 0, 2, 2) == gifRun(1, 0, 1));
}

}  // namespace

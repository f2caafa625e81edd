/*
 * Feeds damaged AVI, MPEG and WMV files to GraphicEngine and accepts either a working video or a
 * GraphicEngineError. For each container ffmpeg makes a four-frame seed, from which the test
 * derives 48 truncated and 120 mutated copies. Each copy overwrites the same file and goes through
 * readDamaged, which opens it, seeks about in it and closes it.
 */
#include "platform/graphicengine/GraphicEngine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace pixmoor::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Opens a damaged video and reads frames from it as the frame extraction does: every failure
// must be a GraphicEngineError, never a crash, a hang or a picture of the wrong size.
void readDamaged(const QString& path) {
    GraphicEngine engine;
    try {
        const double total = engine.OpenVideo(path);
        ASSERT_GT(total, 0);
        engine.VideoFrameRate();
        // Goes forward, one step back and then to the last frame, so that both decoding onwards
        // and seeking backwards meet the damage.
        for (double f : {1.0, 2.0, 4.0, 3.0, total}) {
            // Caught per frame, so one unreadable frame does not keep the later seeks from being
            // tried.
            try {
                engine.SeekVideoFrame(f);
                ASSERT_GT(engine.ImageWidth(), 0);
            } catch (const GraphicEngineError&) {
            }
        }
    } catch (const GraphicEngineError&) {
    }
    // Also reached when OpenVideo has thrown, so closing must work without an open video.
    engine.CloseVideo();
}

}  // namespace

TEST(GraphicEngineVideoFuzz, TruncatedAndMutatedVideosFailCleanly) {
    ScratchDir dir;
    struct Case {
        const char* name;
        QStringList codec;
    };
    for (const Case& c : {Case{"seed.avi", {"-c:v", "mjpeg"}}, Case{"seed.mpg", {"-r", "25"}},
                          Case{"seed.wmv", {"-c:v", "wmv2"}}}) {
        const QString seedFile = dir.file(c.name);
        ASSERT_EQ(runProgram("ffmpeg", QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                   "testsrc=size=32x24:rate=25", "-frames:v", "4"}
                                           << c.codec << seedFile),
                  0);
        const QByteArray seed = readAll(seedFile);
        ASSERT_GT(seed.size(), 0) << c.name;
        const QString damaged = dir.file(QStringLiteral("damaged.") + seedFile.right(3));
        // Truncations at 48 points, then random damage to bytes anywhere in the file.
        for (int k = 0; k < 48; ++k) {
            // k = 0 gives an empty file and k = 47 still lacks the last forty-eighth, so the whole
            // seed is not among these copies.
            writeAll(damaged, seed.left(seed.size() * k / 48));
            readDamaged(damaged);
        }
        // The fixed seed repeats the same damage on each run, and it restarts for each container.
        std::mt19937 random(20240611);
        for (int i = 0; i < 120; ++i) {
            QByteArray data = seed;
            // The bound is drawn again before each pass; the first pass is certain and a seventh
            // impossible, so a copy gets one to six edits.
            for (int e = 0; e < 1 + int(random() % 6); ++e) {
                // Uses the current size, since an earlier edit may have removed bytes.
                const qsizetype at = qsizetype(random() % std::uint32_t(data.size()));
                switch (random() % 3) {
                    case 0:
                        data[at] = char(random());
                        break;
                    case 1:
                        data[at] = char(random() % 2 ? 0xFF : 0x00);
                        break;
                    default:
                        data.remove(at, 1 + qsizetype(random() % 16));
                        break;
                }
            }
            writeAll(damaged, data);
            readDamaged(damaged);
        }
    }
}

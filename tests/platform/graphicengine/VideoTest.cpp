/*
 * Exercises GraphicEngine's video reading and AVI writing against FFmpeg. Videos to read are
 * generated by the ffmpeg program, either with its moving test pattern or with grey levels that
 * encode the frame number, and then opened, sought in and compared by pixels. Movies the engine
 * writes are read back by readAvi through libavformat, independently of the engine. Writing
 * follows the order OpenAVI, AddAVIFrame, then CloseAVI or AbortAVI, and the tests check that an
 * existing file at the target survives until a complete movie replaces it.
 */
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/AviWriter.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/graphicengine/ImageFiles.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Five frames of FFmpeg's test pattern at 5 frames per second.
QString makeVideo(const ScratchDir& dir, const QString& name, const QStringList& codec) {
    const QString path = dir.file(name);
    const int rc = runProgram("ffmpeg", QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                    "testsrc=size=64x48:rate=5", "-frames:v", "5"}
                                            << codec << path);
    // An empty path reports that ffmpeg failed; the callers assert on it before opening anything.
    return rc == 0 ? path : QString();
}

// What readAvi finds in a movie. The defaults remain when the file cannot be opened, so a missing
// movie fails the comparisons with zero packets and no codec.
struct AviFacts {
    int packets = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    unsigned tag = 0;
    double rate = 0;
    int width = 0, height = 0;
};

AviFacts readAvi(const QString& path) {
    AviFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return facts;
    avformat_find_stream_info(format, nullptr);
    const AVStream* st = format->streams[0];
    facts.codec = st->codecpar->codec_id;
    facts.tag = st->codecpar->codec_tag;
    // The average rate is unset when its numerator is 0; the stream's base rate then stands in for
    // it.
    facts.rate = av_q2d(st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate);
    facts.width = st->codecpar->width;
    facts.height = st->codecpar->height;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        // Adds 1 for a packet of the first stream and 0 for one of another stream. For the codecs
        // tested here a packet holds one picture, so this counts frames.
        facts.packets += packet->stream_index == 0;
        // The same packet object is reused, so its data must be released before the next read.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return facts;
}

}  // namespace

TEST(GraphicEngineVideo, FiveFramesAtTheirRate) {
    ScratchDir dir;
    struct Case {
        const char* name;
        QStringList codec;
    };
    // MPEG-4 in MP4 states its frame count; MPEG-TS does not, so the frames are counted.
    for (const Case& c :
         {Case{"clip.mp4", {"-c:v", "mpeg4"}}, Case{"clip.ts", {"-c:v", "mpeg2video"}},
          Case{"clip.avi", {"-c:v", "mjpeg"}}}) {
        const QString video = makeVideo(dir, c.name, c.codec);
        ASSERT_FALSE(video.isEmpty()) << c.name;
        GraphicEngine engine;
        // OpenVideo returns the number of frames, not a duration: five frames at 5 per second
        // would last one second.
        EXPECT_DOUBLE_EQ(engine.OpenVideo(video), 5.0) << c.name;
        EXPECT_DOUBLE_EQ(engine.VideoFrameRate(), 5.0) << c.name;
        QList<QImage> forward;
        for (int f = 1; f <= 5; ++f) {
            engine.SeekVideoFrame(f);
            ASSERT_EQ(engine.image().size(), QSize(64, 48)) << c.name;
            // Kept as the reference for the seeks below. Frame f is stored at index f - 1.
            forward << engine.image();
        }
        // Each frame differs from the one before (the pattern moves) and seeking back finds it
        // again.
        for (int f = 1; f < 5; ++f)
            EXPECT_GT(maxChannelDifference(forward[f], forward[f - 1]), 0) << c.name << f;
        // Mixes jumps back and forward, so a decoder left in the wrong state by an earlier seek
        // would return a picture that differs from the first pass.
        for (int f : {3, 1, 5, 2}) {
            engine.SeekVideoFrame(f);
            EXPECT_EQ(maxChannelDifference(engine.image(), forward[f - 1]), 0) << c.name << f;
        }
        engine.SeekVideoFrame(99);  // clamped to the last frame
        EXPECT_EQ(maxChannelDifference(engine.image(), forward[4]), 0) << c.name;
        engine.CloseVideo();
        engine.CloseVideo();  // closing twice is harmless
        // After closing, a seek is an error and does not return the last picture again.
        EXPECT_THROW(engine.SeekVideoFrame(1), GraphicEngineError);
    }
    GraphicEngine engine;
    EXPECT_THROW(engine.OpenVideo(dir.file("missing.mp4")), GraphicEngineError);
    // A video extension with content of no known format: the name alone must not be enough to open
    // it.
    writeAll(dir.file("noise.avi"), QByteArray(4096, 'z'));
    EXPECT_THROW(engine.OpenVideo(dir.file("noise.avi")), GraphicEngineError);
}

TEST(GraphicEngineVideo, AviWrittenWithEachEncodableCodecReadsBack) {
    ScratchDir dir;
    struct Case {
        const char* fourcc;
        AVCodecID codec;
        QSize size;  // 66 x 50 padded to what the codec takes
    };
    // The first two codecs work in blocks of 4 x 4 pixels, so 66 x 50 grows to the next multiples
    // of four, 68 x 52. The other two keep the size as it is.
    for (const Case& c : {Case{"msvc", AV_CODEC_ID_MSVIDEO1, {68, 52}},
                          Case{"cvid", AV_CODEC_ID_CINEPAK, {68, 52}},
                          Case{"mrle", AV_CODEC_ID_MSRLE, {66, 50}},
                          Case{"DIVX", AV_CODEC_ID_MPEG4, {66, 50}}}) {
        ASSERT_TRUE(AviWriter::isAvailable(c.fourcc)) << c.fourcc;
        const QString movie = dir.file(QStringLiteral("%1.avi").arg(c.fourcc));
        // An older file at the target shows when the new movie takes its place.
        writeAll(movie, "an older movie");
        GraphicEngine engine;
        engine.LoadFromBinary(ImageFiles::encode(patternImage(66, 50), "BMP"), "BMP");
        engine.OpenAVI(movie, 3, c.fourcc);
        // Three pictures shown two seconds each: the caller passes pictures x seconds.
        engine.AddAVIFrame(-1, 6);
        // A picture of another size than the first. The movie keeps the size set by the first
        // picture, which the width and height checks below rely on.
        engine.LoadFromBinary(ImageFiles::encode(bandImage(80, 60, 7), "BMP"), "BMP");
        engine.AddAVIFrame(-1, 6);
        EXPECT_EQ(readAll(movie), "an older movie");  // replaced only when complete
        engine.AddAVIFrame(-1, 6);
        engine.CloseAVI();

        const AviFacts facts = readAvi(movie);
        EXPECT_EQ(facts.codec, c.codec) << c.fourcc;
        EXPECT_EQ(facts.packets, 3) << c.fourcc;
        // One picture every two seconds is 1 / 2 = 0.5 frames per second.
        EXPECT_DOUBLE_EQ(facts.rate, 0.5) << c.fourcc;
        EXPECT_EQ(facts.width, c.size.width()) << c.fourcc;
        EXPECT_EQ(facts.height, c.size.height()) << c.fourcc;
        const QByteArray tag = QByteArray(c.fourcc);
        // MKTAG puts the first character in the lowest byte, as the tag is stored in the file. The
        // comparison is case-sensitive, so "DIVX" must not come back in lower case.
        EXPECT_EQ(facts.tag, unsigned(MKTAG(tag[0], tag[1], tag[2], tag[3]))) << c.fourcc;
    }
    // Checked once all movies are closed: no working copy may stay in the temporary folder.
    EXPECT_TRUE(QDir(pixmoor::app::TempFolder::path()).entryList({"*.avi"}, QDir::Files).isEmpty());
}

TEST(GraphicEngineVideo, AviCodecsThatCannotBeWrittenAreReported) {
    ScratchDir dir;
    GraphicEngine engine;
    for (const char* fourcc : {"iv50"}) {
        EXPECT_FALSE(AviWriter::isAvailable(fourcc));
        try {
            engine.OpenAVI(dir.file("x.avi"), 2, fourcc);
            // Reached only when OpenAVI did not throw; the catch block below checks the text of
            // the error.
            ADD_FAILURE() << fourcc << " was accepted";
        } catch (const GraphicEngineError& e) {
            // The message must give the reason and name the codec, so that a user can tell which
            // choice was refused.
            EXPECT_TRUE(e.message().contains("not available")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(fourcc)) << e.message().toStdString();
        }
    }
    EXPECT_THROW(engine.OpenAVI(dir.file("x.avi"), 2, "zzzz"), GraphicEngineError);
    // The refused calls above must not leave a half-opened movie, so adding and closing both fail
    // here.
    EXPECT_THROW(engine.AddAVIFrame(-1, 2), GraphicEngineError);  // nothing open
    EXPECT_THROW(engine.CloseAVI(), GraphicEngineError);

    // A movie closed without frames writes nothing and leaves the old file alone.
    writeAll(dir.file("old.avi"), "old");
    engine.OpenAVI(dir.file("old.avi"), 2, "msvc");
    EXPECT_THROW(engine.AddAVIFrame(-1, 2), GraphicEngineError);  // no picture loaded
    // Here a movie is open but holds no frames, because the only attempt to add one was refused.
    EXPECT_THROW(engine.CloseAVI(), GraphicEngineError);
    EXPECT_EQ(readAll(dir.file("old.avi")), "old");
    engine.LoadFromBinary(ImageFiles::encode(patternImage(8, 8), "BMP"), "BMP");
    // Opening the same target again works only if the failed close has released the earlier movie.
    engine.OpenAVI(dir.file("old.avi"), 2, "msvc");
    // Position -1 appends, as in the other calls; an explicit position is refused even though a
    // picture is loaded.
    EXPECT_THROW(engine.AddAVIFrame(3, 2), GraphicEngineError);  // only appending
}

TEST(GraphicEngineVideo, AnAbortedMovieLeavesNothingBehind) {
    ScratchDir dir;
    writeAll(dir.file("kept.avi"), "the user's movie");
    GraphicEngine engine;
    engine.LoadFromBinary(ImageFiles::encode(patternImage(16, 16), "BMP"), "BMP");
    engine.OpenAVI(dir.file("kept.avi"), 2, "msvc");
    // One frame is added first, so that aborting has unfinished output to discard and not merely
    // an empty movie.
    engine.AddAVIFrame(-1, 2);
    engine.AbortAVI();
    EXPECT_EQ(readAll(dir.file("kept.avi")), "the user's movie");
    EXPECT_TRUE(QDir(pixmoor::app::TempFolder::path()).entryList({"*.avi"}, QDir::Files).isEmpty());
    EXPECT_THROW(engine.CloseAVI(), GraphicEngineError);  // nothing is open any more
    engine.AbortAVI();                                    // and aborting again is harmless
}

namespace {

// A video of `frames` flat grey frames whose level tells the frame: frame n (from 1) has the
// grey level (n - 1) * 5.
QString makeCountingVideo(const ScratchDir& dir, const QString& name, int frames,
                          const QStringList& codec = {}) {
    // The filter's N starts at 0, so frame 1 is black and frame 50 has level 49 * 5 = 245. Frame
    // 52 reaches 255, so a longer video could no longer tell its frames apart.
    const QString path = dir.file(name);
    const int rc = runProgram(
        "ffmpeg", QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "nullsrc=s=64x48:r=25,format=rgb24,geq=r='N*5':g='N*5':b='N*5'",
                              "-frames:v", QString::number(frames)}
                      << codec << path);
    return rc == 0 ? path : QString();
}

// The frame number the engine's current picture shows.
int shownFrame(const GraphicEngine& engine) {
    const QImage& image = engine.image();
    // Rounding absorbs an error of up to two levels from lossy coding: a level of 98 gives 19.6,
    // rounded to 20, hence frame 21, whose exact level is 100.
    return int(std::lround(qGray(image.pixel(image.width() / 2, image.height() / 2)) / 5.0)) + 1;
}

}  // namespace

TEST(GraphicEngineVideo, FramesCountedAndFoundByTheirPixelsInAviMpgAndWmv) {
    ScratchDir dir;
    struct Case {
        const char* name;
        QStringList codec;
    };
    // MPEG-1 system streams and ASF state no frame count: the frames are counted.
    for (const Case& c : {Case{"clip.avi", {"-c:v", "mpeg4", "-g", "12"}},
                          Case{"clip.mpg", {"-bf", "2"}}, Case{"clip.wmv", {"-c:v", "wmv2"}}}) {
        // The codec options make seeking harder: "-g 12" places key frames up to 12 frames apart,
        // and "-bf 2" allows B-frames, which are stored in another order than they are shown.
        const QString video = makeCountingVideo(dir, c.name, 50, c.codec);
        ASSERT_FALSE(video.isEmpty()) << c.name;
        GraphicEngine engine;
        EXPECT_DOUBLE_EQ(engine.OpenVideo(video), 50.0) << c.name;
        EXPECT_DOUBLE_EQ(engine.VideoFrameRate(), 25.0) << c.name;
        // Forward in steps (as an extraction goes), then back and forth.
        for (int f : {1, 11, 21, 31, 41, 50, 2, 49, 25, 24, 26, 1, 37}) {
            engine.SeekVideoFrame(f);
            EXPECT_EQ(shownFrame(engine), f) << c.name << " " << f;
        }
        for (int f = 1; f <= 50; ++f) {
            engine.SeekVideoFrame(f);
            // Stops at the first wrong frame, since a shift would make the following ones fail as
            // well.
            ASSERT_EQ(shownFrame(engine), f) << c.name << " " << f;
        }
        // A second opening starts over.
        EXPECT_DOUBLE_EQ(engine.OpenVideo(video), 50.0) << c.name;
        engine.SeekVideoFrame(30);
        EXPECT_EQ(shownFrame(engine), 30) << c.name;
    }
}

TEST(GraphicEngineVideo, APlaylistNamedLikeAVideoReachesNoOtherProtocol) {
    ScratchDir dir;
    // A listening socket that records whether anything connects to it.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The system picks a free port in listen(), so the address can be built only afterwards.
    const QString segment = QStringLiteral("http://127.0.0.1:%1/seg.ts").arg(server.serverPort());
    // An HLS playlist and an ffconcat script, both pointing at the local server. FFmpeg recognises
    // such files by content, so the .avi name would not stop it from following the address inside.
    for (const QByteArray& playlist :
         {QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10,\n") +
              segment.toUtf8() + "\n#EXT-X-ENDLIST\n",
          QByteArray("ffconcat version 1.0\nfile '") + segment.toUtf8() + "'\n"}) {
        writeAll(dir.file("movie.avi"), playlist);
        GraphicEngine engine;
        EXPECT_THROW(engine.OpenVideo(dir.file("movie.avi")), GraphicEngineError);
        QCoreApplication::processEvents();
        // Waits up to 100 ms, so that a connection arriving shortly after the refusal is noticed
        // too.
        EXPECT_FALSE(server.hasPendingConnections() || server.waitForNewConnection(100));
    }
    // A name that looks like an address is still a file name.
    const QString odd = makeCountingVideo(dir, "http:clip.avi", 3, {"-c:v", "mjpeg"});
    ASSERT_FALSE(odd.isEmpty());
    GraphicEngine engine;
    // The three frames are found, so a colon in the name does not make the engine refuse a local
    // file.
    EXPECT_DOUBLE_EQ(engine.OpenVideo(odd), 3.0);
}

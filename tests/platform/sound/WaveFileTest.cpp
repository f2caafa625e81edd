// Reading WAVE files held in memory, and the rules of playing one sound at a time.
#include "platform/sound/PlaySound.h"
#include "platform/sound/WaveFile.h"
#include "tests/support/FuzzMutations.h"

#include <gtest/gtest.h>

using namespace pixmoor::sound;

namespace {

// Copies the value's bytes in the machine's own order, which on a little-endian machine is the
// order WAVE files use.
QByteArray u32(quint32 v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}
QByteArray u16(quint16 v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}
// The chunk's body is 16 bytes: 2 + 2 + 4 + 4 + 2 + 2. For 16-bit stereo at 44100, a frame is 2 *
// 16 / 8 = 4 bytes and the byte rate is 176400.
QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 align = quint16(channels * bits / 8);
    return "fmt " + u32(16) + u16(tag) + u16(channels) + u32(rate) + u32(rate * align) +
           u16(align) + u16(bits);
}
// The RIFF size counts "WAVE" and the chunks but not the eight bytes of "RIFF" and the size
// itself, hence the 4.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}
// Adds no padding byte, so samples should have an even length, as chunks in a RIFF file start at
// even offsets.
QByteArray dataChunk(const QByteArray& samples) {
    return "data" + u32(quint32(samples.size())) + samples;
}

// Keeps its state in the test's own variables, because the test gives the sink away to
// setSoundSink() and still has to read the counts afterwards.
struct Recorder : SoundSink {
    int* starts;
    bool* playing;
    Recorder(int* s, bool* p) : starts(s), playing(p) {}
    bool isPlaying() const override { return *playing; }
    // The sound counts as playing until stop() is called; it does not end by itself.
    bool start(const WaveData&) override {
        ++*starts;
        *playing = true;
        return true;
    }
    void stop() override { *playing = false; }
};

}  // namespace

// An odd chunk is followed by a padding byte that its size leaves out: "abc" has size 3 but takes
// four bytes. In the file cut short, the data chunk claims 1000 bytes and 63 are there; with
// frames of 2 * 16 / 8 = 4 bytes, 15 whole frames or 60 bytes remain.
TEST(WaveFile, ReadsPcmAndFloatAndRefusesTheRest) {
    const QByteArray samples(64, '\x10');
    const struct {
        const char* what;
        QByteArray file;
        bool ok;
        QAudioFormat::SampleFormat format;
        qsizetype bytes;
    } cases[] = {
        {"8-bit mono", riff(fmtChunk(1, 1, 8000, 8) + dataChunk(samples)), true,
         QAudioFormat::UInt8, 64},
        {"16-bit stereo", riff(fmtChunk(1, 2, 44100, 16) + dataChunk(samples)), true,
         QAudioFormat::Int16, 64},
        {"float", riff(fmtChunk(3, 1, 22050, 32) + dataChunk(samples)), true, QAudioFormat::Float,
         64},
        {"odd chunk before fmt",
         riff("LIST" + u32(3) + "abc" + '\0' + fmtChunk(1, 1, 8000, 8) + dataChunk(samples)), true,
         QAudioFormat::UInt8, 64},
        {"data cut short at the end",
         riff(fmtChunk(1, 2, 8000, 16) + "data" + u32(1000) + samples.left(63)), true,
         QAudioFormat::Int16, 60},
        {"24-bit", riff(fmtChunk(1, 1, 8000, 24) + dataChunk(samples)), false,
         QAudioFormat::Unknown, 0},
        {"compressed", riff(fmtChunk(2, 1, 8000, 4) + dataChunk(samples)), false,
         QAudioFormat::Unknown, 0},
        {"data before fmt", riff(dataChunk(samples) + fmtChunk(1, 1, 8000, 8)), false,
         QAudioFormat::Unknown, 0},
        {"no channels", riff(fmtChunk(1, 0, 8000, 8) + dataChunk(samples)), false,
         QAudioFormat::Unknown, 0},
        {"not RIFF", QByteArray("RIFX") + QByteArray(40, 'x'), false, QAudioFormat::Unknown, 0},
    };
    for (const auto& c : cases) {
        const std::optional<WaveData> wave = parseWave(c.file);
        ASSERT_EQ(wave.has_value(), c.ok) << c.what;
        // Refused files end here, so the format and byte count in their rows are not compared.
        if (!wave)
            continue;
        EXPECT_EQ(wave->format.sampleFormat(), c.format) << c.what;
        EXPECT_EQ(wave->samples.size(), c.bytes) << c.what;
    }
}

TEST(WaveFile, NoStopLeavesAPlayingSoundAlone) {
    int starts = 0;
    bool playing = false;
    // The recorder points at this test's local variables, so the previous sink has to be back in
    // place before the test returns.
    auto previous = setSoundSink(std::make_unique<Recorder>(&starts, &playing));
    const QByteArray wave = riff(fmtChunk(1, 1, 8000, 8) + dataChunk(QByteArray(80, '\x80')));
    const unsigned flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP | SND_NOWAIT;
    // The flags keep the values of the Windows API: 1 + 2 + 4 + 0x10 + 0x2000.
    EXPECT_EQ(flags, 0x2017u);
    EXPECT_TRUE(PlaySound(wave, flags));
    // The first sound still plays, so NOSTOP refuses the second and the sink is not started again.
    EXPECT_FALSE(PlaySound(wave, flags));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(PlaySound(wave, SND_ASYNC | SND_MEMORY));  // without NOSTOP: starts again
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(PlaySound(QByteArray(), 0));  // no sound: stops it
    EXPECT_FALSE(playing);
    // Nothing is playing by now, so the refusal comes from the data and not from NOSTOP.
    EXPECT_FALSE(PlaySound("RIFF junk", flags));
    EXPECT_EQ(starts, 2);
    setSoundSink(std::move(previous));
}

TEST(WaveFileFuzz, DamagedFilesAreReadWithinTheirBytes) {
    // The junk chunk of odd length with its padding byte gives the damage a chunk to hit that the
    // parser has to step over.
    const QByteArray seed = riff(fmtChunk(1, 2, 8000, 16) + "junk" + u32(5) + "12345" + '\0' +
                                 dataChunk(QByteArray(96, '\x22')));
    pixmoor::test::ForEachDamagedCopy(seed, 2000, [](const QByteArray& bytes) {
        const std::optional<WaveData> wave = parseWave(bytes);
        if (!wave)
            return;
        EXPECT_LE(wave->samples.size(), bytes.size());
        // A file that is accepted must have whole frames of a size other than zero, or this
        // division would itself fail.
        EXPECT_EQ(wave->samples.size() % wave->format.bytesPerFrame(), 0);
        EXPECT_GE(wave->format.channelCount(), 1);
    });
}

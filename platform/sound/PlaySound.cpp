/*
 * Plays one sound at a time through a replaceable sink. PlaySound() checks the flags, parses the
 * bytes and hands the samples to the current sink, which is created when first needed. The
 * standard sink keeps its own hold on the samples, because playing goes on after the call has
 * returned.
 */
#include "platform/sound/PlaySound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace pixmoor::sound {
namespace {

// The default audio output, fed from a buffer holding the samples.
class AudioOutputSink final : public SoundSink {
public:
    // Once the samples run out the sink turns idle, so a finished sound no longer counts as
    // playing.
    bool isPlaying() const override { return sink_ && sink_->state() == QAudio::ActiveState; }

    bool start(const WaveData& wave) override {
        // Closes the buffer too, which must not be open when its data is replaced.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(wave.format))
            return false;
        samples_ = wave.samples;
        buffer_.setData(samples_);
        if (!buffer_.open(QIODevice::ReadOnly))
            return false;
        sink_ = std::make_unique<QAudioSink>(device, wave.format);
        sink_->start(&buffer_);
        return sink_->error() == QAudio::NoError;
    }

    void stop() override {
        if (sink_) {
            sink_->stop();
            sink_.reset();
        }
        buffer_.close();
    }

private:
    QByteArray samples_;
    QBuffer buffer_;
    // Declared last, so it is destroyed before the buffer it reads from.
    std::unique_ptr<QAudioSink> sink_;
};

std::unique_ptr<SoundSink>& currentSink() {
    static std::unique_ptr<SoundSink> sink;
    if (!sink)
        sink = std::make_unique<AudioOutputSink>();
    return sink;
}

}  // namespace

std::unique_ptr<SoundSink> setSoundSink(std::unique_ptr<SoundSink> sink) {
    // currentSink() makes a sink when there is none, so the one returned is not null. A null
    // replacement is filled in on the next use.
    std::unique_ptr<SoundSink> previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

bool PlaySound(const QByteArray& wave, unsigned flags) {
    SoundSink& sink = *currentSink();
    // Comes before the flag checks, so stopping needs no SND_MEMORY and SND_NOSTOP does not
    // prevent it.
    if (wave.isEmpty()) {
        sink.stop();
        return true;
    }
    if (!(flags & SND_MEMORY))
        return false;
    if ((flags & SND_NOSTOP) && sink.isPlaying())
        return false;
    const std::optional<WaveData> data = parseWave(wave);
    return data && sink.start(*data);
}

}  // namespace pixmoor::sound

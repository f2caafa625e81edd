#pragma once

#include "platform/sound/WaveFile.h"

#include <QByteArray>

#include <memory>

// Sound played from a WAVE file in memory, in the manner of the system's play-sound call: one
// sound at a time, started asynchronously; with SND_NOSTOP a sound already playing is left to
// play and the call fails.
namespace pixmoor::sound {

inline constexpr unsigned SND_SYNC = 0x0000;
inline constexpr unsigned SND_ASYNC = 0x0001;
inline constexpr unsigned SND_NODEFAULT = 0x0002;
inline constexpr unsigned SND_MEMORY = 0x0004;
inline constexpr unsigned SND_NOSTOP = 0x0010;
inline constexpr unsigned SND_NOWAIT = 0x2000;

// Where sounds go: the audio output, or a fake in tests.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // True while a sound started here still plays.
    virtual bool isPlaying() const = 0;
    // Starts `wave` in place of whatever plays; false when the output refuses it.
    virtual bool start(const WaveData& wave) = 0;
    virtual void stop() = 0;
};

// Replaces the sink (nullptr: the audio output again, made on first use). Returns the old one.
std::unique_ptr<SoundSink> setSoundSink(std::unique_ptr<SoundSink> sink);

// Plays `wave` (the bytes of a WAVE file; `flags` must hold SND_MEMORY). An empty `wave` stops
// the sound that plays. With SND_NOSTOP nothing changes while a sound plays and the result is
// false. False also for bytes that are no playable WAVE file. Playing is always asynchronous.
bool PlaySound(const QByteArray& wave, unsigned flags);

}  // namespace pixmoor::sound

#pragma once

#include "platform/sound/PlaySound.h"

namespace pixmoor::test {

// A sound sink that plays nothing: it counts the sounds started and plays "until told".
struct SoundRecord {
    int starts = 0;
    int stops = 0;
    bool playing = false;
};

class RecordingSoundSink final : public sound::SoundSink {
public:
    explicit RecordingSoundSink(SoundRecord& record) : record_(record) {}
    bool isPlaying() const override { return record_.playing; }
    bool start(const sound::WaveData&) override {
        ++record_.starts;
        record_.playing = true;
        return true;
    }
    void stop() override {
        ++record_.stops;
        record_.playing = false;
    }

private:
    SoundRecord& record_;
};

}  // namespace pixmoor::test

#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <optional>

namespace pixmoor::sound {

// The samples of a RIFF WAVE file and their format.
struct WaveData {
    QAudioFormat format;
    QByteArray samples;
};

// Reads a RIFF WAVE file held in memory: PCM with 8, 16 or 32 bits per sample, or 32-bit float,
// 1 to 8 channels. Chunk sizes are checked against the data; a "data" chunk that runs past the
// end is cut at the end. Anything else (not RIFF WAVE, no "fmt " before "data", another
// encoding) gives nothing.
std::optional<WaveData> parseWave(const QByteArray& file);

}  // namespace pixmoor::sound

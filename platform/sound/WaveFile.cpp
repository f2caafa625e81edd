/*
 * Walks the chunks of a RIFF file and returns the format with the samples of the first data chunk.
 * The format chunk must come first, since the samples are cut to whole frames of it. Formats
 * outside the short list in formatOf() give no result, while unknown chunks are skipped.
 */
#include "platform/sound/WaveFile.h"

#include <QtEndian>

#include <cstdint>

namespace pixmoor::sound {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads without a bounds check, so callers make sure that the bytes are there. The data need not
// be aligned.
std::uint16_t u16At(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(data.constData() + at);
}
std::uint32_t u32At(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(data.constData() + at);
}

// The sample format of a "fmt " chunk body, or nothing when it is not one we play.
std::optional<QAudioFormat> formatOf(const QByteArray& data, qsizetype at, qsizetype size) {
    // The fields read below, without the sub-format, end at byte 16.
    if (size < 16)
        return std::nullopt;
    std::uint16_t tag = u16At(data, at);
    const int channels = u16At(data, at + 2);
    // Dropping the top bit keeps the int from turning negative.
    const int rate = int(u32At(data, at + 4) & 0x7FFFFFFF);
    const int bits = u16At(data, at + 14);
    // The sub-format's first two bytes lie at 24 and 25, hence the 26. In a shorter body the tag
    // stays extensible and is refused below.
    if (tag == kFormatExtensible && size >= 26)
        tag = u16At(data, at + 24);  // the first two bytes of the sub-format GUID
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return std::nullopt;
    QAudioFormat format;
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    if (tag == kFormatPcm && bits == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (tag == kFormatPcm && bits == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (tag == kFormatPcm && bits == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    else if (tag == kFormatFloat && bits == 32)
        format.setSampleFormat(QAudioFormat::Float);
    else
        return std::nullopt;
    return format;
}

}  // namespace

std::optional<WaveData> parseWave(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    qsizetype at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored. Each round moves on by
    // at least 8, so the loop ends.
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qint64 size = u32At(file, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = file.size() - body;
        if (id == "fmt ") {
            // A cut-off format chunk is refused, whereas a cut-off data chunk is played as far as
            // it goes.
            if (size > available)
                return std::nullopt;
            format = formatOf(file, body, qsizetype(size));
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            const qsizetype frame = format->bytesPerFrame();
            // Example: 16-bit stereo has 4-byte frames, so a chunk that claims 2000 bytes with
            // 1002 present gives 1000.
            qsizetype length = qsizetype(qMin<qint64>(size, available));
            length -= length % frame;
            return WaveData{*format, file.mid(body, length)};
        }
        // Chunks are padded to an even size.
        const qint64 next = qint64(body) + size + (size & 1);
        // Computed in 64 bits, as a size near 4 GB could overflow a 32-bit position. A body at 20
        // with size 5 puts the next chunk at 26.
        if (next > file.size())
            break;
        at = qsizetype(next);
    }
    return std::nullopt;
}

}  // namespace pixmoor::sound

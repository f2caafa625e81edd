// Frames of a scanner turned into one image, row by row as the bytes arrive.
#include "platform/scan/ScanImageBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pixmoor::scan {

namespace {

// Collects the rows of a scan in one tightly packed buffer and makes a QImage of it at the end.
// Each frame needs beginFrame, then append as often as data comes, then endFrame; image gives a
// picture only after the frame marked last has ended. beginFrame checks the announced layout and
// fixes the output kind, append cuts the byte stream into lines, and storeLine converts each line
// into the row that outputRow supplies. The frames of a three-pass scan fill the same rows, one
// channel each.
constexpr std::size_t kMaxBytesPerLine = std::size_t(1) << 26;
// Announced images up to this size get their memory at once; larger ones grow as lines come.
constexpr std::size_t kReserveLimit = std::size_t(1) << 28;

// The result serves both as the byte offset within an RGB pixel and as the bit number in
// framesSeen_; -1 means the frame is not a single colour.
int channelOf(FrameParameters::Format format) {
    switch (format) {
        case FrameParameters::Red: return 0;
        case FrameParameters::Green: return 1;
        case FrameParameters::Blue: return 2;
        default: return -1;
    }
}

// The high byte of each host-order 16-bit sample.
inline void copyHighBytes(const std::uint8_t* src, std::uint8_t* dst, int count, int dstStep) {
    for (int i = 0; i < count; ++i) {
        std::uint16_t sample;
        // Copied rather than cast, since the source may not be aligned. A sample of 0x12FF gives
        // 0x12: the low byte is cut, not rounded.
        std::memcpy(&sample, src + 2 * std::size_t(i), 2);
        dst[std::size_t(i) * dstStep] = std::uint8_t(sample >> 8);
    }
}

// 1-bit samples, most significant bit first, as 0 or 255.
inline void expandBits(const std::uint8_t* src, std::uint8_t* dst, int count, int dstStep) {
    for (int i = 0; i < count; ++i) {
        // Pixel 10 is in byte 10 >> 3 = 1, shifted right by 7 - 2 = 5.
        const bool set = (src[i >> 3] >> (7 - (i & 7))) & 1;
        dst[std::size_t(i) * dstStep] = set ? 255 : 0;
    }
}

}  // namespace

// Drops the rows gathered so far and closes the frame, so a later append is refused too. Returns
// false for callers to pass on.
bool ScanImageBuilder::fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    kind_ = Kind::None;
    inFrame_ = false;
    pixels_.clear();
    return false;
}

bool ScanImageBuilder::beginFrame(const FrameParameters& p, QString* error) {
    if (complete_ || inFrame_)
        return fail(error, QStringLiteral("The scanner started a frame out of order"));
    const bool color = p.format != FrameParameters::Gray;
    const int channels = p.format == FrameParameters::RGB ? 3 : 1;
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        return fail(error, QStringLiteral("The scanner sends a pixel depth that is not supported"));
    if (p.pixelsPerLine <= 0 || p.pixelsPerLine > kMaxWidth || p.lines < -1)
        return fail(error, QStringLiteral("The scanner sends an image size that is not supported"));
    // Rounded up to whole bytes: 2551 one-bit pixels need (2551 + 7) / 8 = 319. Longer lines are
    // accepted as padded.
    const std::size_t needed = (std::size_t(p.pixelsPerLine) * channels * p.depth + 7) / 8;
    if (p.bytesPerLine <= 0 || std::size_t(p.bytesPerLine) < needed ||
        std::size_t(p.bytesPerLine) > kMaxBytesPerLine)
        return fail(error, QStringLiteral("The scanner sends lines of an unexpected length"));
    if (p.lines > 0 && std::int64_t(p.pixelsPerLine) * p.lines > kMaxPixels)
        return fail(error, QStringLiteral("The scanned image is too large"));

    // Gray of 16 bits shares the 8-bit kind, because storeLine keeps only the high bytes.
    const Kind kind = color ? Kind::Color : p.depth == 1 ? Kind::Mono : Kind::Gray;
    if (kind_ == Kind::None) {
        kind_ = kind;
        width_ = p.pixelsPerLine;
        rowBytes_ = kind == Kind::Mono ? (std::size_t(width_) + 7) / 8
                    : kind == Kind::Gray ? std::size_t(width_)
                                         : std::size_t(width_) * 3;
        height_ = 0;
        const std::size_t announced = p.lines > 0 ? std::size_t(p.lines) * rowBytes_ : 0;
        if (announced <= kReserveLimit)
            pixels_.reserve(announced);
    } else {
        // Only the single-colour frames of a three-pass scan follow one another.
        const int channel = channelOf(p.format);
        // The bit test refuses a colour sent twice. A frame of unknown length (-1) passes the
        // height test.
        if (channel < 0 || kind_ != Kind::Color || p.pixelsPerLine != width_ ||
            (framesSeen_ & (1 << channel)) || (p.lines >= 0 && p.lines != height_))
            return fail(error, QStringLiteral("The frames of the scan do not fit together"));
    }
    // Must be set before rows arrive, since outputRow tells the first frame by it: red alone gives
    // 1, red and green give 3.
    if (const int channel = channelOf(p.format); channel >= 0)
        framesSeen_ |= 1 << channel;
    params_ = p;
    line_.assign(std::size_t(p.bytesPerLine), 0);
    lineFill_ = 0;
    linesInFrame_ = 0;
    inFrame_ = true;
    return true;
}

// Gives nullptr for a row that has no place in the image. Only the first frame adds rows; later
// ones reuse them. The pointer holds only until the next row is added, as the buffer may move.
std::uint8_t* ScanImageBuilder::outputRow(std::int64_t y) {
    const bool firstFrame = framesSeen_ == 0 || std::has_single_bit(unsigned(framesSeen_));
    if (firstFrame && y >= height_) {
        // The first frame decides the height: up to its announced lines, or as many as come.
        if (params_.lines >= 0 && y >= params_.lines)
            return nullptr;
        if (std::int64_t(width_) * (y + 1) > kMaxPixels)
            return nullptr;
        pixels_.resize(std::size_t(y + 1) * rowBytes_);
        height_ = y + 1;
    }
    if (y >= height_)
        return nullptr;
    return pixels_.data() + std::size_t(y) * rowBytes_;
}

void ScanImageBuilder::storeLine(const std::uint8_t* line) {
    std::uint8_t* row = outputRow(linesInFrame_);
    // Counted even when the row is dropped, so append can notice a scan of unknown length that
    // outgrows the limit.
    ++linesInFrame_;
    if (!row)
        return;
    const int depth = params_.depth;
    const int channel = channelOf(params_.format);
    switch (kind_) {
        case Kind::Mono: std::memcpy(row, line, rowBytes_); break;
        case Kind::Gray:
            if (depth == 8)
                std::memcpy(row, line, rowBytes_);
            else
                copyHighBytes(line, row, width_, 1);
            break;
        case Kind::Color: {
            // For a green frame, pixel 2 lands at byte 2 * 3 + 1 = 7 of the row. RGB frames are
            // already interleaved and are copied sample by sample with step 1.
            std::uint8_t* dst = channel >= 0 ? row + channel : row;
            const int step = channel >= 0 ? 3 : 1;
            const int count = channel >= 0 ? width_ : width_ * 3;
            if (depth == 8 && channel < 0)
                std::memcpy(row, line, rowBytes_);
            else if (depth == 8)
                for (int x = 0; x < count; ++x)
                    dst[std::size_t(x) * 3] = line[x];
            else if (depth == 16)
                copyHighBytes(line, dst, count, step);
            else
                expandBits(line, dst, count, step);
            break;
        }
        case Kind::None: break;
    }
}

bool ScanImageBuilder::append(const std::uint8_t* data, std::size_t size, QString* error) {
    if (!inFrame_)
        return fail(error, QStringLiteral("The scanner sent data outside a frame"));
    const std::size_t bpl = line_.size();
    while (size > 0) {
        // With 100-byte lines, a 250-byte block stores two lines directly and keeps 50 bytes in
        // line_; the next block completes that line first. beginFrame ensures a line length above
        // 0, without which this loop would not advance.
        if (lineFill_ == 0 && size >= bpl) {
            // Whole lines straight from the caller's buffer.
            storeLine(data);
            data += bpl;
            size -= bpl;
            continue;
        }
        const std::size_t take = std::min(size, bpl - lineFill_);
        std::memcpy(line_.data() + lineFill_, data, take);
        lineFill_ += take;
        data += take;
        size -= take;
        if (lineFill_ == bpl) {
            storeLine(line_.data());
            lineFill_ = 0;
        }
    }
    if (params_.lines < 0 && std::int64_t(width_) * linesInFrame_ > kMaxPixels)
        return fail(error, QStringLiteral("The scanned image is too large"));
    return true;
}

bool ScanImageBuilder::endFrame(QString* error) {
    if (!inFrame_)
        return fail(error, QStringLiteral("The scanner ended a frame that was not started"));
    if (linesInFrame_ == 0)
        return fail(error, QStringLiteral("The scanner sent no image data"));
    // Bytes of an unfinished last line are not stored. Without the last-frame mark the builder
    // waits for another beginFrame.
    inFrame_ = false;
    if (params_.lastFrame)
        complete_ = true;
    return true;
}

QImage ScanImageBuilder::image() const {
    if (!complete_ || height_ == 0)
        return {};
    const QImage::Format format = kind_ == Kind::Mono   ? QImage::Format_Mono
                                  : kind_ == Kind::Gray ? QImage::Format_Grayscale8
                                                        : QImage::Format_RGB888;
    QImage result(width_, int(height_), format);
    if (result.isNull())
        return {};
    if (kind_ == Kind::Mono)
        result.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // a set bit is black
    // Copied row by row because QImage pads its lines to 4 bytes: 5 RGB pixels take 15 bytes here
    // but 16 there.
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(y), pixels_.data() + std::size_t(y) * rowBytes_, rowBytes_);
    return result;
}

}  // namespace pixmoor::scan

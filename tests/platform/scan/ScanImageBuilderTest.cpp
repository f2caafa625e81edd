// Frames of scanner data assembled into images: depths, formats, chunking, and damaged or
// lying parameters.
#include "platform/scan/ScanImageBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace pixmoor::scan;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds one frame in chunks of `chunk` bytes.
bool feed(ScanImageBuilder& b, const FrameParameters& p, const Bytes& data, std::size_t chunk,
          QString* error) {
    // Stops at the first step that refuses, leaving that step's message in error. The last chunk
    // is cut to what remains. A chunk of 0 would keep the loop from advancing, so callers pass at
    // least 1.
    if (!b.beginFrame(p, error))
        return false;
    for (std::size_t at = 0; at < data.size(); at += chunk)
        if (!b.append(data.data() + at, std::min(chunk, data.size() - at), error))
            return false;
    return b.endFrame(error);
}

// Callers give bytesPerLine separately from the width so that they can add padding or make the two
// disagree. A line count of -1 means the height is not known in advance. The frame counts as the
// last one unless told otherwise, which suits single-frame images.
FrameParameters params(FrameParameters::Format format, int depth, int width, int lines,
                       int bytesPerLine, bool last = true) {
    FrameParameters p;
    p.format = format;
    p.depth = depth;
    p.pixelsPerLine = width;
    p.lines = lines;
    p.bytesPerLine = bytesPerLine;
    p.lastFrame = last;
    return p;
}

}  // namespace

TEST(ScanImageBuilderTest, SingleFramesOfEveryDepthBecomeTheirImageFormat) {
    std::uint16_t sample16 = 0xAB12;  // host order: the high byte 0xAB is kept
    Bytes gray16(6);
    // Copying the sample with memcpy keeps the machine's own byte order, so the expected 0xAB
    // holds on little-endian and big-endian hosts.
    for (int i = 0; i < 3; ++i)
        std::memcpy(gray16.data() + 2 * i, &sample16, 2);
    // Each row isolates one layout. In the first, 3 pixels occupy 4 bytes and the 99s are padding
    // that must not appear as pixels. Ten one-bit pixels need 2 bytes. In the last row the leading
    // bits 1, 0, 1 are red, green and blue of the first pixel, giving (255, 0, 255); there a set
    // bit means full colour, while in one-bit grey it means black.
    const struct {
        const char* name;
        FrameParameters p;
        Bytes data;
        QImage::Format format;
        QRgb firstPixel;
    } cases[] = {
        {"gray 8 with padding", params(FrameParameters::Gray, 8, 3, 2, 4),
         {10, 20, 30, 99, 40, 50, 60, 99}, QImage::Format_Grayscale8, qRgb(10, 10, 10)},
        {"gray 16", params(FrameParameters::Gray, 16, 3, 1, 6), gray16, QImage::Format_Grayscale8,
         qRgb(0xAB, 0xAB, 0xAB)},
        {"gray 1 (set bit is black)", params(FrameParameters::Gray, 1, 10, 1, 2), {0x80, 0x00},
         QImage::Format_Mono, qRgb(0, 0, 0)},
        {"rgb 8", params(FrameParameters::RGB, 8, 2, 1, 6), {1, 2, 3, 4, 5, 6},
         QImage::Format_RGB888, qRgb(1, 2, 3)},
        {"rgb 1", params(FrameParameters::RGB, 1, 2, 1, 1), {0b10100000},
         QImage::Format_RGB888, qRgb(255, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scanner data arrives in pieces of arbitrary size, so the result must not depend on the
        // split. One byte at a time cuts through 16-bit samples, and three bytes cuts the 6-byte
        // lines in half, in the middle of a sample for 16-bit grey.
        for (std::size_t chunk : {std::size_t(1), std::size_t(3), c.data.size()}) {
            ScanImageBuilder b;
            QString error;
            ASSERT_TRUE(feed(b, c.p, c.data, chunk, &error)) << error.toStdString();
            const QImage image = b.image();
            EXPECT_EQ(image.format(), c.format);
            EXPECT_EQ(image.width(), c.p.pixelsPerLine);
            EXPECT_EQ(image.height(), c.p.lines);
            EXPECT_EQ(image.pixel(0, 0), c.firstPixel);
        }
    }
}

TEST(ScanImageBuilderTest, ThreeSingleColourFramesMakeOneColourImage) {
    ScanImageBuilder b;
    QString error;
    ASSERT_TRUE(feed(b, params(FrameParameters::Red, 8, 2, 1, 2, false), {10, 11}, 2, &error));
    // The red frame was passed with last set to false, so the builder has to wait for the other
    // colours.
    EXPECT_FALSE(b.complete());
    ASSERT_TRUE(feed(b, params(FrameParameters::Green, 8, 2, 1, 2, false), {20, 21}, 2, &error));
    // The blue frame leaves its height open with -1, which must still fit the one line of the two
    // frames before it.
    ASSERT_TRUE(feed(b, params(FrameParameters::Blue, 8, 2, -1, 2, true), {30, 31}, 2, &error));
    ASSERT_TRUE(b.complete());
    // Pixel 1 takes the second byte of the three frames: 11 from red, 21 from green, 31 from blue.
    EXPECT_EQ(b.image().pixel(1, 0), qRgb(11, 21, 31));
    // A repeated colour, or a frame of another width, is refused.
    ScanImageBuilder twice;
    ASSERT_TRUE(feed(twice, params(FrameParameters::Red, 8, 2, 1, 2, false), {1, 1}, 2, &error));
    EXPECT_FALSE(twice.beginFrame(params(FrameParameters::Red, 8, 2, 1, 2), &error));
    ScanImageBuilder wider;
    ASSERT_TRUE(feed(wider, params(FrameParameters::Red, 8, 2, 1, 2, false), {1, 1}, 2, &error));
    EXPECT_FALSE(wider.beginFrame(params(FrameParameters::Green, 8, 3, 1, 3), &error));
}

TEST(ScanImageBuilderTest, UnknownHeightGrowsAndShortFramesKeepWhatArrived) {
    ScanImageBuilder open;
    QString error;
    // Fifteen bytes at 2 per line make 7 whole lines and one byte over. Chunks of 4 do not line up
    // with the end of the data either.
    ASSERT_TRUE(feed(open, params(FrameParameters::Gray, 8, 2, -1, 2), Bytes(2 * 7 + 1, 5), 4,
                     &error));
    EXPECT_EQ(open.image().height(), 7);  // the partial last line is dropped

    ScanImageBuilder shorter;
    // Ten lines are announced but 6 bytes arrive, which is 3 lines. The image is cut to those and
    // the feed still succeeds.
    ASSERT_TRUE(feed(shorter, params(FrameParameters::Gray, 8, 2, 10, 2), Bytes(6, 5), 6, &error));
    EXPECT_EQ(shorter.image().height(), 3);

    ScanImageBuilder longer;
    // Ten bytes would be 5 lines. The surplus is dropped without an error, so the announced height
    // is also the upper limit.
    ASSERT_TRUE(feed(longer, params(FrameParameters::Gray, 8, 2, 2, 2), Bytes(10, 5), 10, &error));
    EXPECT_EQ(longer.image().height(), 2);  // lines beyond the announced ones are ignored

    ScanImageBuilder empty;
    // One byte is less than a single 2-byte line, so there is nothing to keep and the feed must
    // fail with a message, unlike the short frame above.
    EXPECT_FALSE(feed(empty, params(FrameParameters::Gray, 8, 2, 2, 2), Bytes(1, 5), 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ScanImageBuilderTest, ParametersThatDoNotFitAreRefused) {
    // All of these must be refused by beginFrame, before any data is taken. RGB at 16 bits needs 4
    // * 3 * 2 = 24 bytes per line, so 23 is one short. The row with too many pixels multiplies to
    // 2^31, one more than a signed 32-bit integer can hold, although its line length matches its
    // width.
    const FrameParameters bad[] = {
        params(FrameParameters::Gray, 12, 4, 4, 8),                        // depth
        params(FrameParameters::Gray, 8, 0, 4, 8),                         // no width
        params(FrameParameters::Gray, 8, 4, -2, 8),                        // lines
        params(FrameParameters::Gray, 8, 4, 4, 3),                         // line too short
        params(FrameParameters::RGB, 16, 4, 4, 23),                        // 24 bytes needed
        params(FrameParameters::Gray, 8, 1 << 20, 1, 1 << 20),             // too wide
        params(FrameParameters::Gray, 8, 1 << 17, 1 << 14, 1 << 17),       // too many pixels
        params(FrameParameters::Gray, 8, 4, 4, 1 << 27),                   // absurd line length
    };
    for (const auto& p : bad) {
        ScanImageBuilder b;
        QString error;
        EXPECT_FALSE(b.beginFrame(p, &error)) << p.depth << " " << p.pixelsPerLine;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Random parameters and data in random chunks: the builder either refuses with a message or
// gives an image no larger than announced, never a crash or an unbounded allocation.
TEST(ScanImageBuilderFuzzTest, RandomFramesAreReadOrRefused) {
    // The fixed seed gives the same sequence on every run, so a failing round can be reproduced.
    std::mt19937 random(7411);
    const FrameParameters::Format formats[] = {FrameParameters::Gray, FrameParameters::RGB,
                                               FrameParameters::Red, FrameParameters::Green,
                                               FrameParameters::Blue};
    for (int round = 0; round < 400; ++round) {
        ScanImageBuilder b;
        QString error;
        bool ok = true;
        const int frames = 1 + int(random() % 3);
        for (int f = 0; f < frames && ok; ++f) {
            FrameParameters p;
            p.format = formats[random() % 5];
            // The ranges reach past both ends on purpose: depths run from 0 to 17, widths from -2
            // to 37, lines from -2 to 27 and line lengths from -2 to 127, so valid, zero and
            // negative values all occur.
            p.depth = int(random() % 18);
            p.pixelsPerLine = int(random() % 40) - 2;
            p.lines = int(random() % 30) - 2;
            p.bytesPerLine = int(random() % 130) - 2;
            // The final frame of a round is always marked last; an earlier one is marked so about
            // half the time, which ends the round early at the break below.
            p.lastFrame = f == frames - 1 || random() % 2;
            ok = b.beginFrame(p, &error);
            Bytes data(random() % 3000);
            for (auto& byte : data)
                byte = std::uint8_t(random());
            // After a refusal ok is false, so nothing is appended to a frame that was not begun
            // and endFrame is skipped as well.
            for (std::size_t at = 0; ok && at < data.size();) {
                const std::size_t n = std::min<std::size_t>(1 + random() % 200, data.size() - at);
                ok = b.append(data.data() + at, n, &error);
                at += n;
            }
            ok = ok && b.endFrame(&error);
            if (ok && p.lastFrame)
                break;
        }
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // The image is requested whether or not the builder is complete, so that an unfinished
        // state is exercised too; its content is checked for complete images alone. Widths drawn
        // above stop at 37, within the limit of 40.
        const QImage image = b.image();
        if (b.complete()) {
            ASSERT_FALSE(image.isNull());
            EXPECT_LE(image.width(), 40);
        }
    }
}

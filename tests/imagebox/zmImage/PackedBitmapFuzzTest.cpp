// Damaged packed bitmaps and cursor files: a clear error or a picture, never a fault.
#include "imagebox/zmImage/TzmCursors.h"
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImage/zmPackedBitmap.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// Reads `data`; only the image box's own errors may come out.
void ReadSafely(const QByteArray& data) {
    // The bitmap starts empty, so its width tells the outcome: above 0 after a good read, still 0
    // after an EImageBoxError. An exception of another type is not caught here and fails the
    // calling test.
    TBitmap image;
    try {
        zmPackedBitmap::Read(data, image);
        EXPECT_GT(image.Width(), 0);
    } catch (const EImageBoxError&) {
        EXPECT_EQ(image.Width(), 0);
    }
}

// Byte positions that decide the layout of a packed bitmap.
const int kHeaderFields[] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 14, 16, 32, 33, 35};

}  // namespace

TEST(PackedBitmapFuzzTest, TruncatedAndMutatedPackedBitmaps) {
    // A fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    for (const int depth : {1, 4, 8, 24}) {
        const QByteArray good = PackedBitmap(depth);
        // n runs from 0 to the full size inclusive, so the empty array and the undamaged bitmap
        // are read too.
        for (qsizetype n = 0; n <= good.size(); ++n)
            ReadSafely(good.left(n));
        for (const int at : kHeaderFields)
            for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                QByteArray bad = good;
                bad[at] = char(value);
                ReadSafely(bad);
            }
        for (int round = 0; round < 300; ++round) {
            QByteArray bad = good;
            for (int k = 0; k < 3; ++k)
                bad[qsizetype(random() % std::uint32_t(bad.size()))] = char(random());
            ReadSafely(bad);
        }
    }
}

TEST(PackedBitmapFuzzTest, CursorFilesLoadAndDamagedOnesAreIgnored) {
    ScratchDir dir;
    // A 2 x 2 cursor with hot spot (1, 1): directory, 32-bit colour rows, mask rows.
    QByteArray cur(
        "\0\0\2\0\1\0"
        "\2\2\0\0\1\0\1\0"
        "\x40\0\0\0\x16\0\0\0",
        22);
    QByteArray dib(40, '\0');
    // Little-endian header fields: size 40, width 2, height 4, one plane, 32 bits. The height
    // counts 2 colour rows plus 2 mask rows, so 16 colour bytes and two mask rows padded to 4
    // bytes follow. 40 + 16 + 8 = 64 is the \x40 in the directory, and \x16 is the offset 22 right
    // behind it.
    dib[0] = 40, dib[4] = 2, dib[8] = 4, dib[12] = 1, dib[14] = 32;
    cur += dib + QByteArray(16, '\x7f') + QByteArray(8, '\0');
    writeAll(dir.file("hand.cur"), cur);
    EXPECT_TRUE(TzmCursors::Load(300, dir.file("hand.cur")));
    const std::optional<QCursor> loaded = TzmCursors::Find(300);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->hotSpot(), QPoint(1, 1));
    TzmImage control;
    control.AddCursor(304, dir.file("hand.cur"));
    EXPECT_TRUE(TzmCursors::Find(304).has_value());

    std::mt19937 random(7);
    for (qsizetype n = 0; n < cur.size(); n += 3) {
        writeAll(dir.file("cut.cur"), cur.left(n));
        // The result is not checked: a cut file passes as long as Load returns instead of crashing
        // or throwing.
        TzmCursors::Load(301, dir.file("cut.cur"));
    }
    for (int round = 0; round < 200; ++round) {
        QByteArray bad = cur;
        bad[qsizetype(random() % std::uint32_t(bad.size()))] = char(random());
        writeAll(dir.file("bad.cur"), bad);
        TzmCursors::Load(302, dir.file("bad.cur"));
    }
    EXPECT_FALSE(TzmCursors::Load(303, dir.file("missing.cur")));
    EXPECT_FALSE(TzmCursors::Find(303).has_value());
}

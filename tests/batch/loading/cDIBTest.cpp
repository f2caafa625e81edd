/*
 * Feeds bitmap files and packed bitmaps to cDIB and checks what it accepts, reports and writes
 * back. The good input is encoded by Qt in memory, and bad input is made from it by cutting bytes
 * off or overwriting single header fields. Results are read back through QImage, so the written
 * files are judged by an independent reader. Refused files must announce themselves with one
 * message box, which DialogCounter answers so that no test waits for a user.
 */
#include "batch/loading/cDIB.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <random>

using namespace pixmoor;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::test::graphicengine::patternImage;
using pixmoor::test::loading::DialogCounter;

namespace {

QByteArray bmpOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Overwrites four bytes in place and doesn't grow the array, so at + 4 must lie within it. data()
// detaches a shared QByteArray, so patching a copy leaves the original as it was.
void put32(QByteArray& data, int at, std::uint32_t value) {
    qToLittleEndian<std::uint32_t>(value, data.data() + at);
}

}  // namespace

TEST(cDIB, ABitmapFileIsReadAndWrittenBackUnchanged) {
    ScratchDir dir;
    DialogCounter dialogs;
    // Both widths need row padding: 13 pixels of three bytes take 39 bytes stored as 40, and 9
    // pixels of one byte are stored as 12.
    for (const QImage& image : {patternImage(13, 7).convertToFormat(QImage::Format_RGB888),
                                patternImage(9, 5).convertToFormat(QImage::Format_Indexed8)}) {
        const QByteArray bmp = bmpOf(image);
        writeAll(dir.file("in.bmp"), bmp);
        cDIB dib;
        ASSERT_TRUE(dib.CreateFromFile(dir.file("in.bmp")));
        EXPECT_EQ(dib.FileType(), cDIB::kBitmapType);
        EXPECT_EQ(dib.Width(), image.width());
        EXPECT_EQ(dib.Height(), image.height());
        EXPECT_EQ(dib.BitCount(), image.depth() == 8 ? 8 : 24);
        // The 14 bytes are the file header. What remains before the pixels is the info header and,
        // for the 8-bit image, its palette.
        EXPECT_EQ(dib.SizeBitmapInfo(), dib.BitOffset() - 14);
        ASSERT_TRUE(dib.WriteToFile(dir.file("out.bmp")));
        const QImage back(dir.file("out.bmp"));
        // Both sides are converted because the reader may choose another pixel format than the one
        // that was saved.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
                  image.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_EQ(dialogs.messages, 0);
}

TEST(cDIB, BadFilesGiveFalseWithTheirMessage) {
    ScratchDir dir;
    DialogCounter dialogs;
    const QByteArray good = bmpOf(patternImage(8, 8).convertToFormat(QImage::Format_RGB888));
    QByteArray offsetBeyond = good, imageBeyond = good, smallInfo = good;
    // Three header fields are spoiled one at a time: the pixel offset at 10 points past the end,
    // the image size at 34 equals the whole file and so can't fit behind the headers, and the info
    // header size at 14 is 12 where 40 is usual.
    put32(offsetBeyond, 10, std::uint32_t(good.size() + 1));
    put32(imageBeyond, 34, std::uint32_t(good.size()));
    put32(smallInfo, 14, 12);
    const struct {
        const char* name;
        QByteArray data;  // empty: the file is not written
        const char* message;
    } cases[] = {
        {"missing.bmp", {}, "File does not exist:"},
        {"text.bmp", "GIF89a and more", "File is not a supported bitmap format:"},
        {"short.bmp", good.left(30), "File is not a supported bitmap format:"},
        {"truncated.bmp", good.left(good.size() - 10), "File is not a supported bitmap format:"},
        {"offset.bmp", offsetBeyond, "File is not a supported bitmap format:"},
        {"image.bmp", imageBeyond, "File is not a supported bitmap format:"},
        {"info.bmp", smallInfo, "File is not a supported bitmap format:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        if (!c.data.isEmpty())
            writeAll(path, c.data);
        cDIB dib;
        // The counter runs on through all the cases, so each one compares with its own starting
        // value.
        const int before = dialogs.messages;
        EXPECT_FALSE(dib.CreateFromFile(path));
        EXPECT_EQ(dialogs.messages, before + 1);
        EXPECT_EQ(dialogs.lastMessage, QString::fromLatin1(c.message) + "\r\n" + path);
        // After a failed load the object has nothing to write. All cases share this file name, so
        // one check after the loop shows that none of them created it.
        EXPECT_FALSE(dib.WriteToFile(dir.file("never.bmp")));
    }
    EXPECT_FALSE(QFile::exists(dir.file("never.bmp")));
}

TEST(cDIB, PackedBitmapsOfSixteenBitsOrMore) {
    ScratchDir dir;
    const QByteArray bmp = bmpOf(patternImage(6, 4).convertToFormat(QImage::Format_RGB888));
    // A packed bitmap starts at the info header, so the 14 bytes of the file header go. Header
    // offsets shrink with it: the image size moves from 34 to 20.
    QByteArray packed = bmp.mid(14);
    put32(packed, 20, std::uint32_t(packed.size() - 40));
    cDIB dib;
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed));
    // 14 + 40, as 24-bit pixels have no palette. The size expected next is that of the whole file,
    // with the header that cDIB has to supply itself.
    EXPECT_EQ(dib.BitOffset(), 54u);
    EXPECT_EQ(dib.SizeFileHeader(), std::uint32_t(bmp.size()));
    ASSERT_TRUE(dib.WriteToFile(dir.file("packed.bmp")));
    EXPECT_EQ(QImage(dir.file("packed.bmp")).convertToFormat(QImage::Format_RGB32),
              patternImage(6, 4)
                  .convertToFormat(QImage::Format_RGB888)
                  .convertToFormat(QImage::Format_RGB32));
    // A write that cannot happen is reported as such.
    EXPECT_FALSE(dib.WriteToFile(dir.file("no/such/folder/packed.bmp")));

    QByteArray eightBit = packed, noSize = packed;
    // Offset 14 is the bit count. The other bad inputs have an image size of zero, pixels cut to
    // 20 of their 80 bytes, and an incomplete info header.
    qToLittleEndian<std::uint16_t>(8, eightBit.data() + 14);
    put32(noSize, 20, 0);
    for (const QByteArray& bad : {eightBit, noSize, packed.left(60), packed.left(20)})
        EXPECT_FALSE(cDIB().CreateFromPackedDIBPointer(bad));
}

TEST(cDIBFuzz, DamagedFilesNeverReadOutsideTheData) {
    ScratchDir dir;
    DialogCounter dialogs;
    const QByteArray good = bmpOf(patternImage(11, 6).convertToFormat(QImage::Format_Indexed8));
    // The fixed seed repeats the same damage in each run, so a failure can be reproduced.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<qsizetype> at(0, 61);  // the headers
    for (int i = 0; i < 300; ++i) {
        // Every third round cuts the file to i % 10 tenths, from nothing at all in round 0 to 90
        // percent in round 9. The other rounds keep the full length.
        QByteArray copy = i % 3 == 0 ? good.left(good.size() * (i % 10) / 10) : good;
        // One to five bytes are changed. Copies of 62 bytes or fewer are left as they are, because
        // the offsets drawn go up to 61.
        for (int c = 0; c < 1 + i % 5 && copy.size() > 62; ++c)
            copy[at(random)] = char(byte(random));
        writeAll(dir.file("f.bmp"), copy);
        cDIB dib;
        if (dib.CreateFromFile(dir.file("f.bmp"))) {
            // Damaged files may still be accepted, but then the pixels they claim must lie within
            // the data. The sum is made in 64 bits, as two large 32-bit fields could wrap around
            // and look small.
            EXPECT_LE(qint64(dib.BitOffset()) + dib.SizeImage(), copy.size());
            EXPECT_TRUE(dib.WriteToFile(dir.file("g.bmp")));
        }
        cDIB packed;
        // Either answer is fine here, the call only has to come back. The minimum keeps sliced()
        // within copies shorter than 14 bytes.
        packed.CreateFromPackedDIBPointer(
            QByteArrayView(copy).sliced(std::min<qsizetype>(14, copy.size())));
    }
}

// The pack layout byte for byte, written by the writer and read back by the reader.
#include "generators/ImagePack/ImagePackReader.h"
#include "generators/ImagePack/ImagePackWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace pixmoor::ImagePack {
namespace {

// The bytes step by 7 modulo 256, so bytes(3, 'a') is 97, 104, 111. Since 7 is odd, the pattern
// first repeats after 256 bytes, and longer blocks contain zero bytes too. Code that stopped at a
// zero would be caught.
QByteArray bytes(int size, char seed) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i * 7);
    return data;
}

// A pack built in memory: the target and the index file are buffers.
struct MemoryPack {
    QByteArray file;
    QByteArray indexFile;
    QBuffer target{&file};
    QBuffer index{&indexFile};
    Writer writer{target, index};

    MemoryPack() {
        target.open(QIODevice::WriteOnly);
        // The target is open for writing only, so a writer that tried to read its output back
        // would fail here. Just the index may be read again.
        index.open(QIODevice::ReadWrite);
    }
};

// The buffer ends with this call, so the returned Index has to stand on its own. Pictures are read
// later through a fresh buffer.
Index readBack(QByteArray& file) {
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    return fncReadIndex(buffer);
}

TEST(ImagePack, OnePictureProgramMatchesTheWorkedExample) {
    const QByteArray program = bytes(500, 'a');
    const QByteArray jpeg = bytes(300, 'j');
    MemoryPack pack;
    ASSERT_TRUE(pack.writer.writeTemplate(program));
    ASSERT_TRUE(pack.writer.addPicture(kSingleName, jpeg));
    ASSERT_TRUE(pack.writer.finish());

    QByteArray expected = program;
    expected += '\0';                                   // 500
    expected += jpeg;                                   // 501
    expected += '\0';                                   // 801
    expected += "Single;501;300;\r\n";                  // 802, 17 bytes
    expected += '\0';                                   // 819
    // The explicit length is needed because the literal holds zero bytes. Without it the array
    // would end after the first byte.
    expected += QByteArray("\x08\x00\x0B\x00", 4);      // 820
    // The index position is written as decimal digits, left-aligned and padded with spaces to ten
    // characters. With the four bytes before it and the zero after it, the trailer takes 15 bytes,
    // 820 to 834.
    expected += "802       ";
    expected += '\0';
    ASSERT_EQ(pack.file.size(), 835);
    EXPECT_EQ(pack.file, expected);
    EXPECT_EQ(pack.writer.position(), 835);

    const Index index = readBack(pack.file);
    ASSERT_TRUE(index.hasPack);
    EXPECT_EQ(index.indexPosition, 802);
    ASSERT_EQ(index.entries, (QList<ImageIndexEntry>{{"Single", 501, 300}}));
    EXPECT_FALSE(index.slideOptions);
    QBuffer buffer(&pack.file);
    buffer.open(QIODevice::ReadOnly);
    // The entry says 300 bytes, but the reader hands back 301: the zero that follows the picture
    // comes along.
    EXPECT_EQ(fncReadPicture(buffer, index.entries[0]), jpeg + '\0');
}

TEST(ImagePack, SlideShowReadsBackWithSafeNamesAndOptions) {
    const QByteArray program = bytes(64, 't');
    const QList<QByteArray> jpegs{bytes(10, '1'), bytes(20, '2'), bytes(30, '3'), bytes(5, '4')};
    // These names would break the index if written as they are: a semicolon separates fields, a
    // line break ends a line, and OPTIONS is the name of the settings line. The repeated name must
    // survive as two entries.
    const QStringList names{"a;b", "OPTIONS", QString::fromUtf8("Fjörd\r\nx"), "a;b"};
    // The high bit makes the first value negative as a 32-bit integer, which shows that the sign
    // survives the round trip.
    const SlideOptions options{std::int32_t(0x80000005u), 7};
    MemoryPack pack;
    ASSERT_TRUE(pack.writer.writeTemplate(program));
    for (int i = 0; i < jpegs.size(); ++i)
        ASSERT_TRUE(pack.writer.addPicture(names[i], jpegs[i]));
    const qint64 optionsAt = pack.writer.position();
    ASSERT_TRUE(pack.writer.addSlideOptions(options));
    ASSERT_TRUE(pack.writer.finish());

    // Offsets run on from the 64-byte program and its zero: 65 + 10 + 1 = 76, 76 + 20 + 1 = 97, 97
    // + 30 + 1 = 128, 128 + 5 + 1 = 134. The OPTIONS line has an offset but no length.
    EXPECT_EQ(pack.indexFile, QByteArray("a_b;65;10;\r\nOPTIONS_;76;20;\r\n") +
                                  QString::fromUtf8("Fjörd__x;97;30;\r\n").toUtf8() +
                                  "a_b;128;5;\r\nOPTIONS;134;\r\n");
    EXPECT_EQ(optionsAt, 134);
    // The block is six bytes, low byte first: four for the first value and two for the second. No
    // zero follows it, so the index starts at 134 + 6 = 140.
    EXPECT_EQ(pack.file.mid(134, 6), QByteArray("\x05\x00\x00\x80\x07\x00", 6));

    const Index index = readBack(pack.file);
    ASSERT_TRUE(index.hasPack);
    EXPECT_EQ(index.indexPosition, 140);
    ASSERT_EQ(index.entries.size(), 4);
    EXPECT_EQ(index.entries[1], (ImageIndexEntry{"OPTIONS_", 76, 20}));
    EXPECT_EQ(index.entries[2].Name, QString::fromUtf8("Fjörd__x"));
    EXPECT_EQ(index.entries[3].Name, index.entries[0].Name);
    ASSERT_EQ(index.slideOptions, options);
    QBuffer buffer(&pack.file);
    buffer.open(QIODevice::ReadOnly);
    for (int i = 0; i < jpegs.size(); ++i)
        EXPECT_EQ(fncReadPicture(buffer, index.entries[i]), jpegs[i] + '\0') << i;
}

TEST(ImagePack, PacksWithoutPicturesKeepTheirIndexAndTrailer) {
    const QByteArray program = bytes(40, 'p');
    for (const bool slideShow : {false, true}) {
        SCOPED_TRACE(slideShow);
        MemoryPack pack;
        ASSERT_TRUE(pack.writer.writeTemplate(program));
        if (slideShow) {
            ASSERT_TRUE(pack.writer.addSlideOptions({0, 3}));
        }
        ASSERT_TRUE(pack.writer.finish());
        const QByteArray text = slideShow ? QByteArray("OPTIONS;41;\r\n") : QByteArray();
        // The program fills 0 to 39 and its zero sits at 40, so the index starts at 41, or at 47
        // after the six option bytes.
        const qint64 x = slideShow ? 47 : 41;
        // The 16 bytes are the zero after the index text and the 15-byte trailer. The sizes are 41
        // + 0 + 16 = 57 and 47 + 13 + 16 = 76.
        EXPECT_EQ(pack.file.size(), x + text.size() + 16);
        EXPECT_EQ(pack.file.mid(x), text + '\0' + fncIndexTrailer(x));
        const Index index = readBack(pack.file);
        EXPECT_TRUE(index.hasPack);
        EXPECT_TRUE(index.entries.isEmpty());
        EXPECT_EQ(index.slideOptions.has_value(), slideShow);
    }
}

TEST(ImagePack, TrailersThatAreNoNumberMeanNoPack) {
    const struct {
        const char* digits;
        // Spaces around the number are accepted. A space inside it, no digits, a sign, hexadecimal
        // notation (0x29 is 41) and a position far beyond the 57-byte file each mean that there is
        // no pack.
        bool pack;
    } rows[] = {{"41        ", true}, {"  41      ", true}, {"4 1       ", false},
                {"          ", false}, {"-41       ", false}, {"0x29      ", false},
                {"9999999999", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.digits);
        QByteArray file = bytes(41, 'q') + QByteArray("\0\x08\x00\x0B\x00", 5) + row.digits + '\0';
        const Index index = readBack(file);
        EXPECT_EQ(index.hasPack, row.pack);
    }
    QByteArray bare = bytes(4096, 'e');
    EXPECT_FALSE(readBack(bare).hasPack);
}

// A sink that takes every byte and keeps none.
class NullDevice : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Returning -1 is how a QIODevice reports a failed write. Otherwise the full length is
    // claimed, so positions advance as if the data had been stored.
    qint64 writeData(const char*, qint64 length) override { return refuse_ ? -1 : length; }

public:
    bool refuse_ = false;
};

TEST(ImagePack, NothingIsWrittenPastTwoGigabytes) {
    // A template just below the limit, in untouched address space: the writer only passes it on.
    const qsizetype size = kMaxFileSize - 100;
    // Untouched anonymous pages take no real memory, and MAP_NORESERVE avoids reserving swap for
    // almost two gigabytes.
    void* area = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    // fromRawData does not copy, so the mapping has to stay in place until the writer is done with
    // the template. That is why munmap comes last.
    const QByteArray program = QByteArray::fromRawData(static_cast<const char*>(area), size);
    NullDevice target;
    target.open(QIODevice::WriteOnly);
    QByteArray indexFile;
    QBuffer index(&indexFile);
    index.open(QIODevice::ReadWrite);
    Writer writer(target, index);
    ASSERT_TRUE(writer.writeTemplate(program));
    EXPECT_TRUE(writer.addPicture("small", bytes(20, 's')));
    const qint64 before = writer.position();
    // After the small picture 78 bytes are left. This one and its zero need 61, which leaves 17,
    // yet the waiting index line (22 bytes with a ten-digit offset) and the 16 closing bytes must
    // still fit. The limit therefore has to count what finish will add.
    EXPECT_FALSE(writer.addPicture("large", bytes(60, 'l')));
    EXPECT_EQ(writer.error(), Writer::Error::TooLarge);
    EXPECT_EQ(writer.position(), before);
    // The refused picture left no index line behind, so the pack can still be finished with the
    // small one alone.
    EXPECT_EQ(indexFile.count('\n'), 1);
    EXPECT_TRUE(writer.finish());
    EXPECT_LE(writer.position(), kMaxFileSize);
    munmap(area, size_t(size));
}

TEST(ImagePack, AFailedWriteIsReported) {
    NullDevice target;
    target.open(QIODevice::WriteOnly);
    target.refuse_ = true;
    QByteArray indexFile;
    QBuffer index(&indexFile);
    index.open(QIODevice::ReadWrite);
    Writer writer(target, index);
    EXPECT_FALSE(writer.writeTemplate(bytes(10, 'w')));
    // A device failure has its own error value, apart from the one for a pack that would grow too
    // large.
    EXPECT_EQ(writer.error(), Writer::Error::Write);
}

}  // namespace
}  // namespace pixmoor::ImagePack

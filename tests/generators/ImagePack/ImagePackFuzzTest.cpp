// The reader on damaged packs: it finds no pack or only entries that lie inside the file, and
// never reads past the end of its device.
#include "generators/ImagePack/ImagePackReader.h"
#include "generators/ImagePack/ImagePackWriter.h"
#include "tests/support/FuzzMutations.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

namespace pixmoor::ImagePack {
namespace {

// A read-only device over bytes that fails the test when it is asked for bytes past its end.
class StrictDevice : public QIODevice {
public:
    explicit StrictDevice(const QByteArray& data) : data_(data) { open(ReadOnly | Unbuffered); }
    qint64 size() const override { return data_.size(); }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* out, qint64 length) override {
        EXPECT_LE(pos() + length, data_.size()) << "read past the end";
        largestRead = std::max(largestRead, length);
        const qint64 n = std::clamp<qint64>(data_.size() - pos(), 0, length);
        std::memcpy(out, data_.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& data_;
};

QByteArray buildPack(bool slideShow) {
    QByteArray file;
    QByteArray indexFile;
    QBuffer target(&file);
    QBuffer index(&indexFile);
    target.open(QIODevice::WriteOnly);
    index.open(QIODevice::ReadWrite);
    Writer writer(target, index);
    writer.writeTemplate(QByteArray(120, '\x7F'));
    for (int i = 0; i < 5; ++i)
        writer.addPicture(QStringLiteral("photo %1").arg(i),
                          QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(30 + 17 * i, char('a' + i)) +
                              QByteArray("\xFF\xD9"));
    if (slideShow)
        writer.addSlideOptions({0x00336699, 4});
    writer.finish();
    return file;
}

// Every entry lies before the index and reads back whole.
void checkRead(const QByteArray& data) {
    StrictDevice device(data);
    const Index index = fncReadIndex(device);
    if (!index.hasPack) {
        EXPECT_TRUE(index.entries.isEmpty());
        return;
    }
    EXPECT_GE(index.indexPosition, 0);
    EXPECT_LE(index.indexPosition + kIndexTail, data.size());
    EXPECT_LE(index.entries.size(), kMaxEntries);
    for (const ImageIndexEntry& entry : index.entries) {
        ASSERT_GE(entry.Offset, 0);
        ASSERT_GE(entry.Length, 0);
        ASSERT_LE(qint64(entry.Offset) + entry.Length + 1, index.indexPosition);
        EXPECT_EQ(fncReadPicture(device, entry), data.mid(entry.Offset, entry.Length + 1));
    }
    EXPECT_LE(device.largestRead, data.size());
}

TEST(ImagePackFuzz, DamagedPacksGiveNoPackOrEntriesInsideTheFile) {
    for (const bool slideShow : {false, true}) {
        SCOPED_TRACE(slideShow);
        const QByteArray seed = buildPack(slideShow);
        test::ForEachDamagedCopy(seed, 3000, checkRead);
    }
}

TEST(ImagePackFuzz, EveryIndexPositionIsBounded) {
    const QByteArray seed = buildPack(true);
    for (qint64 x = 0; x <= seed.size() + 20; ++x) {
        QByteArray data = seed;
        data.replace(data.size() - 11, 10, QByteArray::number(x).leftJustified(10, ' '));
        checkRead(data);
    }
}

TEST(ImagePackFuzz, EntriesOutsideThePicturesAreLeftOut) {
    // Hand-made indexes after a 100-byte body: the lines that name bytes past the index, fields
    // that are no number or too few fields are dropped; the rest are kept.
    const QByteArray text =
        "ok;10;20;\r\nneg;-1;5;\r\nbig;90;50;\r\nhuge;1;99999999999;\r\nshort;5\r\n"
        "hex;0x1;2;\r\n;0;0;\r\nlast;50;48";
    QByteArray data = QByteArray(100, 'b') + text + ";\r\n" + '\0' + fncIndexTrailer(100);
    StrictDevice device(data);
    const Index index = fncReadIndex(device);
    ASSERT_TRUE(index.hasPack);
    EXPECT_EQ(index.entries,
              (QList<ImageIndexEntry>{{"ok", 10, 20}, {"", 0, 0}, {"last", 50, 48}}));
}

}  // namespace
}  // namespace pixmoor::ImagePack

#include "batch/output/TiffPageTranscoder.h"
#include "platform/vb/Err.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

#include <tiffio.h>

using namespace pixmoor;
using pixmoor::test::markedImage;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Runs a transcoder call on damaged input; only the transcoder's own error may come out.
bool survives(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const vb::Err& e) {
        return e.number() == vb::vbErrDeviceIO;
    }
}

// The rounds are checked in parts that run side by side; every part draws the whole random
// sequence, so each round meets the same damage whichever part checks it.
constexpr int kShards = 4;
class TiffPageTranscoderFuzz : public ::testing::TestWithParam<int> {};

}  // namespace

// Truncated and mutated documents, as source and as the document appended to, end in
// vb::Err 57 or a readable result: never a crash, a hang or a wild allocation.
TEST_P(TiffPageTranscoderFuzz, DamagedFilesEndInTheTranscodersError) {
    ScratchDir dir;
    const QString good = dir.file("good.tif");
    ASSERT_TRUE(test::writeTiffPages(
        good, {markedImage(9, 7, qRgb(1, 2, 3)), markedImage(5, 11, qRgb(200, 2, 3))},
        COMPRESSION_PACKBITS));
    const QByteArray original = readAll(good);
    const QString damaged = dir.file("damaged.tif");
    const QString out = dir.file("out.tif");
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes =
            round < 100 ? original.left(random.bounded(int(original.size()))) : original;
        for (int k = 0, n = round < 100 ? 0 : 1 + random.bounded(4); k < n; ++k)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        if (round % kShards != GetParam())
            continue;
        writeAll(damaged, bytes);
        SCOPED_TRACE(round);
        EXPECT_TRUE(survives(
            [&] { TiffPageTranscoder::transcodeDocument(damaged, out, COMPRESSION_LZW); }));
        writeAll(out, bytes);
        EXPECT_TRUE(survives(
            [&] { TiffPageTranscoder::appendPage(good, out, COMPRESSION_ADOBE_DEFLATE, 1); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, TiffPageTranscoderFuzz, ::testing::Range(0, kShards));

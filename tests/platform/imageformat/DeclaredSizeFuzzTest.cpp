/*
 * Runs format detection, the declared-size readers and the size guard over damaged image headers,
 * where the check is that they return at all. The seeds are hand-built headers plus files
 * converted by ImageMagick, collected once by seeds(). Each seed goes to checkDamagedCopies, and
 * two tests share the work by taking different shards of the damaged copies.
 */
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"
#include "tests/platform/imageformat/HeaderBombs.h"
#include "tests/platform/imageformat/ImageMagickFiles.h"
#include "tests/support/FuzzMutations.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::imageformat;

namespace {

// Damaged copies of headers of every kind: detection, the declared size and the guard read
// only the bytes they hold and end on any data.
void checkDamagedCopies(const QByteArray& seed, test::FuzzShard shard) {
    test::ForEachDamagedCopy(
        seed, 600,
        [](const QByteArray& data) {
            const HeaderBytes bytes =
                HeaderBytes::fromMemory(reinterpret_cast<const std::uint8_t*>(data.constData()), data.size());
            // Damage can change the detected kind, so the guard is asked about what the bytes look
            // like now, not about the seed's format.
            const Kind kind = fncDetect(bytes);
            (void)fncDeclaredSize(kind, bytes);
            (void)fncSizeRefusal(kind, bytes, SizeLimits{65535, std::int64_t(1) << 28});
            // Every kind's reader, whatever the content says.
            for (int k = 0; k <= int(Kind::Pdf); ++k)
                (void)fncDeclaredSize(Kind(k), bytes);
        },
        shard);
}

QList<QByteArray> seeds() {
    using namespace pixmoor::test::bombs;
    // Built on the first call and kept, so tests running in the same process damage identical
    // seeds without converting the pictures again.
    static QList<QByteArray> all = [] {
        QList<QByteArray> list = {ddsBomb(9, 9), tgaHeader(10, 5, 3, 24, 0x20) + QByteArray(40, '\x81'),
                                  pngBomb(60, 40), jpegBomb(64, 48), bmpHeader(4, -2, 24) + QByteArray(24, '\0'),
                                  tiffBomb(20, 10), j2kBomb(30, 20), gifBomb(), icoBomb(16, 16), dcxBomb(8, 8),
                                  "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nENDHDR\n" + QByteArray(12, '\0')};
        test::ScratchDir dir;
        const QString source = test::imageformat::sourcePicture(dir.path(), 6, 4);
        for (const char* target : {"a.jp2", "a.psd", "a.sgi", "a.ras", "a.hdr", "a.webp", "a.mng"}) {
            const QString path = dir.file(QString::fromLatin1(target));
            // A format that ImageMagick cannot write here is left out, so the number of seeds
            // depends on the installation.
            if (test::imageformat::convertWithImageMagick(source, {}, path))
                list << test::readAll(path);
        }
        // The files are already in memory, so the scratch folder may go when this function ends.
        return list;
    }();
    return all;
}

}  // namespace

TEST(DeclaredSizeFuzz, DamagedHeadersPart1) {
    // Shard 0 of 2; the second test takes shard 1 of the same seeds, and both must run to cover
    // all copies.
    for (const QByteArray& seed : seeds())
        checkDamagedCopies(seed, {0, 2});
}

TEST(DeclaredSizeFuzz, DamagedHeadersPart2) {
    for (const QByteArray& seed : seeds())
        checkDamagedCopies(seed, {1, 2});
}

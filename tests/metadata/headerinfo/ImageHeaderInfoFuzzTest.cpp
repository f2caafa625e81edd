// Damaged headers: every truncation and many mutations of each format's fixture are read by
// both readers. Each read ends (no crash, no hang under the sanitizers), gives no negative
// size, and allocates nothing larger than the file it reads.
#include "metadata/clsImageHeaderInfo.h"
#include "platform/vb/Err.h"
#include "tests/metadata/headerinfo/HeaderFixtures.h"
#include "tests/support/FuzzMutations.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The largest single operator-new request of this program while tracking is on.
std::atomic<bool> gTrackAllocations{false};
std::atomic<std::size_t> gLargestAllocation{0};

void* trackedAllocation(std::size_t size) {
    if (gTrackAllocations.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
        while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = trackedAllocation(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return trackedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return trackedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace pixmoor {
namespace {

using namespace test::headers;

// Room for the reader's own small objects (its file object, the encoded file name).
constexpr std::size_t kBookkeeping = 4096;

TEST(ImageHeaderInfoFuzz, DamagedHeadersEndCleanlyWithinTheFileSize) {
    const QByteArray seeds[] = {
        jpeg({app0(1, 300), segment(0xE1, QByteArray(24, 'x')), frame(0xC0, 480, 640, 3)}),
        tiff({{256, 640}, {257, 480}, {282, tiffRationalOffset(4)}, {296, 2}}, 300, 1),
        png({ihdr(640, 480, 8, 2), phys(2835, 1), chunk("tEXt", "a\0b"), idat(),
             chunk("IEND", {})}),
        gif("89a", 320, 200, 0xF7),
        bmp(640, 480, 24),
        jpeg({frame(0xC4, 9, 9, 1), frame(0xC2, 480, 640, 3)}),
        bmp(640, -480, 24),
        os2Bmp(127, 33, 8),
    };
    test::ScratchDir dir;
    const QString path = dir.file("damaged.bin");
    int reads = 0;
    for (const QByteArray& seed : seeds) {
        test::ForEachDamagedCopy(seed, 300, [&](const QByteArray& bytes) {
            test::writeAll(path, bytes);
            clsImageHeaderInfo info;
            gLargestAllocation = 0;
            gTrackAllocations = true;
            info.ReadJPEG_TIFF_PNG_Header(path);
            try {
                info.ReadGIF_BMP_Header(path);
            } catch (const vb::Err&) {
            }
            gTrackAllocations = false;
            EXPECT_LE(gLargestAllocation.load(), std::size_t(bytes.size()) + kBookkeeping);
            EXPECT_GE(info.Width(), 0);
            EXPECT_GE(info.Height(), 0);
            EXPECT_GE(info.dpi(), 0);
            ++reads;
        });
    }
    EXPECT_GT(reads, 1500);
}

TEST(ImageHeaderInfoFuzz, HostileCountsAndLengthsAllocateNothingLarge) {
    const QByteArray hostile[] = {
        // 65,535 directory entries announced in a 10-byte file.
        QByteArray("II\x2A\0", 4) + le32(8) + le16(65535),
        // An IHDR and an unknown chunk of 2 GiB each.
        QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(0x7FFFFFFF) + "IHDR" + be32(64) + be32(48),
        QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(0xFFFFFFFF) + "abcd" + QByteArray(8, '\0'),
        // Frame and APP0 segments of 64 KiB in a file of a few bytes.
        QByteArray("\xFF\xD8\xFF\xC0\xFF\xFF\x08", 7),
        QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF", 6),
    };
    test::ScratchDir dir;
    const QString path = dir.file("hostile.bin");
    for (const QByteArray& bytes : hostile) {
        test::writeAll(path, bytes);
        clsImageHeaderInfo info;
        gLargestAllocation = 0;
        gTrackAllocations = true;
        info.ReadJPEG_TIFF_PNG_Header(path);
        gTrackAllocations = false;
        EXPECT_LE(gLargestAllocation.load(), kBookkeeping);
    }
}

}  // namespace
}  // namespace pixmoor

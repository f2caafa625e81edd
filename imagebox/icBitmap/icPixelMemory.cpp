/*
 * Hands out zero-filled pixel memory, from calloc below 2 MiB and from huge-page-aligned kernel
 * mappings at that size and above. No block records its origin, so freeing decides again from the
 * byte count. PixelBuffer therefore keeps pointer and size together and swaps both.
 */
#include "imagebox/icBitmap/icPixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace pixmoor::imagebox::icPixelMemory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer guards calloc blocks against overruns, which raw mappings would escape.
constexpr bool kUseKernelAreas = false;
#else
constexpr bool kUseKernelAreas = true;
#endif

bool IsKernelArea(std::size_t bytes) {
    return kUseKernelAreas && bytes >= kHugePage;
}

std::size_t RoundUp(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

std::uint8_t* AllocatePixels(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    if (!IsKernelArea(bytes))
        return static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    // Map one huge page more than needed and give back the unaligned head and tail. Fresh
    // anonymous pages are zero, so nothing is written here.
    const std::size_t size = RoundUp(bytes);
    const std::size_t mapped = size + kHugePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    // The mask needs a power of two: a start at 3 MiB gives 4 MiB, leaving a 1 MiB head to unmap.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(base, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    // Only a hint: if refused, the mapping still works with ordinary pages.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint8_t*>(aligned);
}

void FreePixels(std::uint8_t* area, std::size_t bytes) {
    if (!area)
        return;
    // The byte count must match the allocation: a 3 MiB request holds 4 MiB to unmap.
    if (IsKernelArea(bytes))
        munmap(area, RoundUp(bytes));
    else
        std::free(area);
}

PixelBuffer::PixelBuffer(std::size_t bytes) : data_(AllocatePixels(bytes)), size_(bytes) {
    // Zero bytes give a null pointer without being a failure.
    if (bytes > 0 && !data_)
        throw std::bad_alloc();
}

void PixelBuffer::Swap(PixelBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
}

}  // namespace pixmoor::imagebox::icPixelMemory

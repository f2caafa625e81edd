#pragma once

// Zeroed memory for pixel areas. Areas of 2 MB and more come straight from the kernel, aligned
// and marked for transparent huge pages: first touching a 24-megapixel picture then takes a few
// dozen page faults instead of tens of thousands, which dominates simple operations otherwise.
// The sanitizer build takes every area from the heap so that overruns are still caught.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace pixmoor::imagebox::icPixelMemory {

// `bytes` zero bytes, or nullptr when the memory cannot be had (or bytes is 0).
std::uint8_t* AllocatePixels(std::size_t bytes);
// Frees an area of AllocatePixels; `bytes` is the size it was allocated with.
void FreePixels(std::uint8_t* area, std::size_t bytes);

// A scratch area of pixel memory owned by one routine.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t bytes);  // throws std::bad_alloc when refused
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    PixelBuffer(PixelBuffer&& other) noexcept { Swap(other); }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        PixelBuffer moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~PixelBuffer() { FreePixels(data_, size_); }

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    void Swap(PixelBuffer& other) noexcept;

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace pixmoor::imagebox::icPixelMemory

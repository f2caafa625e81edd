/*
 * Converts byte buffers to and from packets led by a signed control byte: 0 to 127 announces that
 * many bytes plus one, copied as they stand, and -1 to -127 announces one byte repeated 1 - n
 * times.
 */
#include "imagebox/icBitmap/codecs/PackBits.h"

#include <cstring>

namespace pixmoor::imagebox::codecs::PackBits {

void Encode(const std::uint8_t* data, std::size_t size, QByteArray& out) {
    std::size_t i = 0;
    while (i < size) {
        // A run of at least three equal bytes is worth a repeat packet.
        std::size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 3) {
            // Five equal bytes give 1 - 5 = -4. As a run stops at 128, the lowest value is -127,
            // so -128 is not written here.
            out += static_cast<char>(1 - static_cast<int>(run));
            out += static_cast<char>(data[i]);
            i += run;
            continue;
        }
        // A literal packet up to the next run of three or 128 bytes.
        std::size_t end = i;
        while (end < size && end - i < 128) {
            // A pair stays in the literal. The first pass cannot break here, because the run at i
            // was below three, so the packet holds at least one byte.
            if (end + 2 < size && data[end] == data[end + 1] && data[end] == data[end + 2])
                break;
            ++end;
        }
        out += static_cast<char>(end - i - 1);
        out.append(reinterpret_cast<const char*>(data + i), static_cast<qsizetype>(end - i));
        i = end;
    }
}

std::ptrdiff_t Decode(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                      std::size_t dstSize) {
    std::size_t in = 0;
    std::size_t out = 0;
    while (out < dstSize) {
        if (in >= srcSize)
            return -1;
        // -128 matches neither branch below: its control byte is used up and nothing is produced.
        const auto n = static_cast<std::int8_t>(src[in++]);
        if (n >= 0) {
            const std::size_t count = static_cast<std::size_t>(n) + 1;
            if (in + count > srcSize || out + count > dstSize)
                return -1;
            std::memcpy(dst + out, src + in, count);
            in += count;
            out += count;
        } else if (n != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - n);
            if (in >= srcSize || out + count > dstSize)
                return -1;
            std::memset(dst + out, src[in++], count);
            out += count;
        }
    }
    return static_cast<std::ptrdiff_t>(in);
}

}  // namespace pixmoor::imagebox::codecs::PackBits

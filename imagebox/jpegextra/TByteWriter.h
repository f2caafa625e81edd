/*
 * Encodes integers byte by byte at the end of a caller's byte array, which must outlive the writer
 * because it is held by reference.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace pixmoor::imagebox {

// Appends numbers in either byte order.
class TByteWriter {
public:
    TByteWriter(QByteArray& out, bool bigEndian) : out_(out), bigEndian_(bigEndian) {}
    void U8(std::uint8_t v) { out_.append(char(v)); }
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void Bytes(QByteArrayView bytes) { out_.append(bytes.data(), bytes.size()); }

private:
    void Put(std::uint32_t v, int length) {
        for (int i = 0; i < length; ++i) {
            // For two bytes in big-endian order the shifts are 8 then 0, so 0x1234 is stored as 12
            // 34; little-endian order stores 34 12.
            const int shift = 8 * (bigEndian_ ? length - 1 - i : i);
            out_.append(char((v >> shift) & 0xFF));
        }
    }
    QByteArray& out_;
    bool bigEndian_;
};

}  // namespace pixmoor::imagebox

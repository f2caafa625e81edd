/*
 * Reads integers and raw byte runs from a borrowed span through a cursor, and appends integers to
 * a QByteArray in either byte order. The integer reads go through take, whose bounds check in need
 * runs before the cursor moves, so a failed read leaves the position as it was. The cursor stays
 * between 0 and the span's size, which lets the checks subtract without wrapping. The span's bytes
 * must outlive the reader and the pointers it hands out.
 */
#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"
#include "imagebox/icBitmap/icErrors.h"

#include <cstring>

namespace pixmoor::imagebox::codecs {

// Bounded reading of encoded data: every read is checked against the end and fails with the
// reader's own message (EInvalidGraphic) instead of reading past it.
class ByteReader {
public:
    ByteReader(ByteSpan span, QString failure) : span_(span), failure_(std::move(failure)) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return span_.size; }
    std::size_t remaining() const { return span_.size - pos_; }
    const std::uint8_t* here() const { return span_.data + pos_; }
    // Looks at count bytes from an absolute offset without moving the cursor. The second test
    // subtracts, since offset + count could wrap for huge values taken from a file.
    const std::uint8_t* at(std::size_t offset, std::size_t count) const {
        if (offset > span_.size || count > span_.size - offset)
            fail();
        return span_.data + offset;
    }

    void seek(std::size_t offset) {
        // The offset may equal the size: that is the end, where remaining() is 0 and a further
        // u8() fails.
        if (offset > span_.size)
            fail();
        pos_ = offset;
    }
    void skip(std::size_t count) { seek(need(count) + count); }
    const std::uint8_t* take(std::size_t count) {
        const std::size_t start = need(count);
        pos_ += count;
        return span_.data + start;
    }

    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16le() {
        const std::uint8_t* p = take(2);
        return std::uint16_t(p[0] | (p[1] << 8));
    }
    std::uint16_t u16be() {
        const std::uint8_t* p = take(2);
        return std::uint16_t((p[0] << 8) | p[1]);
    }
    std::uint32_t u32le() {
        const std::uint8_t* p = take(4);
        // The bytes are widened before the shift, as a promoted int shifted by 24 could reach its
        // sign bit.
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    }
    std::uint32_t u32be() {
        const std::uint8_t* p = take(4);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
    }

    [[noreturn]] void fail() const { throw EInvalidGraphic(failure_); }

private:
    std::size_t need(std::size_t count) const {
        if (count > span_.size - pos_)
            fail();
        return pos_;
    }

    ByteSpan span_;
    std::size_t pos_ = 0;
    QString failure_;
};

// Little-endian and big-endian appenders for writers.
inline void PutU16LE(QByteArray& out, std::uint32_t v) {
    // Bits above the low 16 are dropped: 0x12345 appends 45 23.
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
inline void PutU32LE(QByteArray& out, std::uint32_t v) {
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}
inline void PutU16BE(QByteArray& out, std::uint32_t v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}
inline void PutU32BE(QByteArray& out, std::uint32_t v) {
    PutU16BE(out, v >> 16);
    PutU16BE(out, v & 0xFFFF);
}

}  // namespace pixmoor::imagebox::codecs

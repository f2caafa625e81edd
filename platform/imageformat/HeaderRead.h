#pragma once

#include <QByteArray>

#include <cstdint>

// Numbers of file headers: read from a byte array at an offset, 0 for bytes the array does
// not hold, so a short header never reads outside its bytes.
namespace pixmoor::imageformat {

inline std::uint32_t byteAt(const QByteArray& data, qsizetype at) {
    return at >= 0 && at < data.size() ? std::uint8_t(data[at]) : 0u;
}
inline std::uint32_t le16(const QByteArray& d, qsizetype at) {
    return byteAt(d, at) | byteAt(d, at + 1) << 8;
}
inline std::uint32_t le32(const QByteArray& d, qsizetype at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}
inline std::uint32_t be16(const QByteArray& d, qsizetype at) {
    return byteAt(d, at) << 8 | byteAt(d, at + 1);
}
inline std::uint32_t be32(const QByteArray& d, qsizetype at) {
    return be16(d, at) << 16 | be16(d, at + 2);
}
inline std::uint64_t le64(const QByteArray& d, qsizetype at) {
    return std::uint64_t(le32(d, at)) | std::uint64_t(le32(d, at + 4)) << 32;
}
inline std::uint64_t be64(const QByteArray& d, qsizetype at) {
    return std::uint64_t(be32(d, at)) << 32 | std::uint64_t(be32(d, at + 4));
}

// A WBMP multi-byte integer (seven bits a byte, high bit set on every byte but the last) at
// `at`, which moves past it; false when it runs off the data or beyond 32 bits.
inline bool multiByte(const QByteArray& d, int& at, std::uint64_t& value) {
    value = 0;
    for (int n = 0; n < 5; ++n) {
        if (at >= d.size())
            return false;
        const std::uint8_t b = std::uint8_t(d[at++]);
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return value <= 0xFFFFFFFFu;
    }
    return false;
}

}  // namespace pixmoor::imageformat

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace pixmoor::imagebox {

// Bounded reads of numbers from a metadata block in either byte order. Every read is checked
// against the block: a position or length outside it gives std::nullopt, never a read past
// the end.
class TByteReader {
public:
    TByteReader(QByteArrayView data, bool bigEndian) : data_(data), bigEndian_(bigEndian) {}

    std::int64_t Size() const { return data_.size(); }
    bool BigEndian() const { return bigEndian_; }
    bool Has(std::int64_t position, std::int64_t length) const {
        return position >= 0 && length >= 0 && position <= Size() && length <= Size() - position;
    }
    std::optional<std::uint8_t> U8(std::int64_t position) const {
        if (!Has(position, 1))
            return std::nullopt;
        return std::uint8_t(data_[position]);
    }
    std::optional<std::uint16_t> U16(std::int64_t position) const {
        if (!Has(position, 2))
            return std::nullopt;
        return std::uint16_t(Combine(position, 2));
    }
    std::optional<std::uint32_t> U32(std::int64_t position) const {
        if (!Has(position, 4))
            return std::nullopt;
        return std::uint32_t(Combine(position, 4));
    }
    // `length` bytes from `position`, or std::nullopt when they are not all there.
    std::optional<QByteArrayView> Bytes(std::int64_t position, std::int64_t length) const {
        if (!Has(position, length))
            return std::nullopt;
        return data_.sliced(position, length);
    }

private:
    std::uint64_t Combine(std::int64_t position, int length) const {
        std::uint64_t v = 0;
        for (int i = 0; i < length; ++i) {
            const auto byte = std::uint8_t(data_[position + (bigEndian_ ? i : length - 1 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    }

    QByteArrayView data_;
    bool bigEndian_;
};

}  // namespace pixmoor::imagebox

#include "imagebox/icBitmap/codecs/CodecTypes.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"

#include <algorithm>

namespace pixmoor::imagebox::codecs {

QByteArray PhotoshopResources(const QByteArray& blockWithIdentifier) {
    const qsizetype zero = blockWithIdentifier.indexOf('\0');
    return zero < 0 ? QByteArray() : blockWithIdentifier.mid(zero + 1);
}

void CheckExpansion(std::uint64_t decodedBytes, std::uint64_t encodedBytes, std::uint64_t maxRatio,
                    const QString& message) {
    if (decodedBytes / maxRatio > encodedBytes)
        throw EInvalidGraphic(message);
}

QByteArray IptcResourceData(const QByteArray& resources) {
    ByteReader in(SpanOf(resources), QString());
    try {
        while (in.remaining() >= 12) {
            if (std::memcmp(in.take(4), "8BIM", 4) != 0)
                return {};
            const std::uint16_t id = in.u16be();
            const std::uint8_t nameLength = in.u8();
            in.skip(nameLength + ((nameLength & 1) ? 0 : 1));
            const std::uint32_t size = in.u32be();
            const std::uint8_t* data = in.take(size);
            if (id == 0x0404)
                return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
            in.skip(std::min<std::size_t>(size & 1, in.remaining()));
        }
    } catch (const EInvalidGraphic&) {
    }
    return {};
}

}  // namespace pixmoor::imagebox::codecs

/*
 * Holds the plausibility test of a claimed image size against the data behind it.
 */
#include "imagebox/icBitmap/codecs/CodecTypes.h"

#include "imagebox/icBitmap/icErrors.h"

namespace pixmoor::imagebox::codecs {

void CheckExpansion(std::uint64_t decodedBytes, std::uint64_t encodedBytes, std::uint64_t maxRatio,
                    const QString& message) {
    // Dividing cannot overflow, and it rounds down: at ratio 512, 100 bytes allow up to 51711.
    if (decodedBytes / maxRatio > encodedBytes)
        throw EInvalidGraphic(message);
}

}  // namespace pixmoor::imagebox::codecs

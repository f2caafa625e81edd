/*
 * Stores XMP payloads with their identifiers still in front, since that prefix is what later tells
 * the main packet from extension parts, and cuts it off only when handing out the bare packet.
 */
#include "imagebox/jpegextra/TExtraMetadata.h"

namespace pixmoor::imagebox {

namespace {

// The explicit 29 counts the closing zero byte as part of the identifier.
const QByteArray kXMPIdentifier("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedXMPIdentifier("http://ns.adobe.com/xmp/extension/\0", 35);

}  // namespace

void TExtraMetadata::Clear() {
    xmpSegments_.clear();
    comments_.clear();
}

bool TExtraMetadata::TakeAPP1(QByteArrayView payload) {
    if (!payload.startsWith(kXMPIdentifier) && !payload.startsWith(kExtendedXMPIdentifier))
        return false;
    xmpSegments_.push_back(payload.toByteArray());
    return true;
}

QByteArray TExtraMetadata::XMPPacket() const {
    for (const QByteArray& segment : xmpSegments_)
        if (segment.startsWith(kXMPIdentifier))
            return segment.mid(kXMPIdentifier.size());
    return {};
}

void TExtraMetadata::SetXMPPacket(QByteArrayView packet) {
    // Extension parts go too, as they belong to the replaced packet; the comments stay.
    xmpSegments_.clear();
    if (!packet.isEmpty())
        xmpSegments_.push_back(kXMPIdentifier + packet.toByteArray());
}

bool TExtraMetadata::HasExtendedXMP() const {
    for (const QByteArray& segment : xmpSegments_)
        if (segment.startsWith(kExtendedXMPIdentifier))
            return true;
    return false;
}

}  // namespace pixmoor::imagebox

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace pixmoor::imagebox {

// The metadata of a picture besides its File Info record, Exif list and ICC profile: the XMP
// packet (with the extension parts of a large one) and the JPEG comments. Kept as the bytes
// read so that writers put them back unchanged.
class TExtraMetadata {
public:
    // JPEG APP1 payloads: the XMP packet behind its identifier, then the extended-XMP parts
    // ("http://ns.adobe.com/xmp/extension/", 0x00, GUID, length, offset, data), in file order.
    const std::vector<QByteArray>& XMPSegments() const { return xmpSegments_; }
    // The payloads of the COM segments, in file order.
    const std::vector<QByteArray>& Comments() const { return comments_; }

    bool HasXMP() const { return !xmpSegments_.empty(); }
    void Clear();

    // Takes an APP1 payload when it is XMP (main packet or extension part); false otherwise.
    bool TakeAPP1(QByteArrayView payload);
    void SetComments(std::vector<QByteArray> comments) { comments_ = std::move(comments); }

    // The XMP packet alone (TIFF tag 700, Photoshop resource 0x0424), without the extension
    // parts; empty when there is none.
    QByteArray XMPPacket() const;
    // Replaces the XMP by a packet read from a TIFF tag or Photoshop resource.
    void SetXMPPacket(QByteArrayView packet);
    // Whether the XMP has parts that only JPEG files hold (the packet of a TIFF or PSD file
    // is one piece).
    bool HasExtendedXMP() const;

    friend bool operator==(const TExtraMetadata&, const TExtraMetadata&) = default;

private:
    std::vector<QByteArray> xmpSegments_;
    std::vector<QByteArray> comments_;
};

}  // namespace pixmoor::imagebox

/*
 * Splits a JPEG header into its marker segments and joins it again around a tail of raw bytes.
 * Callers parse the data, look up, remove or insert entries in the segment list, and serialize the
 * result. The structure holds no length fields: lengths are checked and stripped on the way in and
 * computed afresh on the way out, so payloads can be edited freely up to the size limit.
 */
#include "platform/graphicengine/JpegSegments.h"

#include "platform/graphicengine/GraphicEngineError.h"

namespace pixmoor::graphicengine {

namespace {

// These markers carry no length field, so taking the next two bytes as one would misplace what
// follows; parse refuses them inside the header.
bool isStandalone(quint8 marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

JpegSegments JpegSegments::parse(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
    const qsizetype size = data.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != jpegmarker::SOI)
        throw GraphicEngineError(QStringLiteral("The file is not a JPEG file."));

    JpegSegments result;
    qsizetype pos = 2;
    while (true) {
        if (pos >= size || bytes[pos] != 0xFF)
            throw GraphicEngineError(QStringLiteral("The JPEG file is damaged (no marker found)."));
        const qsizetype markerStart = pos;
        while (pos < size && bytes[pos] == 0xFF)  // fill bytes
            ++pos;
        if (pos >= size)
            throw GraphicEngineError(QStringLiteral("The JPEG file ends inside its header."));
        const quint8 marker = bytes[pos++];
        if (marker == jpegmarker::SOS || marker == jpegmarker::EOI) {
            // The tail begins at the first 0xFF, so fill bytes before this marker survive, while
            // those before earlier segments are dropped.
            result.tail = data.mid(markerStart);
            return result;
        }
        if (marker == 0x00 || isStandalone(marker) || marker == jpegmarker::SOI)
            throw GraphicEngineError(QStringLiteral("The JPEG file is damaged (stray marker)."));
        if (size - pos < 2)
            throw GraphicEngineError(QStringLiteral("The JPEG file ends inside its header."));
        // The length counts its own two bytes: 00 10 means 16, which gives a payload of 14 and a
        // step of 16 to the next marker.
        const qsizetype length = (qsizetype(bytes[pos]) << 8) | bytes[pos + 1];
        if (length < 2 || length > size - pos)
            throw GraphicEngineError(
                QStringLiteral("The JPEG file is damaged (bad segment length)."));
        result.segments.append({marker, data.mid(pos + 2, length - 2)});
        pos += length;
    }
}

QByteArray JpegSegments::serialize() const {
    QByteArray out;
    qsizetype total = 2 + tail.size();
    for (const auto& s : segments)
        total += 4 + s.payload.size();
    out.reserve(total);
    out.append('\xFF').append(char(jpegmarker::SOI));
    for (const auto& s : segments) {
        // 65533 bytes still fit and are written with the length FF FF; one byte more would
        // overflow the two-byte field.
        if (s.payload.size() > kMaxSegmentPayload)
            throw GraphicEngineError(QStringLiteral("A JPEG header block is larger than 64 KB."));
        const qsizetype length = s.payload.size() + 2;
        out.append('\xFF').append(char(s.marker));
        out.append(char(length >> 8)).append(char(length & 0xFF));
        out.append(s.payload);
    }
    out.append(tail);
    return out;
}

qsizetype JpegSegments::find(quint8 marker, const QByteArray& signature) const {
    for (qsizetype i = 0; i < segments.size(); ++i)
        if (segments[i].marker == marker && segments[i].payload.startsWith(signature))
            return i;
    return -1;
}

void JpegSegments::removeAll(quint8 marker, const QByteArray& signature) {
    segments.removeIf([&](const JpegSegment& s) {
        return s.marker == marker && s.payload.startsWith(signature);
    });
}

qsizetype JpegSegments::insertPosition() const {
    // Counting stops at the first other marker, so an APP0 further back is ignored. Without a
    // leading APP0 the result is 0, directly after SOI.
    qsizetype i = 0;
    while (i < segments.size() && segments[i].marker == jpegmarker::APP0)
        ++i;
    return i;
}

}  // namespace pixmoor::graphicengine

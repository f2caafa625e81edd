#pragma once

#include <QByteArray>
#include <QList>

namespace pixmoor::graphicengine {

// The header of a JPEG file split into its marker segments: everything from the start of image
// to the first start-of-scan marker. The entropy-coded rest (`tail`: SOS onwards) is kept as
// raw bytes and written back unchanged, so rewriting a header never touches the pixels.
struct JpegSegment {
    quint8 marker = 0;   // the byte after 0xFF, e.g. 0xE1 for APP1
    QByteArray payload;  // the bytes after the two length bytes
};

struct JpegSegments {
    QList<JpegSegment> segments;  // in file order, SOI excluded
    QByteArray tail;              // from the first SOS marker to the end of the file

    // Parses `data`; throws GraphicEngineError when it is no JPEG file or its header is damaged
    // (every length is checked against the data).
    static JpegSegments parse(const QByteArray& data);

    // SOI, the segments, then the tail. Throws when a payload is too long for one segment.
    QByteArray serialize() const;

    // Index of the first segment with `marker` whose payload starts with `signature`, or -1.
    qsizetype find(quint8 marker, const QByteArray& signature = {}) const;

    // Removes every segment with `marker` whose payload starts with `signature`.
    void removeAll(quint8 marker, const QByteArray& signature = {});

    // Where new application segments belong: after the leading JFIF/JFXX (APP0) segments.
    qsizetype insertPosition() const;
};

namespace jpegmarker {
constexpr quint8 SOI = 0xD8;
constexpr quint8 EOI = 0xD9;
constexpr quint8 SOS = 0xDA;
constexpr quint8 APP0 = 0xE0;
constexpr quint8 APP1 = 0xE1;
constexpr quint8 APP13 = 0xED;
constexpr quint8 COM = 0xFE;
}  // namespace jpegmarker

// Largest payload one segment can carry (the length field counts itself).
constexpr qsizetype kMaxSegmentPayload = 0xFFFF - 2;

}  // namespace pixmoor::graphicengine

#pragma once

// Small builders of metadata fixtures: TIFF directories in either byte order and JPEG files
// with extra segments, so tests can lay out exactly the bytes a case needs.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace pixmoor::imagebox::fixtures {

// Appends numbers in one byte order.
struct Bytes {
    bool big = false;
    QByteArray data;
    Bytes& u8(unsigned v) {
        data.append(char(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return big ? u8(v >> 8).u8(v & 0xFF) : u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) {
        return big ? u16(v >> 16).u16(v & 0xFFFF) : u16(v & 0xFFFF).u16(v >> 16);
    }
    Bytes& raw(const QByteArray& b) {
        data.append(b);
        return *this;
    }
};

// One directory entry: `field` holds the four bytes of the value field as the file has them
// (already in file byte order) or, when `outOfLine` is set, the value bytes to be placed
// behind the directory.
struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count;
    QByteArray value;  // the value bytes in file order
    bool outOfLine = false;
};

// A TIFF structure: header, then directories laid out one after the other, each followed by
// its out-of-line values. Pointer entries (34665, 34853) get the offset of directory `target`.
struct Directory {
    std::vector<Entry> entries;
    std::vector<std::pair<std::uint16_t, int>> pointers;  // tag, index of the target directory
};

inline QByteArray BuildTiff(bool big, const std::vector<Directory>& dirs) {
    // First pass: sizes and offsets.
    std::vector<std::uint32_t> offsets;
    std::uint32_t pos = 8;
    for (const Directory& d : dirs) {
        offsets.push_back(pos);
        const std::size_t n = d.entries.size() + d.pointers.size();
        pos += std::uint32_t(2 + 12 * n + 4);
        for (const Entry& e : d.entries)
            if (e.outOfLine)
                pos += std::uint32_t(e.value.size());
    }
    Bytes b{big, {}};
    b.raw(big ? "MM" : "II").u16(42).u32(8);
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const Directory& d = dirs[i];
        const std::size_t n = d.entries.size() + d.pointers.size();
        std::uint32_t valuePos = offsets[i] + std::uint32_t(2 + 12 * n + 4);
        b.u16(unsigned(n));
        QByteArray values;
        for (const Entry& e : d.entries) {
            b.u16(e.tag).u16(e.type).u32(e.count);
            if (e.outOfLine) {
                b.u32(valuePos + std::uint32_t(values.size()));
                values.append(e.value);
            } else {
                QByteArray field = e.value;
                field.resize(4, '\0');
                b.raw(field);
            }
        }
        for (auto [tag, target] : d.pointers)
            b.u16(tag).u16(4).u32(1).u32(offsets[std::size_t(target)]);
        b.u32(0);
        b.raw(values);
    }
    return b.data;
}

// The APP1 payload of a TIFF structure.
inline QByteArray ExifPayload(const QByteArray& tiff) {
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A small baseline JPEG made by Qt's encoder.
inline QByteArray SmallJpeg() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return data;
}

// Inserts a segment (marker byte and payload) right after SOI.
inline QByteArray WithSegment(const QByteArray& jpeg, std::uint8_t marker,
                              const QByteArray& payload) {
    Bytes segment{true, {}};
    segment.u8(0xFF).u8(marker).u16(unsigned(payload.size() + 2)).raw(payload);
    return jpeg.left(2) + segment.data + jpeg.mid(2);
}

// Payloads of every segment with that marker before the scan data.
inline std::vector<QByteArray> Segments(const QByteArray& jpeg, std::uint8_t marker) {
    std::vector<QByteArray> found;
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && std::uint8_t(jpeg[pos]) == 0xFF) {
        const std::uint8_t m = std::uint8_t(jpeg[pos + 1]);
        if (m == 0xDA)
            break;
        const int length = (std::uint8_t(jpeg[pos + 2]) << 8) | std::uint8_t(jpeg[pos + 3]);
        if (m == marker)
            found.push_back(jpeg.mid(pos + 4, length - 2));
        pos += 2 + length;
    }
    return found;
}

}  // namespace pixmoor::imagebox::fixtures

#pragma once

// Small builders of metadata fixtures: TIFF directories in either byte order and JPEG files
// with extra segments, so tests can lay out exactly the bytes a case needs.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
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

// A camera's Exif block as cameras lay it out: IFD0 (with a tag the attribute table does not
// know), the Exif directory (unknown tags, the Interop pointer, the maker's note), the Interop
// directory, the GPS directory, the maker's note and IFD1 with a JPEG thumbnail. The note is a
// Canon-style directory whose string values sit at offsets counted from the TIFF header, so
// it reads right only where it was written.
struct CameraBlock {
    QByteArray payload;  // the APP1 payload
    QByteArray makerNote;
    std::int64_t makerNoteOffset = 0;  // from the TIFF header
    QByteArray thumbnail;
};

struct Field {
    std::uint16_t tag, type;
    std::uint32_t count;
    QByteArray value;  // in file order
};

inline std::uint32_t FieldsSize(const std::vector<Field>& fields) {
    std::uint32_t size = std::uint32_t(2 + 12 * fields.size() + 4);
    for (const Field& f : fields)
        if (f.value.size() > 4)
            size += std::uint32_t(f.value.size());
    return size;
}

// Writes a directory at the end of `b` (its offset `at`), values right behind it.
inline void PutFields(Bytes& b, const std::vector<Field>& fields, std::uint32_t next) {
    const std::uint32_t at = std::uint32_t(b.data.size());
    std::uint32_t valuePos = at + std::uint32_t(2 + 12 * fields.size() + 4);
    QByteArray values;
    b.u16(unsigned(fields.size()));
    for (const Field& f : fields) {
        b.u16(f.tag).u16(f.type).u32(f.count);
        if (f.value.size() > 4) {
            b.u32(valuePos + std::uint32_t(values.size()));
            values += f.value;
        } else {
            QByteArray field = f.value;
            field.resize(4, '\0');
            b.raw(field);
        }
    }
    b.u32(next);
    b.raw(values);
}

// The camera whose maker's note a block carries: Make and Model, the note's header (Canon's
// has none) and two string tags of the note's directory.
struct NoteMaker {
    const char* make = "Canon";
    const char* model = "Canon EOS 5D";
    QByteArray header;
    std::uint16_t firstTag = 6, secondTag = 7;  // ImageType, FirmwareVersion
    const char* first = "Canon EOS 5D";
    const char* second = "Firmware 1.1.1";
};

inline CameraBlock MakeCameraBlock(bool big, const QByteArray& thumbnail,
                                   const QByteArray& makerNoteFill = {},
                                   const NoteMaker& maker = {}) {
    const auto u16 = [&](unsigned v) { return Bytes{big, {}}.u16(v).data; };
    const auto u32 = [&](std::uint32_t v) { return Bytes{big, {}}.u32(v).data; };
    const auto text = [](const char* t) { return QByteArray(t, qsizetype(qstrlen(t)) + 1); };
    const auto count = [](const char* t) { return std::uint32_t(qstrlen(t) + 1); };
    // Sizes first: the pointers' values do not change them.
    std::vector<Field> ifd0 = {{271, 2, count(maker.make), text(maker.make)},
                               {272, 2, count(maker.model), text(maker.model)},
                               {274, 3, 1, u16(1)},
                               {0x4746, 3, 1, u16(4)},  // Rating
                               {34665, 4, 1, u32(0)},
                               {34853, 4, 1, u32(0)}};
    std::vector<Field> exif = {{33434, 5, 1, u32(1) + u32(250)},
                               {36864, 7, 4, "0230"},
                               {36867, 2, 20, text("2005:07:03 14:30:05")},
                               {37500, 7, 0, QByteArray(4, '\0')},  // the maker's note, below
                               {40965, 4, 1, u32(0)},
                               {0xA432, 5, 4, u32(24) + u32(1) + u32(70) + u32(1) + u32(28) + u32(10) + u32(28) + u32(10)},
                               {0xA434, 2, 15, text("EF24-70mm f/2.8")}};
    const std::vector<Field> interop = {{1, 2, 4, text("R98")}, {2, 7, 4, "0100"}};
    const std::vector<Field> gps = {{0, 1, 4, QByteArray("\x02\x03\x00\x00", 4)},
                                    {1, 2, 2, text("N")},
                                    {31, 5, 1, u32(5) + u32(1)}};  // GPSHPositioningError
    std::vector<Field> ifd1 = {{259, 3, 1, u16(6)},
                               {282, 5, 1, u32(72) + u32(1)},
                               {283, 5, 1, u32(72) + u32(1)},
                               {296, 3, 1, u16(2)},
                               {513, 4, 1, u32(0)},
                               {514, 4, 1, u32(std::uint32_t(thumbnail.size()))}};
    const std::uint32_t exifAt = 8 + FieldsSize(ifd0);
    const std::uint32_t interopAt = exifAt + FieldsSize(exif);
    const std::uint32_t gpsAt = interopAt + FieldsSize(interop);
    const std::uint32_t noteAt = gpsAt + FieldsSize(gps);

    // The note: its header, then two strings behind its directory at offsets from the TIFF
    // header.
    const QByteArray first = text(maker.first), second = text(maker.second);
    Bytes note{big, {}};
    note.raw(maker.header);
    const std::uint32_t strings = noteAt + std::uint32_t(maker.header.size()) + 2 + 24 + 4;
    note.u16(2).u16(maker.firstTag).u16(2).u32(std::uint32_t(first.size())).u32(strings);
    note.u16(maker.secondTag).u16(2).u32(std::uint32_t(second.size()));
    note.u32(strings + std::uint32_t(first.size()));
    note.u32(0).raw(first).raw(second).raw(makerNoteFill);
    const std::uint32_t ifd1At = noteAt + std::uint32_t(note.data.size());
    const std::uint32_t thumbAt = ifd1At + FieldsSize(ifd1);

    ifd0[4].value = u32(exifAt);
    ifd0[5].value = u32(gpsAt);
    exif[3] = {37500, 7, std::uint32_t(note.data.size()), u32(noteAt)};  // the field: its offset
    exif[4].value = u32(interopAt);
    ifd1[4].value = u32(thumbAt);

    Bytes b{big, {}};
    b.raw(big ? "MM" : "II").u16(42).u32(8);
    PutFields(b, ifd0, ifd1At);
    PutFields(b, exif, 0);
    PutFields(b, interop, 0);
    PutFields(b, gps, 0);
    b.raw(note.data);
    PutFields(b, ifd1, 0);
    b.raw(thumbnail);
    return {ExifPayload(b.data), note.data, noteAt, thumbnail};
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

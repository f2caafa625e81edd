#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The picture pack appended to a copy of a template program. From the end of the template:
//   0x00; for each picture its JPEG bytes and 0x00; (slide shows) the 6 bytes of SlideOptions;
//   the index text and 0x00; the 15-byte index trailer.
// Positions are 0-based from the first byte of the generated file and are write positions
// (the bytes written so far). The index text holds one line per picture, "name;P;L;" + CR LF,
// and for a slide show a last line "OPTIONS;S;" + CR LF. The trailer is 08 00 0B 00, the
// position X of the index text as ten ASCII characters (digits padded on the right with
// blanks) and 0x00.
//
// What every reader relies on and every writer keeps:
// 1. The ten characters of X begin 11 bytes before the end of the file; not numeric: no pack.
// 2. The index text ends with ";" CR LF; a reader takes (file length - X - 19) bytes from X.
// 3. Every picture is followed by exactly one 0x00, so Length + 1 bytes from Offset are the
//    whole JPEG and its separator.
// 4. A slide show's pictures are the lines before the first one named "OPTIONS", whose
//    position holds the 6-byte SlideOptions.
namespace pixmoor::ImagePack {

inline constexpr char kSeparator = '\0';
inline constexpr int kTrailerSize = 15;
inline constexpr int kSlideOptionsSize = 6;
// Bytes after the index text: its separator and the trailer.
inline constexpr int kIndexTail = 1 + kTrailerSize;
// Positions are signed 32-bit values: a generated file stays below 2 GiB.
inline constexpr qint64 kMaxFileSize = 0x7FFFFFFF;
// Bounds of the reader (and so of what a writer may write): pictures in one index and bytes
// of index text.
inline constexpr qsizetype kMaxEntries = 1 << 20;
inline constexpr qint64 kMaxIndexBytes = qint64(64) << 20;
// The name of a slide show's options line.
inline constexpr char kOptionsName[] = "OPTIONS";
// The name of the picture of a one-picture program.
inline constexpr char kSingleName[] = "Single";

// The options of a slide show: background colour (0x00BBGGRR, or a system colour with the high
// bit set) and seconds between two slides; stored little-endian, 4 + 2 bytes, no padding.
struct SlideOptions {
    std::int32_t BackColor = 0;
    std::int16_t Interval = 0;

    bool operator==(const SlideOptions&) const = default;
};

// One picture line as a reader takes it.
struct ImageIndexEntry {
    QString Name;
    std::int32_t Offset = 0;
    std::int32_t Length = 0;

    bool operator==(const ImageIndexEntry&) const = default;
};

// A name as an index line may hold it: ";", CR and LF become "_" (they would shift the fields
// or split the line) and "OPTIONS" becomes "OPTIONS_" (it would end a slide show's list).
QString fncIndexName(const QString& name);

// The picture line "name;offset;length;" + CR LF, the name made safe by fncIndexName and
// encoded as UTF-8.
QByteArray fncPictureLine(const QString& name, qint64 offset, qint64 length);

// The slide show's last line "OPTIONS;offset;" + CR LF.
QByteArray fncOptionsLine(qint64 offset);

// The 6 bytes of the options, and the options read from 6 bytes.
QByteArray fncSlideOptionsBytes(const SlideOptions& options);
SlideOptions fncSlideOptionsFrom(const QByteArray& sixBytes);

// The 15-byte trailer recording the index position X.
QByteArray fncIndexTrailer(qint64 indexPosition);

// The number that a decimal field holds: digits only (blanks around them allowed when
// `blanks`), at most 2^31 - 1; -1 for anything else.
qint64 fncDecimalField(QByteArrayView text, bool blanks);

}  // namespace pixmoor::ImagePack

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "imagebox/jpegextra/TExifCarried.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pixmoor::imagebox {

// Data types of the tag table; TExif::DataType gives the TIFF field type of each.
enum TExifDataType : std::uint8_t {
    etByte,       // TIFF 1
    etAscii,      // TIFF 2
    etShort,      // TIFF 3
    etLong,       // TIFF 4 (no table entry has it)
    etRational,   // TIFF 5
    etUndefined,  // TIFF 7
    etSRational   // TIFF 10
};

// The directory an attribute is written into.
enum TExifDirectory : std::uint8_t { edMain, edExif, edGPS };

// One entry of the tag table.
struct TExifLookupRecord {
    const char* Name;
    std::uint16_t Tag;
    TExifDataType DataType;
    TExifDirectory Directory;
    std::uint8_t Count;  // 0: any number of values
};

// The Exif attributes of one image as ordered Name=Value lines. Names are those of the tag
// table (ExposureTime, GPSLatitude ...) and compare without regard to case; values are texts in
// the form fixed by the attribute's data type (72/1, 2,2,0,0, 30,32,32,30 ...).
//
// Codecs: LoadFromStream parses an Exif APP1 payload ("Exif\0\0" + TIFF header) or, in TIFF
// mode, the directory of a page inside the whole TIFF file; SaveToStream builds the APP1
// payload, or in TIFF mode the Exif and GPS directories behind a page's directory.
//
// A parsed block also leaves what the lines cannot hold (TExifCarried: unknown tags, the
// Interop directory, the maker's note, the thumbnail directory); blocks built from the list
// carry it over, so editing attributes never drops the rest of a camera's metadata.
class TExif {
public:
    struct Line {
        QString Name;
        QString Value;
        // The TIFF field type the value had in the block it was read from; 0 for a value set
        // from a text. A value that does not convert to the table's type is written in it.
        std::uint16_t Type = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Copies the lines (after emptying its own), the carried parts and ExifConvertUTF8.
    void Assign(const TExif& source);
    // Empties the list and forgets the carried parts.
    void Clear() {
        lines_.clear();
        carried_.reset();
        source_.reset();
    }

    int Count() const { return int(lines_.size()); }
    bool IsEmpty() const { return lines_.empty(); }
    const std::vector<Line>& Lines() const { return lines_; }
    // Name of line `index`; "" outside 0..Count()-1.
    QString Name(int index) const;
    // Value of the first line whose name is the name of line `index`; "" outside the range.
    QString ValueByIndex(int index) const;
    // Value of the first line of that name (any case); "" when there is none.
    QString ValueByName(const QString& name) const;
    // Index of the first line of that name (any case), or -1.
    int IndexOfName(const QString& name) const;
    // Replaces the value of the first line of that name in place, or appends a line.
    void SetValueInPlace(const QString& name, const QString& value);
    // Appends a line as it stands (parsers keep duplicate tags of a file).
    void AppendLine(const QString& name, const QString& value, std::uint16_t type = 0) {
        lines_.push_back({name, value, type});
    }

    // Whether ASCII values are taken from UTF-8 when parsing and written as UTF-8 when
    // building. When False every byte is one character (Latin-1), so any bytes read back
    // unchanged. True for a new list.
    bool ExifConvertUTF8() const { return convertUTF8_; }
    void SetExifConvertUTF8(bool value) { convertUTF8_ = value; }
    // The byte order of the block the list was read from (values kept as bytes are in it).
    bool ReadBigEndian() const { return bigEndian_; }

    // Parses an Exif block into the list. JPEG mode: `data` is the payload of one APP1
    // segment; a payload that is not an Exif block gives False and leaves the list alone.
    // TIFF mode: `data` is the whole TIFF file and `position` the offset of the page's
    // directory. True when the block was taken (the list is then replaced by what could be
    // read; damage ends the parse with the lines read so far). Never throws.
    bool LoadFromStream(QByteArrayView data, bool tiffMode, std::int64_t position = 0);

    // Builds an Exif block from the list, all numbers little-endian, with the carried parts
    // of the block the list was read from.
    // JPEG mode: appends the APP1 payload to `stream` (nothing for an empty list) and
    // returns 0. With carried parts the block keeps the parsed block's byte order, and the
    // maker's note keeps its offset from the TIFF header (many notes hold offsets counted from
    // it): what does not fit in front of the note follows it. A block over 65533 bytes drops
    // the thumbnail directory first, then the note's offset, then every carried part.
    // TIFF mode: writes, at `startPosition` of `stream` (a little-endian TIFF file
    // being built; it grows as needed), the Exif and GPS pointer entries of the page's
    // directory, the directory's next-directory field (0) and the Exif and GPS directories
    // with their values, offsets counted from the file start; returns the number of pointer
    // entries (0 when it wrote nothing) and stores the position of the next-directory field
    // in `nextDirectoryPosition`. Throws EConvertError when a value text cannot be converted
    // and EInvalidGraphic when a JPEG block would exceed the 65533 bytes of one segment.
    int SaveToStream(QByteArray& stream, bool tiffMode, std::int64_t startPosition = 0,
                     std::int64_t* nextDirectoryPosition = nullptr) const;

    // The APP1 payload of the list for a JPEG file, as SaveToStream's JPEG mode appends it:
    // the block read when nothing in it changed, else one built from the lines and the carried
    // parts; empty when there is nothing to write. `lost` gets the names of carried parts left
    // out to fit the 65533 bytes of one segment. Throws as SaveToStream.
    QByteArray APP1Payload(QStringList* lost = nullptr) const;
    // Whether a JPEG file gets an Exif block: the list holds lines, or the block read (which
    // may hold only tags the table does not know) is still unchanged.
    bool HasBlock() const { return !lines_.empty() || !UnchangedSource().isEmpty(); }

    // One directory entry built from the list: the value in the requested byte order.
    struct Entry {
        std::uint16_t Tag = 0;
        std::uint16_t Type = 0;
        std::uint32_t Count = 0;
        QByteArray Value;
    };
    // The entries of one directory, ordered by tag, a name present twice written once with
    // the value of its first line, lines without a value left out. Throws EConvertError when
    // a value text cannot be converted.
    std::vector<Entry> Entries(TExifDirectory directory, bool bigEndian) const;
    // The Exif and GPS directories with their values (and the carried Exif and GPS tags,
    // Interop directory and maker's note), laid out from file offset `start` in the given
    // byte order; the offsets of the two directories (0 for one that is not written) come
    // back in `exifOffset` and `gpsOffset`. Empty when the list has neither. `file` is the
    // file the block is appended to: a maker's note whose bytes stand there at their old
    // offset (past the header) is pointed at, not copied.
    QByteArray SubDirectoryBlock(std::int64_t start, bool bigEndian, std::int64_t& exifOffset,
                                 std::int64_t& gpsOffset, QByteArrayView file = {}) const;
    // Whether SubDirectoryBlock writes that directory (edExif or edGPS).
    bool WritesDirectory(TExifDirectory directory) const;

    // The parts of the parsed block the lines do not hold, or nullptr.
    const TExifCarried* Carried() const { return carried_.get(); }
    // The APP1 payload the list was read from while nothing read from it has changed since
    // (the lines, the carried parts, ExifConvertUTF8); empty otherwise. Writers put it back as
    // it stands.
    QByteArray UnchangedSource() const;
    // The picture was turned or mirrored: an Orientation other than 1 becomes 1 (the pixels now
    // stand as they are to be shown) and the thumbnail, which shows the old picture, is dropped.
    void PictureTurned();
    // Drops the thumbnail directory and its JPEG thumbnail.
    void DropThumbnail();

    // Sets one attribute from a value text, converting and checking it; False (list
    // unchanged) when the name is unknown or the value does not fit the attribute. A list
    // without an ExifVersion gets 0220, and one with GPS attributes but no GPSVersionID gets
    // 2.2.0.0; versions the list holds stay. SRATIONAL values keep the sign of both parts.
    bool SetAttribute(const QString& name, const QString& value);
    // Removes the first line of that name when its value is not empty.
    bool Delete(const QString& name);

    // The tag table: 110 entries.
    static std::span<const TExifLookupRecord> TExifLookup();
    // Table entry of a name (any case), or nullptr.
    static const TExifLookupRecord* Lookup(const QString& name);
    // Name of the first table entry with that tag, or "".
    static QString NameOfTag(int tag);
    // Expected count of the attribute (0: any number, or not in the table).
    static int DataCount(const QString& name);
    // TIFF type of the attribute (1, 2, 3, 5, 7 or 10), 0 when not in the table.
    static int DataType(const QString& name);
    static int TiffType(TExifDataType type);

    // "1/3" -> 0.333..., "2.8" -> 2.8, "" -> 0. Throws EConvertError ("Conversion error -
    // value is not a number.", "Conversion error - division by zero.", or the integer error).
    static double RationalToReal(const QString& text);
    // Continued-fraction approximation: 72 -> "72/1", 2.8 -> "14/5", -0.5 -> "-1/2".
    static QString RealToRational(double value);
    // A DATE as "yyyy:mm:dd hh:mm:ss"; "" when it cannot be formatted.
    static QString ExifDateToString(double date);
    // "yyyy:mm:dd hh:mm:ss" (separators not examined) as a DATE; 0 for another length or
    // non-numbers; throws EConvertError when the numbers form no valid date and time.
    static double ExifStringToDate(const QString& text);

    friend bool operator==(const TExif& a, const TExif& b);

private:
    // A JPEG block as it was read, with what the list held right after reading it.
    struct Source {
        QByteArray Payload;
        std::vector<Line> Lines;
        bool ConvertUTF8 = true;
        std::shared_ptr<const TExifCarried> Carried;
    };

    std::vector<Line> lines_;
    bool convertUTF8_ = true;
    bool bigEndian_ = false;  // byte order of the block read; blocks built keep it
    std::shared_ptr<const TExifCarried> carried_;
    std::shared_ptr<const Source> source_;
};

}  // namespace pixmoor::imagebox

#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace pixmoor::imagebox {

// The Exif attributes of one image as ordered Name=Value lines. Names are those of the tag
// table (ExposureTime, GPSLatitude ...) and compare without regard to case; values are texts in
// the form fixed by the attribute's data type (72/1, 2,2,0,0, 30,32,32,30 ...).
class TExif {
public:
    struct Line {
        QString Name;
        QString Value;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Copies the lines (after emptying its own) and ExifConvertUTF8.
    void Assign(const TExif& source);
    void Clear() { lines_.clear(); }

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
    void AppendLine(const QString& name, const QString& value) { lines_.push_back({name, value}); }

    // Whether ASCII values are taken from UTF-8 when parsing and written as UTF-8 when
    // building; when False every byte is one character (Latin-1), so any bytes read back
    // unchanged.
    bool ExifConvertUTF8() const { return convertUTF8_; }
    void SetExifConvertUTF8(bool value) { convertUTF8_ = value; }

    friend bool operator==(const TExif&, const TExif&) = default;

private:
    std::vector<Line> lines_;
    bool convertUTF8_ = true;
};

}  // namespace pixmoor::imagebox

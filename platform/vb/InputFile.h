#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pixmoor::vb {

// A text file opened for sequential input, read the way the runtime's Input # and
// Line Input # read it. Text is UTF-8 (a leading byte-order mark is skipped); line ends are
// CR LF, CR or LF.
//
// Field reading (inputField): blanks (space, tab) before a field are skipped. A field that
// begins with a double quote runs to the next double quote; a doubled quote inside it stands
// for one quote character, so files that double embedded quotes read back whole, while a
// single quote ends the value early as in files that do not. Anything after the closing quote
// up to the next comma or line end is skipped. A field without a quote runs to the next comma
// or line end and loses its trailing blanks. The comma or line end after a field is consumed,
// so a line end separates fields like a comma, and after the last field of the last record
// eof() is true. Asking for a field at the end of the file throws Err 62.
class InputFile {
public:
    // Opens `path` for reading; throws the open error of fileOpenError otherwise.
    explicit InputFile(const QString& path);

    // True when every byte has been read.
    bool eof();

    // The next field (Input #).
    QString inputField();

    // The next line without its line end (Line Input #); throws Err 62 at the end of the file.
    QString lineInput();

    void close() {
        file_.close();
        buffer_.clear();
        pos_ = 0;
    }

    // Longest field or line accepted; a longer one throws Err 14 (out of string space), so a
    // wrong or damaged file cannot exhaust memory.
    static constexpr qsizetype kMaxFieldBytes = 64 * 1024 * 1024;

private:
    int peek();
    int get();
    bool fill();
    void append(QByteArray& field, char c);
    void consumeLineEnd(int c);
    void skipToDelimiter();

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
};

}  // namespace pixmoor::vb

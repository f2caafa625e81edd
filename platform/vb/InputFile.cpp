/*
 * Reads a text file byte by byte through a 64 KB buffer and cuts it into fields or lines. Both
 * readers take bytes with get(), which goes through peek() to fill(), the one place that reads
 * from the file. UTF-8 is decoded only when a whole field or line is gathered, so a character
 * split between two chunks stays intact.
 */
#include "platform/vb/InputFile.h"

#include "platform/vb/Err.h"
#include "platform/vb/FileError.h"

namespace pixmoor::vb {
namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr int kEnd = -1;

bool isFieldBlank(int c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}

}  // namespace

InputFile::InputFile(const QString& path) : file_(path) {
    if (path.trimmed().isEmpty() || !file_.open(QIODevice::ReadOnly))
        throw fileOpenError(path, false);
    if (fill() && buffer_.startsWith("\xEF\xBB\xBF"))
        pos_ = 3;
}

// Makes sure an unread byte is buffered. False means the end of the file or a closed one; an empty
// read with an error set throws, so a failed read does not pass for the end.
bool InputFile::fill() {
    if (pos_ < buffer_.size())
        return true;
    if (!file_.isOpen())
        return false;
    buffer_ = file_.read(kChunk);
    pos_ = 0;
    if (buffer_.isEmpty() && file_.error() != QFileDevice::NoError)
        throw fileIoError(file_);
    return !buffer_.isEmpty();
}

int InputFile::peek() {
    // Without the cast a byte 0xFF could come out as -1 and be taken for kEnd.
    return fill() ? static_cast<unsigned char>(buffer_[pos_]) : kEnd;
}

int InputFile::get() {
    const int c = peek();
    if (c != kEnd)
        ++pos_;
    return c;
}

bool InputFile::eof() {
    return peek() == kEnd;
}

void InputFile::append(QByteArray& field, char c) {
    if (field.size() >= kMaxFieldBytes)
        throw Err(vbErrOutOfStringSpace);
    field.append(c);
}

void InputFile::consumeLineEnd(int c) {
    // peek() may load the next chunk, so a CR LF pair split between chunks still counts as one
    // line end.
    if (c == '\r' && peek() == '\n')
        get();
}

// After a closing quote: drops everything up to and including the next comma or line end.
void InputFile::skipToDelimiter() {
    for (int c = get(); c != kEnd; c = get()) {
        if (c == ',')
            return;
        if (isLineEnd(c)) {
            consumeLineEnd(c);
            return;
        }
    }
}

QString InputFile::inputField() {
    while (isFieldBlank(peek()))
        get();
    int c = get();
    if (c == kEnd)
        throw Err(vbErrInputPastEndOfFile);
    QByteArray field;
    if (c == '"') {
        for (c = get(); c != kEnd; c = get()) {
            if (c == '"') {
                // The text "a""b" reads as a"b, because the second quote of a pair is swallowed
                // here.
                if (peek() != '"')
                    break;
                get();
            }
            append(field, static_cast<char>(c));
        }
        skipToDelimiter();
        return QString::fromUtf8(field);
    }
    for (; c != kEnd && c != ',' && !isLineEnd(c); c = get())
        append(field, static_cast<char>(c));
    consumeLineEnd(c);
    while (!field.isEmpty() && isFieldBlank(field.back()))
        field.chop(1);
    return QString::fromUtf8(field);
}

QString InputFile::lineInput() {
    int c = get();
    if (c == kEnd)
        throw Err(vbErrInputPastEndOfFile);
    QByteArray line;
    for (; c != kEnd && !isLineEnd(c); c = get())
        append(line, static_cast<char>(c));
    consumeLineEnd(c);
    return QString::fromUtf8(line);
}

}  // namespace pixmoor::vb

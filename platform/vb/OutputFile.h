#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace pixmoor::vb {

// A text file opened for sequential output, written as the runtime's Write # writes text
// values: every field in double quotes, fields separated by one comma, each record ending with
// CR LF. An embedded double quote is doubled so that InputFile reads the value back whole.
// Text is written as UTF-8.
//
// The file is written to a temporary file beside the target and only renamed over it by
// close(), so an existing file is never lost or left half-written: when the object is
// destroyed without close() while an exception is unwinding, the target stays as it was.
class OutputFile {
public:
    // Opens `path` for writing (created when missing); throws the open error of fileOpenError.
    explicit OutputFile(const QString& path);
    // Commits like close() unless an exception is unwinding, in which case the write is
    // abandoned; errors are not reported here (call close() to see them).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // One record of text fields (Write #). Throws Err 61 or 57 when the write fails.
    void writeFields(const QStringList& fields);

    // Makes the file take the target's place. Throws Err 61 or 57 when that fails, in which
    // case the target is unchanged. Does nothing when already closed.
    void close();

    bool isOpen() const { return file_.isOpen(); }

    // The record text that writeFields writes, without the line end.
    static QString quotedRecord(const QStringList& fields);

private:
    QSaveFile file_;
    int exceptionsAtOpen_;
};

}  // namespace pixmoor::vb

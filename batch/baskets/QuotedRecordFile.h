#pragma once

#include "platform/vb/InputFile.h"
#include "platform/vb/OutputFile.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

namespace pixmoor {

// One sequential text file of quoted records, the common ground of the basket files and the
// EXIF side file. A record is one line of fields, each in double quotes, separated by commas,
// ending with CR LF; an embedded double quote is written doubled. Reading is either line by
// line (readLine) or field by field (readFields, which ends a value at a single quote and
// reads a doubled one as one quote, so files of both forms read back).
//
// An open that fails returns false and raises nothing; every later call is then a no-op,
// fEof is true and readLine gives "". Errors of an open file (reading past its end, a full
// disk) are thrown to the caller as vb::Err. A file opened for writing replaces its target
// only when closefile succeeds, so a failed write never damages an existing file.
class QuotedRecordFile {
public:
    QuotedRecordFile();
    ~QuotedRecordFile();
    QuotedRecordFile(const QuotedRecordFile&) = delete;
    QuotedRecordFile& operator=(const QuotedRecordFile&) = delete;

    // Opens the file for sequential reading; false when it cannot be opened.
    bool OpenForRead(const QString& fileName);
    // True when the file is not open for reading or every byte has been read.
    bool fEof();
    // The next line without its line end; "" when the file is not open for reading.
    // Throws vb::Err 62 at the end of the file.
    QString readLine();
    // Opens the file for sequential writing: an existing file is replaced (at closefile), a
    // missing one created; false when that is not possible.
    bool OpenForWrite(const QString& fileName);
    // Writes a record of one field.
    void writeline(const QString& data);
    // Closes the file; a file open for writing takes its target's place now (vb::Err 57 or 61
    // when that fails, leaving the target as it was). Nothing when not open.
    void closefile();

protected:
    // Reads the next fields into the variables in order (nothing when not open for reading);
    // a variable keeps its value when the end of the file (vb::Err 62) comes before it.
    void readFields(std::initializer_list<QString*> fields);
    // Writes one record (nothing when not open for writing).
    void writeFields(const QStringList& fields);

private:
    std::unique_ptr<vb::InputFile> in_;
    std::unique_ptr<vb::OutputFile> out_;
};

}  // namespace pixmoor

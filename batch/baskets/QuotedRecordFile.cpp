/*
 * Reads or writes one quoted-record file through two owned streams, of which at most one is set:
 * each open drops both before trying its own, and the other calls test the stream they need.
 */
#include "batch/baskets/QuotedRecordFile.h"

#include "platform/vb/Err.h"

namespace pixmoor {

QuotedRecordFile::QuotedRecordFile() = default;
QuotedRecordFile::~QuotedRecordFile() = default;

bool QuotedRecordFile::OpenForRead(const QString& fileName) {
    in_.reset();
    out_.reset();
    try {
        in_ = std::make_unique<vb::InputFile>(fileName);
        return true;
    } catch (const vb::Err&) {
        return false;
    }
}

bool QuotedRecordFile::OpenForWrite(const QString& fileName) {
    in_.reset();
    // An output dropped here without closefile does not replace its target.
    out_.reset();
    try {
        out_ = std::make_unique<vb::OutputFile>(fileName);
        return true;
    } catch (const vb::Err&) {
        return false;
    }
}

bool QuotedRecordFile::fEof() {
    return !in_ || in_->eof();
}

QString QuotedRecordFile::readLine() {
    return in_ ? in_->lineInput() : QString();
}

void QuotedRecordFile::writeline(const QString& data) {
    writeFields({data});
}

void QuotedRecordFile::closefile() {
    in_.reset();
    // Moving the pointer out first leaves this object closed even when close() throws.
    if (auto out = std::move(out_))
        out->close();
}

void QuotedRecordFile::readFields(std::initializer_list<QString*> fields) {
    if (!in_)
        return;
    for (QString* field : fields)
        *field = in_->inputField();
}

void QuotedRecordFile::writeFields(const QStringList& fields) {
    if (out_)
        out_->writeFields(fields);
}

}  // namespace pixmoor

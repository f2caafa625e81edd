/*
 * Writes quoted records to a QSaveFile, whose commit puts the finished file in place. Both close()
 * and the destructor commit, but only close() reports a failure.
 */
#include "platform/vb/OutputFile.h"

#include "platform/vb/FileError.h"

#include <exception>

namespace pixmoor::vb {

OutputFile::OutputFile(const QString& path)
    : file_(path), exceptionsAtOpen_(std::uncaught_exceptions()) {
    if (path.trimmed().isEmpty() || !file_.open(QIODevice::WriteOnly))
        throw fileOpenError(path, true);
}

OutputFile::~OutputFile() {
    if (!file_.isOpen())
        return;
    // Comparing with the count at opening, not with zero, lets a file opened during an earlier
    // unwinding still commit. After cancelWriting(), commit() discards the temporary file.
    if (std::uncaught_exceptions() > exceptionsAtOpen_)
        file_.cancelWriting();
    file_.commit();
}

// The fields a"b and c become "a""b","c"; an empty list gives an empty record.
QString OutputFile::quotedRecord(const QStringList& fields) {
    QString record;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += u',';
        record += u'"';
        record += QString(fields[i]).replace(u'"', QStringLiteral("\"\""));
        record += u'"';
    }
    return record;
}

void OutputFile::writeFields(const QStringList& fields) {
    const QByteArray line = quotedRecord(fields).toUtf8() + "\r\n";
    if (file_.write(line) != line.size())
        throw fileIoError(file_);
}

void OutputFile::close() {
    if (!file_.isOpen())
        return;
    if (!file_.commit())
        throw fileIoError(file_);
}

}  // namespace pixmoor::vb

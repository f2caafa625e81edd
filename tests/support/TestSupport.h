#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace pixmoor::test {

// A fresh temporary folder for one test; removed with the object.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Whole-file helpers for fixtures.
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& data);

// The files of a run's folder, hidden ones included, added to `files` as `prefix` + name ->
// bytes; and the check that two runs left the same names with the same bytes.
using FolderFiles = std::map<QString, QByteArray>;
void readFolderFiles(const QString& folder, const QString& prefix, FolderFiles& files);
void expectSameFiles(const FolderFiles& expected, const FolderFiles& actual);

// Runs a program with an argument list (no shell) and returns its exit code; standard output
// goes to `out` when given. Returns -1 when it cannot be started.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               int timeoutMs = 60000);

// While it lives, writes of this process beyond `bytes` per file fail as on a full disk
// (errno EFBIG, SIGXFSZ ignored): a write failure that works for every user, root included.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    unsigned long long savedCurrent_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace pixmoor::test

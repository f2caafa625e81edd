#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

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

// Runs a program with an argument list (no shell) and returns its exit code; standard output
// goes to `out` when given. Returns -1 when it cannot be started.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               int timeoutMs = 60000);

}  // namespace pixmoor::test

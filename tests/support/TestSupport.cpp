/*
 * Gives tests scratch folders, whole-file reads and writes, paths of built programs, child
 * processes and a temporary cap on file size. File and folder problems are recorded as non-fatal
 * GoogleTest failures, so the calling test goes on with an empty or fallback result; runProgram
 * reports through its return value instead.
 */
#include "tests/support/TestSupport.h"
#include "tests/support/BuiltFile.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>
#include <csignal>

namespace pixmoor::test {

ScratchDir::ScratchDir() {
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a scratch folder";
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void readFolderFiles(const QString& folder, const QString& prefix, FolderFiles& files) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files[prefix + name] = readAll(dir.filePath(name));
}

void expectSameFiles(const FolderFiles& expected, const FolderFiles& actual) {
    QStringList expectedNames, actualNames;
    for (const auto& [name, bytes] : expected)
        expectedNames << name;
    for (const auto& [name, bytes] : actual)
        actualNames << name;
    // Both maps are sorted by name, so the lists compare directly. A mismatch returns here, which
    // keeps at() below from throwing on a missing name.
    ASSERT_EQ(actualNames, expectedNames);
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(actual.at(name) == bytes) << name.toStdString() << " differs";
}

QString builtFile(const char* relative) {
    QDir dir(QCoreApplication::applicationDirPath());
    // CMakeCache.txt marks the top of the build folder; cdUp fails at the file system root, which
    // ends the climb.
    while (!dir.exists(QStringLiteral("CMakeCache.txt")))
        if (!dir.cdUp()) {
            ADD_FAILURE() << "no build folder above "
                          << QCoreApplication::applicationDirPath().toStdString();
            return QString::fromUtf8(relative);
        }
    return QDir::cleanPath(dir.filePath(QString::fromUtf8(relative)));
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

int runProgram(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    p.start();
    // Starting and finishing each get the full timeout. When it runs out, p's destructor kills a
    // program that is still running.
    if (!p.waitForStarted(timeoutMs) || !p.waitForFinished(timeoutMs))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 bytes) {
    // Set before the limit, since the default action of SIGXFSZ ends the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    // Lowers the soft limit alone, so the destructor can raise it again without privileges.
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the file size";
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(savedCurrent_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Comes after the limit is back, so writes under the lowered limit do not meet the old
    // handler.
    std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace pixmoor::test

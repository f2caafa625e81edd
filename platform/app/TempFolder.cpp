#include "platform/app/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace pixmoor::app {
namespace {

std::mutex gMutex;
std::unique_ptr<QTemporaryDir> gDir;

QTemporaryDir& dir() {
    if (!gDir) {
        auto created = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pixmoor-XXXXXX");
        if (!created->isValid())
            throw std::runtime_error("Cannot create the temporary folder: " +
                                     created->errorString().toStdString());
        QFile::setPermissions(created->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        gDir = std::move(created);
    }
    return *gDir;
}

}  // namespace

QString TempFolder::path() {
    std::lock_guard lock(gMutex);
    return dir().path();
}

QString TempFolder::createUniqueFile(const QString& suffix) {
    std::lock_guard lock(gMutex);
    QTemporaryFile file(dir().path() + "/XXXXXX" + suffix);
    file.setAutoRemove(false);
    if (!file.open())
        throw std::runtime_error("Cannot create a temporary file: " +
                                 file.errorString().toStdString());
    return file.fileName();
}

bool TempFolder::contains(const QString& filePath) {
    std::lock_guard lock(gMutex);
    if (!gDir)
        return false;
    const QString root = QFileInfo(gDir->path()).canonicalFilePath();
    const QString file = QFileInfo(filePath).absoluteFilePath();
    const QString parent = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && (parent == root || parent.startsWith(root + "/"));
}

void TempFolder::removeAll() {
    std::lock_guard lock(gMutex);
    gDir.reset();
}

}  // namespace pixmoor::app

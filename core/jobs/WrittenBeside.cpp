/*
 * Keeps a temporary file by its path, where an empty path means there is nothing left to delete,
 * so moving and a successful put in place both empty the old path.
 */
#include "core/jobs/WrittenBeside.h"

#include "core/helpers/modFileSystem.h"
#include "platform/app/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace pixmoor {

WrittenBeside& WrittenBeside::operator=(WrittenBeside&& other) noexcept {
    if (this != &other) {
        // The file held so far is deleted first, since overwriting path_ would lose the only
        // record of its name.
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

QString WrittenBeside::fncNameBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1Char('.') +
           modFileSystem::fncGetExtension(target);
}

bool WrittenBeside::fncPutInPlace(const QString& target) {
    if (path_.isEmpty() || !app::fncPutInPlace(path_, target))
        return false;
    path_.clear();
    return true;
}

void WrittenBeside::remove() {
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
}

}  // namespace pixmoor

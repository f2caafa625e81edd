/*
 * Writes a plain grey 64 by 48 PNG under a unique temporary name and deletes it when the object is
 * destroyed.
 */
#include "batch/WorkBoxRows.h"

#include "platform/app/TempFolder.h"

#include <QFile>
#include <QImage>

namespace pixmoor::WorkBoxRowsParts {

SampleSource::SampleSource() : path_(app::TempFolder::createUniqueFile(QStringLiteral(".png"))) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    picture.save(path_, "PNG");
}

SampleSource::~SampleSource() {
    QFile::remove(path_);
}

}  // namespace pixmoor::WorkBoxRowsParts

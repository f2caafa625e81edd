/*
 * Records what the batch code asks of its image box and then lets the real ImageBoxAdapter do the
 * work. Each logged call is noted before it is passed on, so one that throws still appears in the
 * log. File names are logged without their folder, which keeps expected values independent of the
 * scratch path. The two load methods share one counter.
 */
#include "tests/batch/support/EngineBatchBox.h"

#include "platform/vb/Err.h"

#include <QFileInfo>

namespace pixmoor::test {

void EngineBatchBox::LoadFromFile(const QString& fileName) {
    calls << "LoadFromFile " + QFileInfo(fileName).fileName();
    // Counts first, then compares, so the first load is 1 and a failLoadCall of 0 never matches.
    // With 2, the second load fails, whichever of the two methods makes it.
    if (++loads_ == failLoadCall)
        throw vb::Err(kImageBoxFailure, QStringLiteral("File is not a supported graphics format"));
    ImageBoxAdapter::LoadFromFile(fileName);
}

QSize EngineBatchBox::LoadFromFileForFit(const QString& fileName, std::int32_t maxWidth,
                                         std::int32_t maxHeight) {
    calls << QStringLiteral("LoadFromFileForFit %1 %2 %3")
                 .arg(QFileInfo(fileName).fileName())
                 .arg(maxWidth)
                 .arg(maxHeight);
    if (++loads_ == failLoadCall)
        throw vb::Err(kImageBoxFailure, QStringLiteral("File is not a supported graphics format"));
    return ImageBoxAdapter::LoadFromFileForFit(fileName, maxWidth, maxHeight);
}

void EngineBatchBox::setBMPHandle(gdi::Handle handle) {
    calls << "BMPHandle";
    ImageBoxAdapter::setBMPHandle(handle);
}

bool EngineBatchBox::ExifSetAttribute(const QString& name, const QString& value) {
    exif << name + "=" + value;
    return ImageBoxAdapter::ExifSetAttribute(name, value);
}

void EngineBatchBox::OverwriteMetaData(const QString& fileName) {
    calls << "OverwriteMetaData " + QFileInfo(fileName).fileName();
    ImageBoxAdapter::OverwriteMetaData(fileName);
}

void EngineBatchBox::WriteMetaData(const QString& fileName) {
    calls << "WriteMetaData " + QFileInfo(fileName).fileName();
    ImageBoxAdapter::WriteMetaData(fileName);
}

void EngineBatchBox::ReadMetaData(const QString& fileName) {
    calls << "ReadMetaData " + QFileInfo(fileName).fileName();
    ImageBoxAdapter::ReadMetaData(fileName);
}

void EngineBatchBox::setImage(const QImage& picture) {
    if (picture.isNull()) {
        // A null picture empties the box.
        Clear();
        return;
    }
    const gdi::PicturePtr handed = gdi::Picture::fromImage(picture);
    // Calls the base method directly, so that putting a test picture in adds no "BMPHandle" entry
    // to the log. The local picture keeps its handle valid until the call returns.
    ImageBoxAdapter::setBMPHandle(handed->handle());
}

}  // namespace pixmoor::test

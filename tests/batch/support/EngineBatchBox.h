#pragma once

#include "batch/ImageBoxAdapter.h"

#include <QImage>
#include <QStringList>

namespace pixmoor::test {

// The work box of the batch tests: a real image box (as the main window's ibTemp), with a log
// of the calls and Exif attributes the tests check, a way to put a picture in, and an
// injected load failure.
class EngineBatchBox : public ImageBoxAdapter {
public:
    void LoadFromFile(const QString& fileName) override;
    QSize LoadFromFileForFit(const QString& fileName, std::int32_t maxWidth,
                             std::int32_t maxHeight) override;
    void setBMPHandle(gdi::Handle handle) override;
    bool ExifSetAttribute(const QString& name, const QString& value) override;
    void OverwriteMetaData(const QString& fileName) override;
    void WriteMetaData(const QString& fileName) override;
    void ReadMetaData(const QString& fileName) override;

    // Replaces the image by a picture, as the loading pipeline hands one over.
    void setImage(const QImage& picture);

    // "LoadFromFile name", "LoadFromFileForFit name w h", "BMPHandle", "OverwriteMetaData name",
    // "WriteMetaData name", "ReadMetaData name".
    QStringList calls;
    // "name=value" of every attribute set.
    QStringList exif;
    // The 1-based LoadFromFile call that fails as the box fails on a damaged file (0: none).
    int failLoadCall = 0;

private:
    int loads_ = 0;
};

}  // namespace pixmoor::test

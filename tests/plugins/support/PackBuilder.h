#pragma once

#include "generators/ImagePack/ImagePack.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace pixmoor::test {

// A JPEG of one colour, with a darker frame so that its edges show on a screenshot.
QByteArray fncSolidJpeg(const QSize& size, const QColor& colour);

// A JPEG of a checkerboard of `cell`-pixel squares in two colours, so that an effect that
// moves pixels shows on a screenshot.
QByteArray fncCheckerJpeg(const QSize& size, int cell, const QColor& a, const QColor& b);

struct PackPicture {
    QString name;
    QByteArray jpeg;
};

// A generated program as the generators write it: `program`, then the pack of `pictures`
// (and a slide show's `options`), built with the pack writer.
QByteArray fncBuildPack(const QByteArray& program, const QList<PackPicture>& pictures,
                        const std::optional<ImagePack::SlideOptions>& options = std::nullopt);

// Writes `program` with the pack of `pictures` to `path`, executable. Returns false on failure.
bool subWriteProgram(const QString& path, const QByteArray& program,
                     const QList<PackPicture>& pictures,
                     const std::optional<ImagePack::SlideOptions>& options = std::nullopt);

// Three pictures of distinct colours and sizes, named "a", "b" and "c".
QList<PackPicture> fncThreePictures();

}  // namespace pixmoor::test

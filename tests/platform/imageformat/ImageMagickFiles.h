#pragma once

// Image files written by ImageMagick's convert (an independent writer), for the content and
// size tests of the header readers.

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pixmoor::test::imageformat {

// A picture with gradients and hard edges, written as PNG into `folder`; its path.
inline QString sourcePicture(const QString& folder, int width, int height, bool flat = false) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, flat ? qRgb(90, 140, 200)
                                      : qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                                             ((x / 4 + y / 4) % 2) ? 230 : 20));
    // Named apart from every conversion's target: a conversion writing over the source would
    // spoil the others that read it at the same time.
    const QString path = QDir(folder).filePath(flat ? QStringLiteral("flat-source.png") : QStringLiteral("source.png"));
    image.save(path);
    return path;
}

// convert `source` [options] `target`; true when the file was written.
inline bool convertWithImageMagick(const QString& source, const QStringList& options, const QString& target) {
    return runProgram(QStringLiteral("convert"), QStringList{source} + options + QStringList{target}) == 0 &&
           QFileInfo::exists(QString(target).section(QLatin1Char(':'), -1));
}

// One conversion of convertAll.
struct Conversion {
    QString source;
    QStringList options;
    QString target;  // with a "FORMAT:" prefix where the extension does not say it
};

// Runs the conversions four at a time; the targets that were written.
inline QStringList convertAll(const std::vector<Conversion>& conversions) {
    QStringList written;
    for (std::size_t first = 0; first < conversions.size(); first += 4) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (std::size_t i = first; i < std::min(first + 4, conversions.size()); ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral("convert"),
                           QStringList{conversions[i].source} + conversions[i].options + QStringList{conversions[i].target});
            running.push_back(std::move(process));
        }
        for (std::size_t k = 0; k < running.size(); ++k) {
            const QString target = conversions[first + k].target.section(QLatin1Char(':'), -1);
            if (running[k]->waitForFinished(60000) && running[k]->exitCode() == 0 && QFileInfo::exists(target))
                written << target;
        }
    }
    return written;
}

}  // namespace pixmoor::test::imageformat

/*
 * Builds in memory the pictures and program files that the tests load or run. The picture
 * functions return encoded JPEG bytes, `fncBuildPack` joins them to a program's bytes through the
 * pack writer, and `subWriteProgram` puts the result on disk as an executable. Failure travels as
 * an empty byte array from the builder and as false from the file writer.
 */
#include "tests/plugins/support/PackBuilder.h"

#include "generators/ImagePack/ImagePackWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace pixmoor::test {

QByteArray fncSolidJpeg(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(colour.darker(200), 2));
    // The rectangle is inset because the pen is 2 pixels wide and centred on the outline, so half
    // of it falls outside.
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps the decoded colours close to those asked for, which tests compare with
    // screenshots.
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

QByteArray fncCheckerJpeg(const QSize& size, int cell, const QColor& a, const QColor& b) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Whole-number division gives the square's column and row; an odd sum takes `a`, an even
        // one `b`. With `cell` 10, x = 15, y = 5 gives 1 + 0, so `a`, and the top left square is
        // `b`. `cell` must not be 0.
        for (int x = 0; x < size.width(); ++x)
            line[x] = ((x / cell + y / cell) % 2 ? a : b).rgb();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

QByteArray fncBuildPack(const QByteArray& program, const QList<PackPicture>& pictures,
                        const std::optional<ImagePack::SlideOptions>& options) {
    QByteArray file;
    QByteArray indexText;
    QBuffer target(&file);
    QBuffer index(&indexText);
    target.open(QIODevice::WriteOnly);
    index.open(QIODevice::ReadWrite);
    ImagePack::Writer writer(target, index);
    // The order of calls is the order of the file: program, pictures, options, end. After the
    // first failure `ok` skips every later writer call.
    bool ok = writer.writeTemplate(program);
    for (const PackPicture& picture : pictures)
        ok = ok && writer.addPicture(picture.name, picture.jpeg);
    if (options)
        ok = ok && writer.addSlideOptions(*options);
    ok = ok && writer.finish();
    return ok ? file : QByteArray();
}

bool subWriteProgram(const QString& path, const QByteArray& program,
                     const QList<PackPicture>& pictures,
                     const std::optional<ImagePack::SlideOptions>& options) {
    const QByteArray bytes = fncBuildPack(program, pictures, options);
    QFile file(path);
    // The empty check comes first, so a failed build leaves an existing file at `path` untouched.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ReadOwner);
}

// Tests rely on the order and the sizes: red is shown first, and stepping back from it wraps to
// the blue square.
QList<PackPicture> fncThreePictures() {
    return {{"a", fncSolidJpeg(QSize(320, 200), QColor(220, 40, 40))},
            {"b", fncSolidJpeg(QSize(200, 300), QColor(40, 200, 60))},
            {"c", fncSolidJpeg(QSize(260, 260), QColor(40, 70, 220))}};
}

}  // namespace pixmoor::test

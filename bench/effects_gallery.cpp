// Writes one PNG per effect of a real photo, for a person to look at:
//   effects_gallery [photo] [output folder] [width]
// The photo defaults to one of the Debian package mate-backgrounds, scaled to `width` pixels
// (900 by default); without it a picture is generated.

#include "bench/effects_samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

QImage generatedPicture(int width) {
    // The height is two thirds of the width, so 900 gives 600. A new QImage has undefined pixels,
    // which is why the sky gradient is painted over the whole rectangle before the sun and the
    // ground.
    QImage image(width, width * 2 / 3, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(240, 200, 150));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(image.width() * 0.3, image.height() * 0.35, image.height() * 0.2);
    sun.setColorAt(0, QColor(255, 240, 120));
    sun.setColorAt(1, QColor(220, 90, 40));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(image.width() * 0.3, image.height() * 0.35), image.height() * 0.2,
                        image.height() * 0.2);
    painter.setBrush(QColor(30, 90, 40));
    // At a height of 600 the ground starts at row 450 and is 150 rows high, covering the lower
    // edge of the sky.
    painter.drawRect(0, image.height() * 3 / 4, image.width(), image.height() / 4);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString photo =
        args.size() > 1 ? args[1] : QStringLiteral("/usr/share/backgrounds/mate/nature/LadyBird.jpg");
    const QString folder = args.size() > 2 ? args[2] : QStringLiteral("effects-gallery");
    const int width = args.size() > 3 ? args[3].toInt() : 900;

    QImage source(photo);
    if (source.isNull()) {
        std::fprintf(stderr, "%s cannot be read: using a generated picture\n", qPrintable(photo));
        source = generatedPicture(width);
    } else if (source.width() > width) {
        // Scaling only ever shrinks and keeps the proportions; a photo narrower than `width` stays
        // at its own size.
        source = source.scaledToWidth(width, Qt::SmoothTransformation);
    }
    // Whatever format the file decoded to, each effect gets the same 32-bit layout.
    source = source.convertToFormat(QImage::Format_RGB32);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    source.save(folder + "/original.png");
    for (const auto& sample : pixmoor::effects::samples::kSamples) {
        // Each effect starts from the unchanged source and an empty result, so effects do not add
        // up from one picture to the next.
        QImage out;
        QElapsedTimer timer;
        timer.start();
        // The timer spans this call alone, leaving PNG compression and disk writing out of the
        // printed time. The fixed seed gives random effects the same starting value in each run.
        sample.call(out, source, sample.amount, pixmoor::effects::kDefaultSeed);
        const qint64 ms = timer.elapsed();
        const QString file = folder + "/" + sample.name + ".png";
        if (!out.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%-18s %5lld ms  %s\n", sample.name, static_cast<long long>(ms),
                    qPrintable(QFileInfo(file).absoluteFilePath()));
    }
    return 0;
}

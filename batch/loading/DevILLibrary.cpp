#include "batch/loading/DevILLibrary.h"

#include "platform/graphicengine/ImageLimits.h"

#include <QFile>

#include <memory>
#include <mutex>

namespace pixmoor {

namespace {

std::unique_ptr<DevILLibrary>& devilSlot() {
    static std::unique_ptr<DevILLibrary> library;
    return library;
}

}  // namespace

DevILLibrary& DevILLibrary::instance() {
    static std::mutex made;
    std::lock_guard lock(made);
    if (!devilSlot())
        devilSlot().reset(new DevILLibrary(QString::fromLatin1(kDevILFile)));
    return *devilSlot();
}

void DevILLibrary::setFileName(const QString& fileName) {
    devilSlot().reset(
        new DevILLibrary(fileName.isEmpty() ? QString::fromLatin1(kDevILFile) : fileName));
}

bool DevILLibrary::resolveAll() {
    bool ok = true;
#define PIXMOOR_IL(name) ok = resolve(name, #name) && ok;
    PIXMOOR_IL_ROUTINES(PIXMOOR_IL)
#undef PIXMOOR_IL
    return ok;
}

std::mutex& fncDevILLock() {
    static std::mutex lock;
    return lock;
}

QImage DevILLibrary::loadImage(const QString& path) {
    require();
    std::lock_guard lock(fncDevILLock());
    ilInit();
    // Every picture arrives top row first, whatever the file stores.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    QImage image;
    const QByteArray file = QFile::encodeName(path);
    if (ilLoadImage(file.constData()) == IL_TRUE) {
        const qint64 width = ilGetInteger(IL_IMAGE_WIDTH);
        const qint64 height = ilGetInteger(IL_IMAGE_HEIGHT);
        if (graphicengine::fitsLimits(width, height)) {
            image = QImage(int(width), int(height), QImage::Format_RGB32);
            if (image.isNull() || image.bytesPerLine() != width * 4 ||
                ilCopyPixels(0, 0, 0, ILuint(width), ILuint(height), 1, IL_BGRA, IL_UNSIGNED_BYTE,
                             image.bits()) == 0)
                image = QImage();
            // The picture is opaque, as a BMP hand-over of it would be.
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    row[x] |= 0xFF000000u;
            }
        }
    }
    ilDeleteImages(1, &name);
    while (ilGetError() != IL_NO_ERROR) {
        // DevIL keeps an error stack; it is emptied so the next file starts clean.
    }
    return image;
}

}  // namespace pixmoor

/*
 * Makes centred thumbnails on a coloured background and plugs them into the batch services as
 * lambdas, so that tests work on real pixels. Both services end in fittedThumbnail: LoadPic starts
 * from a file, ResizePicture from a registered bitmap handle. Either returns null when there is no
 * image to work on.
 */
#include "tests/batch/support/BasketFixtures.h"

#include "platform/gdi/HandleRegistry.h"
#include "tests/batch/support/TiffFixtures.h"

#include <QImageReader>
#include <QPainter>

namespace pixmoor::test {

QImage fittedThumbnail(const QImage& image, int width, int height, std::uint32_t backColor) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(qRgb(backColor & 0xFF, (backColor >> 8) & 0xFF, (backColor >> 16) & 0xFF));
    const QImage scaled =
        image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Half of the free space goes to each side: 64 x 48 fitted into 32 x 32 becomes 32 x 24 and is
    // drawn at (0, 4).
    QPainter(&out).drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    return out;
}

void bindThumbnailServices(BatchServices& services) {
    services.LoadPic = [](const QString& path, std::int32_t loadAs, std::int32_t width,
                          std::int32_t height, std::uint32_t backColor, std::int32_t& actualWidth,
                          std::int32_t& actualHeight) -> gdi::PicturePtr {
        QImage image = QImageReader(path).read();
        // libtiff is tried only when Qt can't read the file, and only the first page is used.
        if (image.isNull() && !readTiffPages(path).isEmpty())
            image = readTiffPages(path).first();
        if (image.isNull())
            return nullptr;
        // The size reported is that of the file's image, even when a thumbnail is returned.
        actualWidth = image.width();
        actualHeight = image.height();
        return gdi::Picture::fromImage(
            loadAs == 2 ? fittedThumbnail(image, width, height, backColor) : image);
    };
    services.ResizePicture = [](gdi::Handle handle, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t width, std::int32_t height, std::int32_t,
                                std::uint32_t backColor, bool) -> gdi::PicturePtr {
        const QImage image = gdi::HandleRegistry::bitmap(handle);
        if (image.isNull())
            return nullptr;
        return gdi::Picture::fromImage(fittedThumbnail(image, width, height, backColor));
    };
}

}  // namespace pixmoor::test

#include "generators/AlbumResources.h"

#include <QFile>

// The resources are compiled into a static library: their registration is pulled in here.
static void albumRegisterPictures() {
    Q_INIT_RESOURCE(album_pictures);
}

namespace pixmoor::AlbumResources {

QByteArray fncResourceData(const QString& name) {
    static const bool registered = (albumRegisterPictures(), true);
    Q_UNUSED(registered);
    QFile resource(QStringLiteral(":/ALBUM/") + name);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

QImage fncPicture(const QString& name) {
    return QImage::fromData(fncResourceData(name), "GIF");
}

}  // namespace pixmoor::AlbumResources

#include "imagebox/icBitmap/icSaveFile.h"

#include "imagebox/icBitmap/codecs/CodecErrors.h"

#include <QSaveFile>

namespace pixmoor::imagebox {

void SaveFileParts(const QString& fileName, std::initializer_list<QByteArrayView> parts) {
    QSaveFile file(fileName);
    // A buffered QSaveFile can commit a file cut short by a partial write; unbuffered, every
    // write reports what really reached the file.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (const QByteArrayView part : parts)
        ok = ok && file.write(part.data(), part.size()) == part.size();
    if (!ok || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

}  // namespace pixmoor::imagebox

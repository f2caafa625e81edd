#include "batch/loading/DevILLibrary.h"

#include "platform/graphicengine/ImageLimits.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace pixmoor {

namespace {

std::unique_ptr<DevILLibrary>& devilSlot() {
    static std::unique_ptr<DevILLibrary> library;
    return library;
}

// DevIL's Alias PIX reader writes every run of the file without checking it against the end of
// the picture, so a damaged run count writes past its buffer. The runs are walked here first:
// the file is handed over only when its header is one DevIL reads (24 bits, a size within the
// limits) and its runs fill the picture exactly, each run inside the file.
bool devilPixRunsFitPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 10)
        return false;
    const uchar* data = file.map(0, size);
    if (!data)
        return false;
    const auto be16 = [data](int at) { return (data[at] << 8) | data[at + 1]; };
    const qint64 width = be16(0), height = be16(2);
    if (be16(8) != 24 || !graphicengine::fitsLimits(width, height))
        return false;
    qint64 left = width * height;
    for (qint64 at = 10; left > 0; at += 4) {
        if (at + 4 > size)
            return false;
        const int run = data[at];
        if (run > left)
            return false;
        left -= run;
    }
    return true;
}

// True when DevIL would read `path` with its Alias PIX reader: by the extension, or by what
// DevIL makes of the file.
bool devilReadsAsPix(DevILLibrary& il, const QString& path, const QByteArray& file) {
    if (QFileInfo(path).suffix().compare(QLatin1String("pix"), Qt::CaseInsensitive) == 0)
        return true;
    const bool pix = il.ilDetermineType(file.constData()) == IL_PIX;
    while (il.ilGetError() != IL_NO_ERROR) {
    }
    return pix;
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

QImage DevILLibrary::loadImage(const QString& path, imageformat::Kind kind) {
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
    const ILenum type = typeOfContent(path, kind);
    const bool refused = (type == IL_PIX || (type == IL_TYPE_UNKNOWN && devilReadsAsPix(*this, path, file))) &&
                         !devilPixRunsFitPicture(path);
    bool loaded = !refused && (type != IL_TYPE_UNKNOWN ? ilLoad(type, file.constData()) == IL_TRUE
                                                       : ilLoadImage(file.constData()) == IL_TRUE);
    if (loaded) {
        const qint64 width = ilGetInteger(IL_IMAGE_WIDTH);
        const qint64 height = ilGetInteger(IL_IMAGE_HEIGHT);
        // DevIL's TGA reader marks pictures of grey and alpha (16 bits a pixel) as plain grey
        // while their data holds a grey and an alpha byte a pixel: they are marked as what
        // they hold before being converted.
        if (ilGetInteger(IL_IMAGE_FORMAT) == IL_LUMINANCE && ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE &&
            ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) == 2 && graphicengine::fitsLimits(width, height)) {
            // The new picture starts bottom row first: rows stored top first are turned over.
            const bool topFirst = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT;
            const auto* bytes = reinterpret_cast<const char*>(ilGetData());
            const qsizetype row = qsizetype(width * 2);
            QByteArray data;
            data.reserve(row * qsizetype(height));
            for (qint64 y = 0; y < height; ++y)
                data.append(bytes + row * qsizetype(topFirst ? height - 1 - y : y), row);
            loaded = ilTexImage(ILuint(width), ILuint(height), 1, 2, IL_LUMINANCE_ALPHA, IL_UNSIGNED_BYTE,
                                data.data()) == IL_TRUE;
        }
    }
    if (loaded) {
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

namespace {

// The format of each DevIL file type that the signatures name.
imageformat::Kind kindOfDevILType(ILenum type) {
    using imageformat::Kind;
    switch (type) {
        case IL_BMP: return Kind::Bmp;
        case IL_ICO: return Kind::Ico;
        case IL_JPG: return Kind::Jpeg;
        case IL_ILBM:
        case IL_IFF: return Kind::Iff;
        case IL_PCX: return Kind::Pcx;
        case IL_PNG: return Kind::Png;
        case IL_SGI: return Kind::Sgi;
        case IL_TGA: return Kind::Tga;
        case IL_TIF: return Kind::Tiff;
        case IL_MNG: return Kind::Mng;
        case IL_GIF: return Kind::Gif;
        case IL_DDS: return Kind::Dds;
        case IL_DCX: return Kind::Dcx;
        case IL_PSD: return Kind::Psd;
        case IL_PSP: return Kind::Psp;
        case IL_XPM: return Kind::Xpm;
        case IL_HDR: return Kind::Hdr;
        case IL_JP2: return Kind::Jpeg2000;
        case IL_EXR: return Kind::Exr;
        case IL_WBMP: return Kind::Wbmp;
        case IL_SUN: return Kind::SunRaster;
        default: return Kind::Unknown;
    }
}

}  // namespace

ILenum DevILLibrary::typeOfContent(const QString& path, imageformat::Kind kind) {
    if (kind == imageformat::Kind::Unknown)
        return IL_TYPE_UNKNOWN;
    require();
    ilInit();
    const ILenum type = ilDetermineType(QFile::encodeName(path).constData());
    while (ilGetError() != IL_NO_ERROR) {
    }
    // Netpbm files are one DevIL type for three signatures.
    const bool netpbm = kind == imageformat::Kind::Pbm || kind == imageformat::Kind::Pgm || kind == imageformat::Kind::Ppm;
    return (type == IL_PNM && netpbm) || kindOfDevILType(type) == kind ? type : IL_TYPE_UNKNOWN;
}

bool DevILLibrary::readsContent(const QString& path, imageformat::Kind kind) {
    if (kind == imageformat::Kind::Unknown)
        return false;
    require();
    std::lock_guard lock(fncDevILLock());
    return typeOfContent(path, kind) != IL_TYPE_UNKNOWN;
}

}  // namespace pixmoor

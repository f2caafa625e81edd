/*
 * Routes whole picture files to the codec that handles them. Reading tests for a RAW extension
 * first, then lets the first 12 bytes choose JPEG, JPEG 2000 or TIFF, and leaves the rest to Qt's
 * readers. Writing goes by the file's extension instead. Formats encoded in memory here reach the
 * disk through FileBytes::replace, while the JPEG 2000, GIF and TIFF writers take the file name
 * themselves. The one setting changed outside a call is Qt's process-wide allocation limit.
 */
#include "platform/graphicengine/ImageFiles.h"

#include "platform/graphicengine/FileBytes.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/IconFile.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/graphicengine/Jpeg2000.h"
#include "platform/graphicengine/JpegCodec.h"
#include "platform/graphicengine/RawDecoder.h"
#include "platform/graphicengine/TiffFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace pixmoor::graphicengine::ImageFiles {

namespace {

enum class Kind { Jpeg, Jpeg2000, Tiff, Other };

// Twelve bytes are read because the JP2 signature is that long. A shorter or empty file matches no
// signature and comes back as Other, leaving the verdict to Qt.
Kind kindOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw GraphicEngineError(
            QStringLiteral("Cannot open \"%1\": %2").arg(file, f.errorString()));
    const QByteArray head = f.read(12);
    if (head.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    if (Jpeg2000::isJpeg2000(head))
        return Kind::Jpeg2000;
    // The lengths are explicit because the marks contain a zero byte: as a plain C string "MM\0*"
    // would end after "MM" and match text that starts with those letters.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return Kind::Tiff;
    return Kind::Other;
}

// The limit is in megabytes and covers the whole process: 2^28 pixels at 4 bytes each make 1024. A
// higher limit that is already set stays.
void allowLargePictures() {
    // Qt's default cap (256 MB) is below the engine's own limit.
    const int megabytes = int(kMaxPixels * 4 / (1024 * 1024));
    if (QImageReader::allocationLimit() < megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

// With `count` set, only the number of pages is delivered and the returned image is null;
// otherwise page `page` is decoded.
QImage readWithQt(const QString& file, int page, int* count) {
    allowLargePictures();
    QImageReader reader(file);
    // Pixels are delivered as stored; an orientation recorded in the metadata is not applied.
    reader.setAutoTransform(false);
    // imageCount() can be 0 for a format without several images, so a readable file counts as at
    // least one page. Zero is left to mean unreadable, which pageCount() turns into an error.
    if (count) {
        *count = reader.canRead() ? std::max(1, reader.imageCount()) : 0;
        return {};
    }
    if (!reader.canRead())
        throw GraphicEngineError(
            QStringLiteral("The format of \"%1\" is not supported.").arg(file));
    // Some formats report no size before decoding. The check is then skipped and the allocation
    // limit remains the bound.
    const QSize size = reader.size();
    if (size.isValid() && !fitsLimits(size.width(), size.height()))
        throw GraphicEngineError(QStringLiteral("The picture \"%1\" is too large.").arg(file));
    // Images of a collection (icon files) are reached directly; frames of animations must be
    // read in order (each may build on the previous one).
    QImage image;
    if (page > 1 && !reader.supportsAnimation()) {
        // jumpToImage() counts from 0, so page 3 is image 2.
        if (!reader.jumpToImage(page - 1) || !reader.read(&image))
            throw GraphicEngineError(QStringLiteral("\"%1\" has no page %2.").arg(file).arg(page));
        return image;
    }
    // Each read overwrites `image`, so page 3 of an animation takes three reads and keeps the
    // last. Page 1 of any format also comes this way. Only a failure at the requested page itself,
    // above 1, is reported as a missing page; other failures carry the reader's message.
    for (int i = 1; i <= page; ++i)
        if (!reader.read(&image))
            throw GraphicEngineError(
                page > 1 && i == page
                    ? QStringLiteral("\"%1\" has no page %2.").arg(file).arg(page)
                    : QStringLiteral("Cannot read \"%1\": %2").arg(file, reader.errorString()));
    return image;
}

QByteArray encodeWithQt(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw GraphicEngineError(QStringLiteral("Cannot encode the picture as %1: %2")
                                     .arg(QString::fromLatin1(format), writer.errorString()));
    return out;
}

// Makes page 2 of a single-image file an error instead of silently returning the first picture.
void requirePage(int page, const QString& file) {
    if (page != 1)
        throw GraphicEngineError(QStringLiteral("\"%1\" has no page %2.").arg(file).arg(page));
}

}  // namespace

// The list holds lower-case names without a dot, and the argument is lowered before the lookup, so
// "CR2" matches but ".cr2" does not.
bool isRawExtension(const QString& extension) {
    static const QStringList list = {"raf", "crw", "cr2", "mrw", "nef", "orf", "dng", "ptx",
                                     "raw", "pef", "sr2", "x3f", "dcr", "kdc", "dc2", "k25",
                                     "mdc", "bay", "erf", "fff", "mos", "pxn", "rdc"};
    return list.contains(extension.toLower());
}

// The RAW test has to precede kindOf(): RAW formats such as NEF and DNG are built on TIFF, and
// their directories would otherwise be counted as pages.
int pageCount(const QString& file) {
    if (isRawExtension(FileBytes::extension(file)))
        return 1;
    switch (kindOf(file)) {
        case Kind::Tiff:
            return TiffFile::pageCount(file);
        case Kind::Jpeg:
        case Kind::Jpeg2000:
            return 1;
        case Kind::Other:
            break;
    }
    int count = 0;
    readWithQt(file, 1, &count);
    if (count < 1)
        throw GraphicEngineError(
            QStringLiteral("The format of \"%1\" is not supported.").arg(file));
    return count;
}

QImage load(const QString& file, int page) {
    if (page < 1)
        throw GraphicEngineError(QStringLiteral("Pages are counted from 1."));
    if (isRawExtension(FileBytes::extension(file))) {
        requirePage(page, file);
        return RawDecoder::embeddedPreview(file);
    }
    switch (kindOf(file)) {
        case Kind::Jpeg:
            requirePage(page, file);
            return JpegCodec::decode(FileBytes::read(file));
        case Kind::Jpeg2000:
            requirePage(page, file);
            return Jpeg2000::read(file);
        case Kind::Tiff:
            return TiffFile::readPage(file, page);
        case Kind::Other:
            break;
    }
    return readWithQt(file, page, nullptr);
}

// jpegQuality serves both JPEG and JPEG 2000, whose scale ends at 40. The default of 90 is
// therefore clamped to 40 by Jpeg2000::write and gives a lossless file.
void save(const QString& file, const QImage& image, const SaveOptions& options) {
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to save."));
    // In the branches that call FileBytes::replace, the encoder runs as an argument and so
    // finishes first; if it throws, the existing file has not been touched.
    const QString ext = FileBytes::extension(file);
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe")
        FileBytes::replace(file, JpegCodec::encode(image, options.jpegQuality));
    else if (ext == "jp2" || ext == "j2k" || ext == "jpc")
        Jpeg2000::write(file, image, options.jpegQuality);
    else if (ext == "ico")
        FileBytes::replace(file, IconFile::encode(image, options.iconBits));
    else if (ext == "bmp")
        FileBytes::replace(file, encodeWithQt(image, "bmp"));
    else if (ext == "png")
        FileBytes::replace(file, encodeWithQt(image, "png"));
    else if (ext == "gif")
        GifFile::write(file, image);
    else if (ext == "tif" || ext == "tiff")
        TiffFile::write(file, image);
    else
        throw GraphicEngineError(
            QStringLiteral("Cannot save \"%1\": the format \"%2\" is not supported.")
                .arg(file, ext));
}

// JPEG data is made at quality 100, which in JpegCodec::encode also selects full chroma resolution
// for colour pictures.
QByteArray encode(const QImage& image, const QString& format) {
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image."));
    const QString f = format.trimmed().toUpper();
    if (f == "BMP")
        return encodeWithQt(image, "bmp");
    if (f == "JPG" || f == "JPEG")
        return JpegCodec::encode(image, 100);
    throw GraphicEngineError(
        QStringLiteral("The binary format \"%1\" is not supported.").arg(format));
}

QImage decode(const QByteArray& data, const QString& format) {
    const QString f = format.trimmed().toUpper();
    if (f == "JPG" || f == "JPEG")
        return JpegCodec::decode(data);
    if (f != "BMP")
        throw GraphicEngineError(
            QStringLiteral("The binary format \"%1\" is not supported.").arg(format));
    // JpegCodec::decode checks the engine's size limits itself; BMP data is bounded by Qt's
    // allocation limit, which has to be raised before loading.
    allowLargePictures();
    QImage image;
    if (!image.loadFromData(data, "BMP"))
        throw GraphicEngineError(QStringLiteral("The BMP data cannot be read."));
    return image;
}

}  // namespace pixmoor::graphicengine::ImageFiles

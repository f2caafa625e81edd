/*
 * Holds one picture or a list of frames as QImages and gives it an interface of numeric statuses.
 * Successful loads and creations end in take(), which drops the old image, stores the new frames
 * and issues a non-zero handle; the editing methods check that handle and then replace the active
 * frame. Pixel formats travel as numbers and are mapped to Qt formats by one table. Properties
 * such as frame delays belong to the held image and vanish with it. An animated GIF is saved in a
 * fixed order: SaveImageToFile() with the multi-frame flag, SaveAddImage() per further frame, then
 * SaveAdd() with the flush flag.
 */
#include "batch/loading/cBitmap.h"

#include "batch/loading/cGDIP.h"
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/ColorQuantizer.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/graphicengine/TiffFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

#include <cstring>

namespace pixmoor {

namespace {

// Frames read from one file at most; an animation beyond it is cut there.
constexpr int kMaxFrames = 10000;

// Shared by all bitmaps, so two images loaded one after the other get different handles.
std::int32_t gNextHandle = 0;

// Counts up and wraps from INT32_MAX to 1, because 0 is the mark of a bitmap without an image.
std::int32_t newHandle() {
    gNextHandle = gNextHandle == INT32_MAX ? 1 : gNextHandle + 1;
    return gNextHandle;
}

struct FormatPair {
    std::int32_t pixelFormat;
    QImage::Format qt;
};
// One row per pixel format; 4-bit images are held with 8-bit indices into at most 16 colours.
constexpr FormatPair kBitmapFormats[] = {
    {PixelFormat1bppIndexed, QImage::Format_Mono},
    {PixelFormat4bppIndexed, QImage::Format_Indexed8},
    {PixelFormat8bppIndexed, QImage::Format_Indexed8},
    {PixelFormat16bppGrayScale, QImage::Format_Grayscale16},
    {PixelFormat16bppRGB555, QImage::Format_RGB555},
    {PixelFormat16bppRGB565, QImage::Format_RGB16},
    {PixelFormat24bppRGB, QImage::Format_RGB888},
    {PixelFormat32bppRGB, QImage::Format_RGB32},
    {PixelFormat32bppARGB, QImage::Format_ARGB32},
    {PixelFormat32bppPARGB, QImage::Format_ARGB32_Premultiplied},
};

// An unknown number, PixelFormatUndefined included, gives Format_Invalid, which the callers turn
// into a failure.
QImage::Format qtFormat(std::int32_t pixelFormat) {
    for (const FormatPair& f : kBitmapFormats)
        if (f.pixelFormat == pixelFormat)
            return f.qt;
    return QImage::Format_Invalid;
}

// Names the format of a decoded picture without changing its pixels. An Indexed8 picture counts as
// 4-bit when its colour table has at most 16 entries: 16 colours report 4 bits, 17 report 8. A Qt
// format without a row in the table is reported as a 32-bit one, with or without alpha.
std::int32_t pixelFormatOf(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_MonoLSB:
            return PixelFormat1bppIndexed;
        case QImage::Format_Grayscale8:
            return PixelFormat8bppIndexed;
        case QImage::Format_Indexed8:
            return image.colorCount() <= 16 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
        default:
            break;
    }
    for (const FormatPair& f : kBitmapFormats)
        if (f.qt == image.format() && f.pixelFormat != PixelFormat4bppIndexed)
            return f.pixelFormat;
    return image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
}

// Accepts both byte orders of TIFF. The explicit length of 4 is needed because the marks contain a
// zero byte, which would otherwise end the string early.
bool isTiffHead(const QByteArray& head) {
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

// Returns a null picture for an unknown format. The palette and the dither choice matter only for
// the indexed targets.
QImage toPixelFormat(const QImage& image, std::int32_t pixelFormat, const QList<QRgb>& palette,
                     bool dither) {
    const QImage::Format format = qtFormat(pixelFormat);
    if (format == QImage::Format_Invalid)
        return {};
    const Qt::ImageConversionFlags flags =
        dither ? Qt::DiffuseDither | Qt::DiffuseAlphaDither : Qt::ThresholdDither | Qt::AvoidDither;
    const bool indexed = format == QImage::Format_Indexed8 || format == QImage::Format_Mono;
    if (!indexed)
        return image.convertToFormat(format);
    const int colours = pixelFormat == PixelFormat1bppIndexed   ? 2
                        : pixelFormat == PixelFormat4bppIndexed ? 16
                                                                : 256;
    // A given palette wins and is cut to what the format can index: of 256 entries a 4-bit target
    // uses the first 16.
    if (!palette.isEmpty())
        return image.convertToFormat(format, palette.mid(0, colours), flags);
    // A picture that already fits keeps its own colours and indices instead of being quantized
    // again.
    if (image.format() == format && image.colorCount() <= colours)
        return image;
    QImage reduced = graphicengine::ColorQuantizer::quantize(image, colours);
    // The quantizer's two-colour result still has to be packed to one bit per pixel for the Mono
    // format.
    return format == QImage::Format_Mono ? reduced.convertToFormat(format, flags) : reduced;
}

// The bitmap's own session is asked first, then the global one. An empty string means that no
// encoder was found.
QString encoderFormat(const cGDIP* gdip, const QUuid& encoder) {
    const cGDIP* session = gdip ? gdip : cGDIP::session();
    const ImageEncoder* found = session ? session->Encoder(encoder) : nullptr;
    return found ? found->mimeType.mid(6) : QString();  // "image/png" -> "png"
}

// Takes the first value of the first matching parameter that has one. The 0 for "no flag" equals
// none of the EncoderValues, so callers can compare directly.
std::int32_t saveFlag(const EncoderParameters& parameters) {
    const QUuid flag = QUuid::fromString(QLatin1String(kEncoderSaveFlag));
    for (const EncoderParameter& p : parameters)
        if (p.Guid == flag && !p.Values.empty())
            return p.Values.front();
    return 0;
}

// Writes a single image in an encoder's format; false when it could not be written.
bool writeImage(const QImage& image, const QString& format, const QString& file) {
    // The GIF and TIFF writers report failure by exception, which ends here so that callers deal
    // with a plain bool.
    try {
        if (format == QLatin1String("gif")) {
            graphicengine::GifFile::write(file, image);
            return true;
        }
        if (format == QLatin1String("tiff")) {
            graphicengine::TiffFile::write(file, image);
            return true;
        }
    } catch (const graphicengine::GraphicEngineError&) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // encoding leaves an existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&out, format.toLatin1());
    return writer.write(image) && out.commit();
}

}  // namespace

cBitmap::~cBitmap() {
    Dispose();
}

// Without an image this refers to a shared null picture, so Width() and Height() are 0 and callers
// need no check of their own.
const QImage& cBitmap::image() const {
    static const QImage none;
    return frames_.isEmpty() ? none : frames_[activeFrame_];
}

// Needs at least one frame. Unlike image() it has no fallback, so callers test handle_ first.
QImage& cBitmap::active() {
    return frames_[activeFrame_];
}

// Stores successes too, so CurErr() tells about the latest checked call and not about the last
// failure. Hands the status back so that methods can return it directly.
std::int32_t cBitmap::CheckStatus(std::int32_t status) {
    curErr_ = status;
    if (status != Ok && gdip)
        gdip->Error(status, QStringLiteral("cBitmap"));
    return status;
}

// Disposes first, so after a failure here the bitmap is empty. Dispose() also clears the
// properties and any running animation save, hence properties of the new image must be set after
// this call. Only the first frame is tested for null.
std::int32_t cBitmap::take(QList<QImage> frames) {
    Dispose();
    if (frames.isEmpty() || frames.first().isNull())
        return CheckStatus(UnknownImageFormat);
    frames_ = std::move(frames);
    activeFrame_ = 0;
    handle_ = newHandle();
    pixelFormat_ = pixelFormatOf(frames_.first());
    return CheckStatus(Ok);
}

std::int32_t cBitmap::readFrames(QIODevice& device) {
    const QByteArray head = device.peek(4);
    QImageReader reader(&device);
    // The limit is in megabytes and applies to the memory of a single decoded image.
    reader.setAllocationLimit(1024);
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded. The image held before stays in that case. A format that can't tell its size
    // beforehand skips this test.
    const QSize size = reader.size();
    if (size.isValid() && !graphicengine::fitsLimits(size.width(), size.height()))
        return CheckStatus(OutOfMemory);
    QList<QImage> frames;
    std::vector<std::int32_t> delays;
    const bool gif = reader.format() == "gif";
    // Ends at the first frame that can't be read and keeps those before it. When even the first
    // one fails, the list is empty and take() reports UnknownImageFormat.
    while (frames.size() < kMaxFrames) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames.push_back(std::move(frame));
        // Milliseconds become hundredths of a second, for example 100 becomes 10, and a negative
        // answer counts as 0. One delay is added per frame, so both lists share their index.
        delays.push_back(std::max(0, reader.nextImageDelay()) / 10);
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    const std::int32_t loop = reader.loopCount();
    const std::int32_t status = take(std::move(frames));
    if (status == Ok && gif) {
        // The animation's delays in hundredths of a second, and its loop count (0 = forever)
        // when the file has one.
        SetPropertyItemArray(PropertyTagFrameDelay, delays);
        // Qt reports an endless loop as a negative count, which is stored as 0. A count of 0 from
        // Qt means no repetition and stores no property.
        if (loop != 0)
            SetPropertyItem(PropertyTagLoopCount, PropertyTagTypeShort, loop < 0 ? 0 : loop);
        // SetPropertyItemArray() marks its values as signed, so the type is corrected once the
        // item exists.
        properties_[PropertyTagFrameDelay].type = PropertyTagTypeLong;
    }
    return status;
}

// TIFF files are read page by page through TiffFile, everything else through readFrames(). A file
// that can't be opened also discards the image held so far.
std::int32_t cBitmap::LoadFromFile(const QString& sFileName) {
    QFile file(sFileName);
    if (sFileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Dispose();
        return CheckStatus(FileNotFound);
    }
    // Peeking leaves the read position at the start, where readFrames() expects it.
    if (isTiffHead(file.peek(4))) {
        file.close();
        try {
            // Page numbers start at 1. One unreadable page raises an exception and gives up the
            // whole file, unlike a broken animation frame, which only ends the list.
            QList<QImage> pages;
            const int count = std::min(graphicengine::TiffFile::pageCount(sFileName), kMaxFrames);
            for (int page = 1; page <= count; ++page)
                pages.push_back(graphicengine::TiffFile::readPage(sFileName, page));
            return take(std::move(pages));
        } catch (const graphicengine::GraphicEngineError&) {
            Dispose();
            return CheckStatus(UnknownImageFormat);
        }
    }
    return readFrames(file);
}

// TIFF bytes are not handed to TiffFile here, since that reader is called with a file name; they
// take the QImageReader path like other formats.
std::int32_t cBitmap::CreateFromStream(const QByteArray& bIn) {
    QBuffer buffer;
    buffer.setData(bIn);
    buffer.open(QIODevice::ReadOnly);
    return readFrames(buffer);
}

// Parameters are tested before anything is replaced, so a refused call keeps the current image.
std::int32_t cBitmap::CreateFromScan0(std::int32_t lWidth, std::int32_t lHeight,
                                      std::int32_t lStride, std::int32_t ePixelFormats,
                                      const uchar* lDataPtr) {
    const QImage::Format format = qtFormat(ePixelFormats);
    if (format == QImage::Format_Invalid || lWidth <= 0 || lHeight <= 0 ||
        !graphicengine::fitsLimits(lWidth, lHeight))
        return CheckStatus(InvalidParameter);
    QImage image(lWidth, lHeight, format);
    if (image.isNull())
        return CheckStatus(OutOfMemory);
    if (!lDataPtr) {
        image.fill(0);
    } else {
        // Rows of the caller's data hold at least the pixels of one row.
        const qsizetype rowBytes = (qsizetype(lWidth) * image.depth() + 7) / 8;
        if (lStride < rowBytes)
            return CheckStatus(InvalidParameter);
        // Rows are copied one at a time because the caller's stride and the 32-bit padding of
        // QImage rows may differ. A 24-bit row of 5 pixels has 15 bytes of data but takes 16 in
        // the QImage. Padding in the source is skipped.
        for (int y = 0; y < lHeight; ++y)
            std::memcpy(image.scanLine(y), lDataPtr + qsizetype(y) * lStride,
                        std::size_t(rowBytes));
    }
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        // A fresh palette image starts with a grey ramp, as a bitmap without palette would.
        const int colours = 1 << std::min(8, image.depth());
        QList<QRgb> ramp;
        // Spreads the entries evenly from black to white: two colours give 0 and 255, and with 256
        // colours entry i has the grey value i.
        for (int i = 0; i < colours; ++i)
            ramp.push_back(
                qRgb(i * 255 / (colours - 1), i * 255 / (colours - 1), i * 255 / (colours - 1)));
        image.setColorTable(ramp);
    }
    // take() derives the pixel format from the QImage, where 4-bit and 8-bit images look alike.
    // The requested number is therefore set afterwards.
    const std::int32_t status = take({image});
    pixelFormat_ = ePixelFormats;
    return status;
}

std::int32_t cBitmap::CreateFromHBitmap(gdi::Handle hBitmap) {
    const QImage bitmap = gdi::HandleRegistry::bitmap(hBitmap);
    if (bitmap.isNull())
        return CheckStatus(InvalidParameter);
    return take({bitmap});
}

std::int32_t cBitmap::CreateFromGraphics(std::int32_t lWidth, std::int32_t lHeight) {
    // A stride of 0 is fine here, as the stride is tested only when data is given.
    return CreateFromScan0(lWidth, lHeight, 0, PixelFormat32bppPARGB, nullptr);
}

std::int32_t cBitmap::CreateFromClone(std::int32_t lWidth, std::int32_t lHeight,
                                      const cBitmap& source, std::int32_t ePixelFormat) {
    // The copy starts at the top left corner of the source's active frame and is never scaled. A
    // larger size is refused because QImage::copy() would fill the outside with blank pixels.
    if (source.Handle() == 0 || lWidth <= 0 || lHeight <= 0 || lWidth > source.Width() ||
        lHeight > source.Height())
        return CheckStatus(InvalidParameter);
    // An indexed source passes its palette on. For other sources the palette is empty, so an
    // indexed target gets quantized colours. The area is complete before take() disposes anything,
    // so the source may be this same bitmap.
    const QImage area = toPixelFormat(source.image().copy(0, 0, lWidth, lHeight), ePixelFormat,
                                      source.Palette(), false);
    if (area.isNull())
        return CheckStatus(InvalidParameter);
    const std::int32_t status = take({area});
    pixelFormat_ = ePixelFormat;
    return status;
}

// A missing resource empties the bitmap, as a missing file does in LoadFromFile().
std::int32_t cBitmap::CreateFromResource(std::int32_t lResID) {
    QFile resource(QStringLiteral(":/CUSTOM/%1").arg(lResID));
    if (!resource.open(QIODevice::ReadOnly)) {
        Dispose();
        return CheckStatus(FileNotFound);
    }
    return CreateFromStream(resource.readAll());
}

std::int32_t cBitmap::CreateThumbFromImage(std::int32_t lWidth, std::int32_t lHeight,
                                           const cBitmap& source) {
    if (source.Handle() == 0 || lWidth <= 0 || lHeight <= 0)
        return CheckStatus(InvalidParameter);
    // Stretches to exactly the given size, so the proportions are kept only if the caller passes
    // matching ones. The scaled copy exists before the old image goes.
    return take(
        {source.image().scaled(lWidth, lHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
}

// Works on a copy and stores it only after the conversion succeeded, so a failure leaves the image
// as it was. Only the active frame is converted.
std::int32_t cBitmap::ConvertFormat(std::int32_t eFormat, std::int32_t eDitherType,
                                    std::int32_t ePaletteType, const QList<QRgb>& palette,
                                    float sngAlphaThresholdPercent) {
    if (handle_ == 0)
        return CheckStatus(InvalidParameter);
    QImage source = active();
    // With a threshold of 0 or less the alpha values go unchanged into the conversion.
    if (source.hasAlphaChannel() && sngAlphaThresholdPercent > 0) {
        // Pixels below the threshold become fully transparent, the others opaque.
        source = source.convertToFormat(QImage::Format_ARGB32);
        // 50 percent gives 127 after the fraction is cut: alpha 126 becomes transparent and alpha
        // 127 opaque.
        const int threshold = int(sngAlphaThresholdPercent * 255 / 100);
        for (int y = 0; y < source.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x)
                row[x] = qAlpha(row[x]) < threshold ? 0 : (row[x] | 0xFF000000u);
        }
    }
    // Fixed black and white overrides the caller's palette. With the other types an empty palette
    // lets toPixelFormat() pick the colours of an indexed target.
    QList<QRgb> colours = palette;
    if (ePaletteType == PaletteTypeFixedBW)
        colours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // Dithering is only on or off here, so all types other than DitherTypeNone give the same
    // result.
    const QImage converted = toPixelFormat(source, eFormat, colours, eDitherType != DitherTypeNone);
    if (converted.isNull())
        return CheckStatus(InvalidParameter);
    active() = converted;
    pixelFormat_ = eFormat;
    return CheckStatus(Ok);
}

// 0 stands for a type without a fixed element size. GetPropertyItem() then reads 32 bits, while
// SetPropertyItem() stores nothing.
std::int32_t cBitmap::TypeSize(std::int32_t type) {
    switch (type) {
        case PropertyTagTypeByte:
            return 1;
        case PropertyTagTypeShort:
            return 2;
        case PropertyTagTypeLong:
            return 4;
        default:
            return 0;
    }
}

// On failure vValue keeps what the caller had in it, so the status has to be looked at first.
std::int32_t cBitmap::GetPropertyItem(std::int32_t eTag, std::int32_t& vValue,
                                      std::int32_t lPropertyIndex) {
    const auto found = properties_.constFind(eTag);
    if (handle_ == 0 || found == properties_.constEnd())
        return CheckStatus(PropertyNotFound);
    // Types without an element size are read 32 bits at a time.
    const std::int32_t size = TypeSize(found->type) ? TypeSize(found->type) : 4;
    // The index counts elements, not bytes. In a 2-byte item of type short, index 0 ends at byte 2
    // and fits, while index 1 would end at byte 4 and is refused.
    const qsizetype at = qsizetype(lPropertyIndex) * size;
    if (lPropertyIndex < 0 || at + size > found->value.size())
        return CheckStatus(InvalidParameter);
    const auto* bytes = reinterpret_cast<const uchar*>(found->value.constData()) + at;
    // One and two byte values are read as unsigned, so FF FF gives 65535 and not -1. The 32-bit
    // value is copied because its bytes need not be aligned.
    switch (size) {
        case 1:
            vValue = bytes[0];
            break;
        case 2:
            vValue = std::int32_t(bytes[0] | (bytes[1] << 8));
            break;
        default:
            std::memcpy(&vValue, bytes, 4);
            break;
    }
    return CheckStatus(Ok);
}

// Leaves CurErr() alone and answers 0 for an absent delay, so a save can ask about any frame. Each
// frame takes four bytes: frame 3 needs a list of at least 16 bytes.
std::int32_t cBitmap::frameDelay(std::int32_t frame) const {
    const auto found = properties_.constFind(PropertyTagFrameDelay);
    if (found == properties_.constEnd() || frame < 0 ||
        qsizetype(frame) * 4 + 4 > found->value.size())
        return 0;
    std::int32_t value = 0;
    std::memcpy(&value, found->value.constData() + qsizetype(frame) * 4, 4);
    return value;
}

std::int32_t cBitmap::GetDelay(std::int32_t lFrame) {
    return frameDelay(lFrame);
}

std::int32_t cBitmap::GetLoopCount() {
    std::int32_t value = 0;
    // The test comes first because asking GetPropertyItem() for a missing tag would report an
    // error, although many images have no loop count.
    if (properties_.contains(PropertyTagLoopCount) &&
        GetPropertyItem(PropertyTagLoopCount, value, 0) == Ok)
        return value;
    return 0;
}

// Copies the values as raw 32-bit numbers and replaces an earlier item of the same tag. An image
// must be held, as the next take() would clear the item anyway.
std::int32_t cBitmap::SetPropertyItemArray(std::int32_t ePropTag,
                                           std::span<const std::int32_t> lParams) {
    if (handle_ == 0)
        return CheckStatus(InvalidParameter);
    PropertyItem item{
        PropertyTagTypeSLONG,
        QByteArray(reinterpret_cast<const char*>(lParams.data()), qsizetype(lParams.size_bytes()))};
    properties_.insert(ePropTag, std::move(item));
    return CheckStatus(Ok);
}

std::int32_t cBitmap::SetPropertyItem(std::int32_t ePropTag, std::int16_t ePropTagType,
                                      std::int32_t lValue) {
    const std::int32_t size = TypeSize(ePropTagType);
    // Leaves both the properties and CurErr() untouched for types without an element size.
    if (size == 0)
        return Ok;
    if (handle_ == 0)
        return CheckStatus(InvalidParameter);
    // The low-order bytes of the value, as many as the type holds.
    properties_.insert(
        ePropTag,
        PropertyItem{ePropTagType, QByteArray(reinterpret_cast<const char*>(&lValue), size)});
    return CheckStatus(Ok);
}

// 0 is also the value of a transparent black pixel; only CurErr() tells it from a failure.
std::uint32_t cBitmap::GetPixelLong(std::int32_t x, std::int32_t y) {
    if (handle_ == 0 || !image().valid(x, y)) {
        CheckStatus(InvalidParameter);
        return 0;
    }
    CheckStatus(Ok);
    return image().pixel(x, y);
}

QList<QRgb> cBitmap::Palette() const {
    return image().colorTable();
}

// Works only on indexed pictures, since others have no colour table. A palette of 2 entries for a
// picture with 16 is filled up with 14 blacks.
std::int32_t cBitmap::SetPalette(const QList<QRgb>& palette) {
    if (handle_ == 0 || image().colorCount() == 0 || palette.isEmpty() || palette.size() > 256)
        return CheckStatus(InvalidParameter);
    QList<QRgb> colours = palette;
    // Every index of the picture must name an entry.
    while (colours.size() < image().colorCount())
        colours.push_back(qRgb(0, 0, 0));
    active().setColorTable(colours);
    return CheckStatus(Ok);
}

std::int32_t cBitmap::SetTransColor(std::int32_t lIndex) {
    // The palette is empty for pictures without a colour table, so the range test refuses those as
    // well.
    QList<QRgb> palette = Palette();
    if (handle_ == 0 || lIndex < 0 || lIndex > 255 || lIndex >= palette.size())
        return CheckStatus(InvalidParameter);
    // Clears only the alpha byte; red, green and blue of the entry remain.
    palette[lIndex] &= 0x00FFFFFFu;
    active().setColorTable(palette);
    return CheckStatus(Ok);
}

// Computes a palette without changing the image. A positive lOptimalColors selects the optimal
// type whatever ePalType says.
QList<QRgb> cBitmap::InitializePalette(std::int32_t ePalType, bool bUseTransparent,
                                       std::int32_t lOptimalColors) {
    QList<QRgb> palette;
    if (lOptimalColors >= 1)
        ePalType = PaletteTypeOptimal;
    if (ePalType == PaletteTypeOptimal && handle_ != 0) {
        // Leaves room for the transparent entry: 16 colours with transparency are quantized to 15
        // and end as 16. The quantizer is asked for at least 2 colours, even when 0 or 1 are left.
        const int colours = std::clamp<int>(lOptimalColors - (bUseTransparent ? 1 : 0), 1, 256);
        palette =
            graphicengine::ColorQuantizer::quantize(image(), std::max(2, colours)).colorTable();
    } else if (ePalType == PaletteTypeFixedBW) {
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else {
        palette = Palette();
    }
    // A palette that already has 256 entries gets no transparent one, as an 8-bit index couldn't
    // reach it.
    if (bUseTransparent && palette.size() < 256)
        palette.push_back(qRgba(0, 0, 0, 0));
    CheckStatus(palette.isEmpty() ? InvalidParameter : Ok);
    return palette;
}

std::int32_t cBitmap::MakeTransparent(std::uint32_t lColor) {
    if (handle_ == 0)
        return CheckStatus(InvalidParameter);
    // Red is in the lowest byte of lColor but in the third byte of a QRgb, so the channels are
    // swapped: 0x000000FF becomes the opaque red 0xFFFF0000.
    const QRgb key =
        qRgb(int(lColor & 0xFF), int((lColor >> 8) & 0xFF), int((lColor >> 16) & 0xFF));
    QImage argb = image().convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked out of the comparison, so half transparent pixels of the colour match too.
    // Matches become 0, which clears their colour as well.
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    active() = std::move(argb);
    pixelFormat_ = PixelFormat32bppARGB;
    return CheckStatus(Ok);
}

// Returns null without an image. A picture with alpha is passed on premultiplied, any other as
// plain RGB32.
gdi::PicturePtr cBitmap::Picture() {
    if (handle_ == 0) {
        CheckStatus(InvalidParameter);
        return nullptr;
    }
    return gdi::Picture::fromImage(image().convertToFormat(
        image().hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
}

std::int32_t cBitmap::RotateFlip(std::int32_t eFlipType) {
    if (handle_ == 0 || eFlipType < RotateNoneFlipNone || eFlipType > Rotate270FlipX)
        return CheckStatus(InvalidParameter);
    // Types 4..7 flip horizontally after rotating by (type - 4) quarter turns.
    QImage result = active();
    // Type 5 gives one quarter turn clockwise and then the horizontal flip. The order matters,
    // since flipping before the turn would give a different picture. Odd turns swap width and
    // height.
    const int quarterTurns = eFlipType % 4;
    if (quarterTurns != 0)
        result = result.transformed(QTransform().rotate(90.0 * quarterTurns));
    if (eFlipType >= RotateNoneFlipX)
        result = result.mirrored(true, false);
    active() = std::move(result);
    return CheckStatus(Ok);
}

// Later edits, sizes and saves refer to the selected frame. A refused number keeps the earlier
// selection.
std::int32_t cBitmap::SelectActiveFrame(std::int32_t lFrame, bool /*lIsGIF*/) {
    // Pages and animation frames are held alike, so both dimensions select the same list.
    if (handle_ == 0 || lFrame < 0 || lFrame >= FrameCount())
        return CheckStatus(InvalidParameter);
    activeFrame_ = lFrame;
    return CheckStatus(Ok);
}

// Writes the active frame only, even when more are held; further frames of an animation come from
// other bitmaps through SaveAddImage().
std::int32_t cBitmap::SaveImageToFile(const QString& file, const QUuid& encoder,
                                      const EncoderParameters& parameters) {
    if (handle_ == 0)
        return CheckStatus(InvalidParameter);
    const QString format = encoderFormat(gdip, encoder);
    if (format.isEmpty())
        return CheckStatus(FileNotFound);
    if (saveFlag(parameters) == EncoderValueMultiFrame) {
        // Multi-frame files are GIF animations.
        if (format != QLatin1String("gif"))
            return CheckStatus(NotImplemented);
        // Starting again drops an animation that was not finished. The loop count is taken now, so
        // it must be set on this bitmap before the call.
        animation_ = std::make_unique<GifAnimation>();
        const bool started = animation_->begin(file, image(), frameDelay(0), GetLoopCount());
        return CheckStatus(started ? Ok : Win32Error);
    }
    return CheckStatus(writeImage(image(), format, file) ? Ok : Win32Error);
}

// Called on the bitmap that started the animation, with the bitmap to append as argument. Without
// an open animation the status is WrongState.
std::int32_t cBitmap::SaveAddImage(const cBitmap& other, const EncoderParameters& parameters) {
    if (handle_ == 0 || other.Handle() == 0 ||
        saveFlag(parameters) != EncoderValueFrameDimensionTime)
        return CheckStatus(InvalidParameter);
    if (!animation_ || !animation_->isOpen())
        return CheckStatus(WrongState);
    // A frame that brings its own delay keeps it; otherwise the delay list of the first frame
    // gives it by position.
    const std::int32_t delay = other.properties_.contains(PropertyTagFrameDelay)
                                   ? other.frameDelay(other.activeFrame_)
                                   : frameDelay(animation_->frameCount());
    return CheckStatus(animation_->addFrame(other.image(), delay) ? Ok : Win32Error);
}

// Completes the file. The animation is released even when finishing fails, so a second flush gets
// WrongState.
std::int32_t cBitmap::SaveAdd(const EncoderParameters& parameters) {
    if (handle_ == 0 || saveFlag(parameters) != EncoderValueFlush)
        return CheckStatus(InvalidParameter);
    if (!animation_ || !animation_->isOpen())
        return CheckStatus(WrongState);
    const bool finished = animation_->finish();
    animation_.reset();
    return CheckStatus(finished ? Ok : Win32Error);
}

QByteArray cBitmap::SaveToBytes(const QUuid& encoder) {
    const QString format = encoderFormat(gdip, encoder);
    if (handle_ == 0 || format.isEmpty()) {
        CheckStatus(InvalidParameter);
        return {};
    }
    // The encoders write files; the bytes come from a scratch file of the private folder.
    const QString scratch = app::TempFolder::createUniqueFile(QStringLiteral(".") + format);
    QByteArray bytes;
    if (!scratch.isEmpty() && writeImage(image(), format, scratch)) {
        QFile file(scratch);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    // The inner file object is closed by now, which some systems require before removal. The
    // scratch file goes whether or not the encoding worked.
    QFile::remove(scratch);
    CheckStatus(bytes.isEmpty() ? Win32Error : Ok);
    return bytes;
}

// Clears all that belongs to the image, including an unfinished animation save, but keeps the
// session pointer and CurErr(), so a status can still be read afterwards. Calling it repeatedly
// does no harm.
void cBitmap::Dispose() {
    animation_.reset();
    frames_.clear();
    properties_.clear();
    activeFrame_ = 0;
    handle_ = 0;
    pixelFormat_ = PixelFormatUndefined;
}

}  // namespace pixmoor

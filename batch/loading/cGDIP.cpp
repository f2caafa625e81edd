/*
 * Turns image files, decoded images and bitmap handles into pictures of a requested size, and
 * looks up image encoders by file pattern or class identifier. The public picture methods differ
 * in where the image and its source size come from; they end in draw, which picks the target size,
 * places the image with fncPlaceInCanvas and composes it over the background colour. The
 * constructor fills the encoder list and its lookup table, which stay unchanged afterwards, and
 * makes the new object the current session.
 */
#include "batch/loading/cGDIP.h"

#include "batch/loading/GdipImage.h"
#include "batch/loading/modBitmapPro.h"
#include "platform/gdi/HandleRegistry.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/vb/Conversions.h"

#include <QPainter>

#include <cstring>

namespace pixmoor {

namespace {

// Not owned here: the constructor sets it, so the object built last is the current session.
cGDIP* gSession = nullptr;

// The encoders of the session, in the order they are listed.
const ImageEncoder kEncoders[] = {
    {QUuid(QStringLiteral("{557CF400-1A04-11D3-9A73-0000F81EF32E}")), QStringLiteral("image/bmp"),
     QStringLiteral("*.BMP;*.DIB;*.RLE")},
    {QUuid(QStringLiteral("{557CF401-1A04-11D3-9A73-0000F81EF32E}")), QStringLiteral("image/jpeg"),
     QStringLiteral("*.JPG;*.JPEG;*.JPE;*.JFIF")},
    {QUuid(QStringLiteral("{557CF402-1A04-11D3-9A73-0000F81EF32E}")), QStringLiteral("image/gif"),
     QStringLiteral("*.GIF")},
    {QUuid(QStringLiteral("{557CF405-1A04-11D3-9A73-0000F81EF32E}")), QStringLiteral("image/tiff"),
     QStringLiteral("*.TIF;*.TIFF")},
    {QUuid(QStringLiteral("{557CF406-1A04-11D3-9A73-0000F81EF32E}")), QStringLiteral("image/png"),
     QStringLiteral("*.PNG")},
};

// Red sits in the lowest byte: 0x000000FF gives red and 0x00FF0000 blue. The top byte is ignored,
// so the colour is opaque.
QColor oleColor(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

int half(double value) {
    return int(vb::roundHalfEven(value));
}

// The picture in a form the canvas copies or composites directly.
QImage drawable(QImage image) {
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The row copy in blit counts on this format's 4 bytes per pixel.
    return image.convertToFormat(QImage::Format_RGB32);
}

void blit(QImage& canvas, const QImage& source, QPoint at) {
    // Pixels with alpha must be blended with the background already in the canvas; a plain copy
    // would lose it.
    if (source.hasAlphaChannel()) {
        QPainter painter(&canvas);
        painter.drawImage(at, source);
        return;
    }
    // Clipping to the canvas keeps the row copy inside both images. With at = (-5, 0) the area
    // starts at canvas column 0 and the copy reads from source column 0 - (-5) = 5.
    const QRect area = QRect(at, source.size()) & canvas.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(canvas.scanLine(y) + std::size_t(area.left()) * 4,
                    source.constScanLine(y - at.y()) + std::size_t(area.left() - at.x()) * 4,
                    std::size_t(area.width()) * 4);
}

}  // namespace

// Finds the drawn size and its offset inside the target. A 400 x 200 image in a 100 x 100 target
// has ratio 2 against 1, so it is drawn 100 x 50 at (0, 25). A small image is enlarged the same
// way, since nothing here limits the scale to 1.
CanvasPlacement fncPlaceInCanvas(QSize image, QSize target, bool retainRatio) {
    if (!retainRatio || image.isEmpty())
        return {target, QPoint(0, 0)};
    const double imageRatio = double(image.width()) / image.height();
    const double boxRatio = double(target.width()) / target.height();
    double w, h;
    // A box narrower in shape than the image is filled across its width; otherwise the height is
    // the limit. Either way the other side cannot exceed the target.
    if (boxRatio < imageRatio) {
        w = target.width();
        h = target.width() / imageRatio;
    } else {
        h = target.height();
        w = target.height() * imageRatio;
    }
    // A very thin image can round to nothing: 1000 x 1 in a 100 x 100 target has height 0.1, which
    // becomes 0. The drawn size is then empty and draw returns the bare background.
    const QSize drawn(half(w), half(h));
    return {drawn, QPoint(half((target.width() - drawn.width()) / 2.0),
                          half((target.height() - drawn.height()) / 2.0))};
}

cGDIP::cGDIP() {
    // Keys from the last encoder to the first: each pattern before a ";" as it stands, the
    // last one trimmed and only when not empty.
    encoders_.assign(std::begin(kEncoders), std::end(kEncoders));
    // Inserting replaces an equal key, so walking backwards lets the encoder listed first win a
    // pattern that several share.
    for (std::int32_t index = std::int32_t(encoders_.size()) - 1; index >= 0; --index) {
        const QStringList parts = encoders_[std::size_t(index)].patterns.split(QLatin1Char(';'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString key = i + 1 < parts.size() ? parts[i] : parts[i].trimmed();
            if (!key.isEmpty())
                extensions_.insert(key.toLower(), index);
        }
    }
    gSession = this;
}

// The test matters when a newer object has taken over the session: destroying the older one must
// not clear it.
cGDIP::~cGDIP() {
    if (gSession == this)
        gSession = nullptr;
}

cGDIP* cGDIP::session() {
    return gSession;
}

// The key is the whole pattern, star and dot included: "*.JPG" finds index 1, while "jpg" finds
// nothing.
std::int32_t cGDIP::ExtensionExists(const QString& sKey) const {
    return extensions_.value(sKey.toLower(), -1);
}

QUuid cGDIP::EncoderClsid(std::int32_t index) const {
    if (index < 0 || index >= EncoderCount())
        return {};
    return encoders_[std::size_t(index)].clsid;
}

// The pointer refers to this object's own list, so it must not be kept beyond the session's life.
const ImageEncoder* cGDIP::Encoder(const QUuid& clsid) const {
    for (const ImageEncoder& encoder : encoders_)
        if (encoder.clsid == clsid)
            return &encoder;
    return nullptr;
}

QUuid cGDIP::ClsidFromString(const QString& text) {
    return QUuid::fromString(text);
}

void cGDIP::Error(std::int32_t lGdiError, const QString& sClassName) {
    emit GdiError(lGdiError, StatusText(lGdiError), sClassName);
}

QString cGDIP::StatusText(std::int32_t status) {
    // Indexed by status value, so the order must follow GpStatus. Entry 0 is null and is kept out
    // by the range test below; a new status needs its text here and a new upper bound there.
    static const char* const kTexts[] = {nullptr,
                                         "Generic Error",
                                         "Invalid Parameter",
                                         "Out Of Memory",
                                         "Object Busy",
                                         "Insufficient Buffer",
                                         "Not Implemented",
                                         "Win32 Error",
                                         "Wrong State",
                                         "Aborted",
                                         "File Not Found",
                                         "Value Overflow",
                                         "Access Denied",
                                         "Unknown Image Format",
                                         "FontFamily Not Found",
                                         "FontStyle Not Found",
                                         "Not TrueType Font",
                                         "Unsupported Gdiplus Version",
                                         "Gdiplus Not Initialized",
                                         "Property Not Found",
                                         "Property Not Supported"};
    if (status >= 1 && status <= PropertyNotSupported)
        return QString::fromLatin1(kTexts[status]);
    return QStringLiteral("Unknown GDI+ Error");
}

// The actual size is written once the file is decoded, even if drawing then fails; when decoding
// fails, both outputs keep their former values.
gdi::PicturePtr cGDIP::LoadPictureGDIPlus(const QString& PicFile, std::int32_t loadAs,
                                          std::int32_t FixedWidth, std::int32_t FixedHeight,
                                          std::uint32_t BackColor, bool RetainRatio,
                                          std::int32_t& actualWidth, std::int32_t& actualHeight) {
    const std::optional<GdipImage> image = GdipImage::fromFile(PicFile);
    if (!image)
        return nullptr;
    actualWidth = image->size().width();
    actualHeight = image->size().height();
    return draw(*image, loadAs, FixedWidth, FixedHeight, BackColor, RetainRatio, image->size());
}

gdi::PicturePtr cGDIP::LoadPictureFromImage(const QImage& image, std::int32_t loadAs,
                                            std::int32_t FixedWidth, std::int32_t FixedHeight,
                                            std::uint32_t BackColor, bool RetainRatio,
                                            std::int32_t& actualWidth, std::int32_t& actualHeight) {
    if (image.isNull())
        return nullptr;
    actualWidth = image.width();
    actualHeight = image.height();
    return draw(GdipImage::fromImage(image), loadAs, FixedWidth, FixedHeight, BackColor,
                RetainRatio, image.size());
}

// The bitmap may be smaller than the picture it stands for, so the caller passes the original
// size. Mode 1 computes the box from that size, while the placement inside the box follows the
// bitmap's own proportions.
gdi::PicturePtr cGDIP::ResizePicture(gdi::Handle Handle, std::int32_t actualWidth,
                                     std::int32_t actualHeight, std::int32_t picType,
                                     std::int32_t FixedWidth, std::int32_t FixedHeight,
                                     std::int32_t loadAs, std::uint32_t BackColor,
                                     bool RetainRatio) {
    if (picType != gdi::vbPicTypeBitmap)
        return nullptr;
    QImage bitmap = gdi::HandleRegistry::bitmap(Handle);
    if (bitmap.isNull())
        return nullptr;
    return draw(GdipImage::fromImage(std::move(bitmap)), loadAs, FixedWidth, FixedHeight, BackColor,
                RetainRatio, QSize(actualWidth, actualHeight));
}

gdi::PicturePtr cGDIP::draw(const GdipImage& image, std::int32_t loadAs, std::int32_t FixedWidth,
                            std::int32_t FixedHeight, std::uint32_t BackColor, bool RetainRatio,
                            QSize sourceSize) const {
    // Stays in force for every mode other than 1 and 2, which makes the result as large as the
    // image.
    QSize target = image.size();
    if (loadAs == 1) {
        std::int32_t w = 0, h = 0;
        modBitmapPro::subFitInBox(sourceSize.width(), sourceSize.height(), FixedWidth, FixedHeight,
                                  w, h);
        target = QSize(w, h);
    } else if (loadAs == 2) {
        target = QSize(FixedWidth, FixedHeight);
    }
    // Checked before any pixels are requested or a canvas is allocated, so an excessive size ends
    // here with no picture.
    if (!graphicengine::fitsLimits(target.width(), target.height()))
        return nullptr;
    const CanvasPlacement place = fncPlaceInCanvas(image.size(), target, RetainRatio);
    QImage pixels;
    if (!place.drawn.isEmpty()) {
        pixels = image.pixels(place.drawn, oleColor(BackColor));
        if (pixels.isNull())
            return nullptr;
        // The decoder may deliver another size than asked for. The ratio can be ignored because
        // the placement has already settled it.
        if (pixels.size() != place.drawn)
            pixels = pixels.scaled(place.drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pixels = drawable(std::move(pixels));
        // The picture covers the whole canvas and hides nothing behind it: it is the canvas.
        if (place.drawn == target && !pixels.hasAlphaChannel())
            return gdi::Picture::fromImage(pixels);
    }
    // The canvas has no alpha channel, so transparent parts of the image end up showing BackColor
    // in the finished picture.
    QImage canvas(target, QImage::Format_RGB32);
    if (canvas.isNull())
        return nullptr;
    canvas.fill(oleColor(BackColor));
    if (!pixels.isNull())
        blit(canvas, pixels, place.offset);
    return gdi::Picture::fromImage(canvas);
}

}  // namespace pixmoor

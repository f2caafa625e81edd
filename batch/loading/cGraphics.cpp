/*
 * Draws images, lines and text on a paint device or on a bitmap's image through one painter.
 * CreateFromHdc or GetGraphicsContext must succeed first; until then, and again after Dispose, the
 * drawing and state methods report InvalidParameter. Results pass through CheckStatus, which
 * stores the status and reports failures to the session. Transforms and render hints stay in the
 * painter and affect later drawing until they are changed or the surface is replaced.
 */
#include "batch/loading/cGraphics.h"

#include "batch/loading/cBitmap.h"
#include "batch/loading/cFont.h"
#include "batch/loading/cGDIP.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTransform>

namespace pixmoor {

namespace {

// Incremented before use, so the first surface gets 1 and 0 can mean that none is held.
std::int32_t gNextSurface = 0;

QColor argb(std::uint32_t colour) {
    return QColor::fromRgba(colour);
}

// The image with the pixels of the key range made transparent.
QImage keyedOut(const QImage& image, const std::pair<QRgb, QRgb>& key) {
    // Gives a private copy with one unpremultiplied 32-bit value per pixel, so the loop compares
    // true colour values and leaves the caller's image alone.
    QImage argbImage = image.convertToFormat(QImage::Format_ARGB32);
    // Both ends belong to the range, and all three channels must match. With a key from F0F0F0 to
    // FFFFFF, F8F8F8 is cleared but F8EFF8 stays. The pixel's own alpha plays no part.
    auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    for (int y = 0; y < argbImage.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argbImage.scanLine(y));
        for (int x = 0; x < argbImage.width(); ++x)
            if (within(qRed(row[x]), qRed(key.first), qRed(key.second)) &&
                within(qGreen(row[x]), qGreen(key.first), qGreen(key.second)) &&
                within(qBlue(row[x]), qBlue(key.first), qBlue(key.second)))
                row[x] = 0;
    }
    return argbImage;
}

}  // namespace

cGraphics::cGraphics() = default;

cGraphics::~cGraphics() {
    Dispose();
}

// Returns the status it was given, so that callers can record, report and return in one statement.
// Success also overwrites the stored error.
std::int32_t cGraphics::CheckStatus(std::int32_t status) {
    curErr_ = status;
    if (status != Ok && gdip)
        gdip->Error(status, QStringLiteral("cGraphics"));
    return status;
}

std::int32_t cGraphics::begin(QPaintDevice* device) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device)) {
        // The other methods take a non-null painter as proof of an open surface, so one that
        // failed to begin must not remain.
        painter_.reset();
        return CheckStatus(GenericError);
    }
    handle_ = ++gNextSurface;
    return CheckStatus(Ok);
}

std::int32_t cGraphics::CreateFromHdc(QPaintDevice* lHdc) {
    // The former surface is closed before the argument is checked, so a failed call leaves no
    // surface at all.
    Dispose();
    if (!lHdc)
        return CheckStatus(InvalidParameter);
    return begin(lHdc);
}

std::int32_t cGraphics::GetGraphicsContext(cBitmap& lBitmap) {
    Dispose();
    if (lBitmap.Handle() == 0)
        return CheckStatus(InvalidParameter);
    // The painter works directly on this image and keeps its address. The bitmap must outlive the
    // surface and must not replace its image before Dispose.
    QImage& image = lBitmap.active();
    // Palette and one-bit images are refused here, before a painter is opened on them.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        return CheckStatus(OutOfMemory);
    return begin(&image);
}

std::int32_t cGraphics::Clear() {
    if (!painter_)
        return CheckStatus(InvalidParameter);
    // Saving and restoring keeps the caller's transform and composition mode, which the fill has
    // to override: the transform would shift the rectangle off the surface, and normal blending
    // with a colour of alpha 0 would change nothing.
    painter_->save();
    painter_->resetTransform();
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(
        QRect(QPoint(0, 0), QSize(painter_->device()->width(), painter_->device()->height())),
        QColor::fromRgba(0x00FFFFFFu));
    painter_->restore();
    return CheckStatus(Ok);
}

// The source rectangle is in image pixels and the target in the painter's coordinates; differing
// sizes scale the image, with the smoothing chosen by SetInterpolationMode.
std::int32_t cGraphics::draw(const QImage& image, const QRectF& target, const QRectF& source) {
    if (!painter_ || image.isNull())
        return CheckStatus(InvalidParameter);
    painter_->drawImage(target, image, source);
    return CheckStatus(Ok);
}

std::int32_t cGraphics::DrawImageI(const cBitmap& image, std::int32_t x, std::int32_t y) {
    return draw(image.image(), QRectF(x, y, image.Width(), image.Height()),
                QRectF(0, 0, image.Width(), image.Height()));
}

std::int32_t cGraphics::DrawImageRectI(const cBitmap& image, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height) {
    return draw(image.image(), QRectF(x, y, width, height),
                QRectF(0, 0, image.Width(), image.Height()));
}

std::int32_t cGraphics::DrawImageRectRectI(const cBitmap& image, std::int32_t dstX,
                                           std::int32_t dstY, std::int32_t dstWidth,
                                           std::int32_t dstHeight, std::int32_t srcX,
                                           std::int32_t srcY, std::int32_t srcWidth,
                                           std::int32_t srcHeight) {
    return draw(image.image(), QRectF(dstX, dstY, dstWidth, dstHeight),
                QRectF(srcX, srcY, srcWidth, srcHeight));
}

std::int32_t cGraphics::DrawImageRectRectIAttr(const cBitmap& image, std::int32_t dstX,
                                               std::int32_t dstY, std::int32_t dstWidth,
                                               std::int32_t dstHeight, std::int32_t srcX,
                                               std::int32_t srcY, std::int32_t srcWidth,
                                               std::int32_t srcHeight,
                                               const ImageAttributes& lAttribute) {
    // A colour key costs a converted copy of the whole image on every call, even for a small
    // source rectangle. A null image skips this and is reported by draw.
    const QImage source = lAttribute.colorKey && !image.image().isNull()
                              ? keyedOut(image.image(), *lAttribute.colorKey)
                              : image.image();
    return draw(source, QRectF(dstX, dstY, dstWidth, dstHeight),
                QRectF(srcX, srcY, srcWidth, srcHeight));
}

std::int32_t cGraphics::DrawLine(std::uint32_t lColor, float lWidth, float x1, float y1, float x2,
                                 float y2) {
    if (!painter_)
        return CheckStatus(InvalidParameter);
    painter_->setPen(QPen(argb(lColor), lWidth));
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return CheckStatus(Ok);
}

std::int32_t cGraphics::DrawString(const QString& sText, std::uint32_t lColor, const cFont& oFont,
                                   float lLeft, float lTop) {
    if (!painter_ || oFont.Handle() == 0)
        return CheckStatus(InvalidParameter);
    // Font and pen are set on each call, so nothing carries over from an earlier DrawLine or
    // DrawString.
    painter_->setFont(oFont.font());
    painter_->setPen(argb(lColor));
    // The layout box starts at the top left corner, lines broken only at line ends.
    const QRectF box(lLeft, lTop, 1e6, 1e6);
    painter_->drawText(box, Qt::AlignLeft | Qt::AlignTop, sText);
    return CheckStatus(Ok);
}

std::int32_t cGraphics::ResetTransform() {
    if (!painter_)
        return CheckStatus(InvalidParameter);
    painter_->resetTransform();
    return CheckStatus(Ok);
}

std::int32_t cGraphics::RotateTransform(float sngAngle, std::int32_t eOrder) {
    if (!painter_)
        return CheckStatus(InvalidParameter);
    const QTransform rotation = QTransform().rotate(sngAngle);
    // Qt applies the left factor first. With a shift of (100, 0) already set and a turn of 90
    // degrees, the point (10, 0) lands at (100, 10) when prepended, but at (0, 110) when appended.
    // Any order value other than MatrixOrderAppend prepends.
    painter_->setTransform(eOrder == MatrixOrderAppend ? painter_->transform() * rotation
                                                       : rotation * painter_->transform());
    return CheckStatus(Ok);
}

std::int32_t cGraphics::TranslateTransform(float dx, float dy, std::int32_t eOrder) {
    if (!painter_)
        return CheckStatus(InvalidParameter);
    const QTransform shift = QTransform::fromTranslate(dx, dy);
    // Prepending moves along the axes already turned or scaled, appending along those of the
    // device. After a turn of 90 degrees, a shift of (10, 0) takes the origin to (0, 10) or (10,
    // 0) respectively.
    painter_->setTransform(eOrder == MatrixOrderAppend ? painter_->transform() * shift
                                                       : shift * painter_->transform());
    return CheckStatus(Ok);
}

std::int32_t cGraphics::SetInterpolationMode(std::int32_t eMode) {
    if (!painter_ || eMode < InterpolationModeDefault ||
        eMode > InterpolationModeHighQualityBicubic)
        return CheckStatus(InvalidParameter);
    // The painter knows only smooth or not, so every accepted mode except these two gives the same
    // smooth scaling.
    const bool smooth =
        eMode != InterpolationModeNearestNeighbor && eMode != InterpolationModeLowQuality;
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return CheckStatus(Ok);
}

std::int32_t cGraphics::SetTextRenderingHint(std::int32_t eHint) {
    if (!painter_ || eHint < TextRenderingHintSystemDefault ||
        eHint > TextRenderingHintClearTypeGridFit)
        return CheckStatus(InvalidParameter);
    // The two single-bit hints turn antialiasing off; the other accepted hints all turn it on.
    const bool aliased = eHint == TextRenderingHintSingleBitPerPixelGridFit ||
                         eHint == TextRenderingHintSingleBitPerPixel;
    painter_->setRenderHint(QPainter::TextAntialiasing, !aliased);
    return CheckStatus(Ok);
}

// Can be called repeatedly or with no surface held. The painter must end while its device still
// exists, so call this before destroying the device or bitmap. The last stored status is left as
// it was.
void cGraphics::Dispose() {
    if (painter_)
        painter_->end();
    painter_.reset();
    handle_ = 0;
}

}  // namespace pixmoor

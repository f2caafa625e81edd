#pragma once

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QPaintDevice;

namespace pixmoor {

class cBitmap;
class cFont;
class cGDIP;

// Interpolation modes and text rendering hints of a drawing surface.
enum InterpolationModes : std::int32_t {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum TextRenderingHints : std::int32_t {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
enum MatrixOrders : std::int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// How an image is drawn: pixels whose colour lies in the key range (inclusive, per channel)
// are left out.
struct ImageAttributes {
    std::optional<std::pair<QRgb, QRgb>> colorKey;
};

// A drawing surface of the session over a paint device or a cBitmap's image, in pixel units.
// Every failing status is kept in CurErr and reported through the session's Error with
// "cGraphics".
class cGraphics {
public:
    cGraphics();
    ~cGraphics();
    cGraphics(const cGraphics&) = delete;
    cGraphics& operator=(const cGraphics&) = delete;

    cGDIP* gdip = nullptr;

    // A surface on a paint device (an image, a pixmap, a printer).
    std::int32_t CreateFromHdc(QPaintDevice* lHdc);
    // A surface on the active image of a bitmap; palette images cannot be drawn on.
    std::int32_t GetGraphicsContext(cBitmap& lBitmap);

    // Fills the surface with transparent white (0x00FFFFFF).
    std::int32_t Clear();
    std::int32_t DrawImageI(const cBitmap& image, std::int32_t x, std::int32_t y);
    std::int32_t DrawImageRectI(const cBitmap& image, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height);
    std::int32_t DrawImageRectRectI(const cBitmap& image, std::int32_t dstX, std::int32_t dstY,
                                    std::int32_t dstWidth, std::int32_t dstHeight,
                                    std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                    std::int32_t srcHeight);
    std::int32_t DrawImageRectRectIAttr(const cBitmap& image, std::int32_t dstX, std::int32_t dstY,
                                        std::int32_t dstWidth, std::int32_t dstHeight,
                                        std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                        std::int32_t srcHeight, const ImageAttributes& lAttribute);
    // A line in `lColor` (0xAARRGGBB) of `lWidth` pixels.
    std::int32_t DrawLine(std::uint32_t lColor, float lWidth, float x1, float y1, float x2,
                          float y2);
    // Text in `lColor` (0xAARRGGBB) with its top left corner at (`lLeft`, `lTop`).
    std::int32_t DrawString(const QString& sText, std::uint32_t lColor, const cFont& oFont,
                            float lLeft, float lTop);

    std::int32_t ResetTransform();
    std::int32_t RotateTransform(float sngAngle, std::int32_t eOrder = MatrixOrderPrepend);
    std::int32_t TranslateTransform(float dx, float dy, std::int32_t eOrder = MatrixOrderPrepend);
    std::int32_t SetInterpolationMode(std::int32_t eMode);
    std::int32_t SetTextRenderingHint(std::int32_t eHint);

    // Non-zero while a surface is open.
    std::int32_t Handle() const { return handle_; }
    std::int32_t CurErr() const { return curErr_; }

    // Ends drawing: the image of a bitmap surface then holds everything drawn.
    void Dispose();

private:
    std::int32_t CheckStatus(std::int32_t status);
    std::int32_t begin(QPaintDevice* device);
    std::int32_t draw(const QImage& image, const QRectF& target, const QRectF& source);

    std::unique_ptr<QPainter> painter_;
    std::int32_t handle_ = 0;
    std::int32_t curErr_ = 0;
};

}  // namespace pixmoor

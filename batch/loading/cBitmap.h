#pragma once

#include "batch/loading/GifAnimation.h"
#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pixmoor {

class cGDIP;

// Pixel formats of images, by the values the image session reports.
enum PixelFormats : std::int32_t {
    PixelFormatUndefined = 0,
    PixelFormat1bppIndexed = 0x30101,
    PixelFormat4bppIndexed = 0x30402,
    PixelFormat8bppIndexed = 0x30803,
    PixelFormat16bppGrayScale = 0x101004,
    PixelFormat16bppRGB555 = 0x21005,
    PixelFormat16bppRGB565 = 0x21006,
    PixelFormat24bppRGB = 0x21808,
    PixelFormat32bppRGB = 0x22009,
    PixelFormat32bppARGB = 0x26200A,
    PixelFormat32bppPARGB = 0xE200B,
};

// Image properties of animations and the value types of property items.
inline constexpr std::int32_t PropertyTagFrameDelay = 0x5100;
inline constexpr std::int32_t PropertyTagLoopCount = 0x5101;
enum PropertyTagTypes : std::int16_t {
    PropertyTagTypeByte = 1,
    PropertyTagTypeASCII = 2,
    PropertyTagTypeShort = 3,
    PropertyTagTypeLong = 4,
    PropertyTagTypeRational = 5,
    PropertyTagTypeUndefined = 7,
    PropertyTagTypeSLONG = 9,
    PropertyTagTypeSRational = 10,
};

// The save flag of multi-frame files and its values.
inline constexpr const char* kEncoderSaveFlag = "{292266FC-AC40-47BF-8CFC-A85B89A655DE}";
enum EncoderValues : std::int32_t {
    EncoderValueMultiFrame = 18,
    EncoderValueFlush = 20,
    EncoderValueFrameDimensionTime = 21,
};
enum EncoderParameterValueTypes : std::int32_t { EncoderParameterValueTypeLong = 4 };

struct EncoderParameter {
    QUuid Guid;
    std::int32_t Type = EncoderParameterValueTypeLong;
    std::vector<std::int32_t> Values;
};
using EncoderParameters = std::vector<EncoderParameter>;

// Frame dimensions of multi-frame images.
inline constexpr const char* kFrameDimensionTime = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
inline constexpr const char* kFrameDimensionPage = "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}";

// Rotations and flips (RotateFlip), dither and palette types (ConvertFormat).
enum RotateFlipTypes : std::int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
};
enum DitherTypes : std::int32_t {
    DitherTypeNone = 0,
    DitherTypeSolid = 1,
    DitherTypeErrorDiffusion = 9
};
enum PaletteTypes : std::int32_t {
    PaletteTypeCustom = 0,
    PaletteTypeOptimal = 1,
    PaletteTypeFixedBW = 2
};

// An image of the session: the frames of a file (pages or animation frames, one active),
// its property items, and the multi-frame save that it leads as a first frame. Every failing
// status is kept in CurErr and reported through the session's Error with "cBitmap".
class cBitmap {
public:
    cBitmap() = default;
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;

    // The session that receives error reports.
    cGDIP* gdip = nullptr;

    // Non-zero while an image is held.
    std::int32_t Handle() const { return handle_; }
    std::int32_t CurErr() const { return curErr_; }
    std::int32_t PixelFormat() const { return pixelFormat_; }
    std::int32_t Width() const { return image().width(); }
    std::int32_t Height() const { return image().height(); }
    std::int32_t FrameCount() const { return std::int32_t(frames_.size()); }
    // The active frame.
    const QImage& image() const;

    std::int32_t LoadFromFile(const QString& sFileName);
    std::int32_t CreateFromStream(const QByteArray& bIn);
    // Data is `lHeight` rows of `lStride` bytes in the pixel format; null data: a cleared image.
    std::int32_t CreateFromScan0(std::int32_t lWidth, std::int32_t lHeight, std::int32_t lStride,
                                 std::int32_t ePixelFormats, const uchar* lDataPtr);
    std::int32_t CreateFromHBitmap(gdi::Handle hBitmap);
    // An empty (transparent) image of the size.
    std::int32_t CreateFromGraphics(std::int32_t lWidth, std::int32_t lHeight);
    std::int32_t CreateFromClone(std::int32_t lWidth, std::int32_t lHeight, const cBitmap& source,
                                 std::int32_t ePixelFormat);
    // The program resource ":/CUSTOM/<id>".
    std::int32_t CreateFromResource(std::int32_t lResID);
    std::int32_t CreateThumbFromImage(std::int32_t lWidth, std::int32_t lHeight,
                                      const cBitmap& source);
    std::int32_t ConvertFormat(std::int32_t eFormat, std::int32_t eDitherType,
                               std::int32_t ePaletteType, const QList<QRgb>& palette,
                               float sngAlphaThresholdPercent);

    // Value number `lPropertyIndex` of a property of type 1, 3 or 4 (other types: the first
    // 32 bits).
    std::int32_t GetPropertyItem(std::int32_t eTag, std::int32_t& vValue,
                                 std::int32_t lPropertyIndex = 0);
    std::int32_t GetDelay(std::int32_t lFrame);
    std::int32_t GetLoopCount();
    std::int32_t SetPropertyItemArray(std::int32_t ePropTag, std::span<const std::int32_t> lParams);
    std::int32_t SetPropertyItem(std::int32_t ePropTag, std::int16_t ePropTagType,
                                 std::int32_t lValue);
    static std::int32_t TypeSize(std::int32_t type);

    // The colour of a pixel as 0xAARRGGBB; 0 outside the image.
    std::uint32_t GetPixelLong(std::int32_t x, std::int32_t y);
    QList<QRgb> Palette() const;
    std::int32_t SetPalette(const QList<QRgb>& palette);
    // The palette with entry `lIndex` made transparent.
    std::int32_t SetTransColor(std::int32_t lIndex);
    // A palette of the type (custom: the current one; optimal: `lOptimalColors` colours of
    // this image; fixed black and white), with a transparent last entry when asked.
    QList<QRgb> InitializePalette(std::int32_t ePalType, bool bUseTransparent,
                                  std::int32_t lOptimalColors);
    // Pixels of `lColor` (0x00BBGGRR) become transparent in a new 32-bit image.
    std::int32_t MakeTransparent(std::uint32_t lColor);
    gdi::PicturePtr Picture();
    std::int32_t RotateFlip(std::int32_t eFlipType);
    std::int32_t SelectActiveFrame(std::int32_t lFrame, bool lIsGIF);

    // Saves in the format of the encoder; with the multi-frame flag the file stays open for
    // SaveAddImage and SaveAdd.
    std::int32_t SaveImageToFile(const QString& file, const QUuid& encoder,
                                 const EncoderParameters& parameters);
    std::int32_t SaveAddImage(const cBitmap& other, const EncoderParameters& parameters);
    std::int32_t SaveAdd(const EncoderParameters& parameters);
    // The image encoded by an encoder; empty when it fails.
    QByteArray SaveToBytes(const QUuid& encoder);

    void Dispose();

private:
    // Drawing surfaces paint on the active image in place.
    friend class cGraphics;

    struct PropertyItem {
        std::int16_t type = 0;
        QByteArray value;
    };

    std::int32_t CheckStatus(std::int32_t status);
    std::int32_t take(QList<QImage> frames);
    std::int32_t readFrames(QIODevice& device);
    QImage& active();
    std::int32_t frameDelay(std::int32_t frame) const;

    std::int32_t handle_ = 0;
    std::int32_t curErr_ = 0;
    std::int32_t pixelFormat_ = PixelFormatUndefined;
    QList<QImage> frames_;
    std::int32_t activeFrame_ = 0;
    QHash<std::int32_t, PropertyItem> properties_;
    std::unique_ptr<GifAnimation> animation_;
};

}  // namespace pixmoor

#pragma once

#include "platform/gdi/Picture.h"

#include <FreeImage.h>

#include <QString>

#include <cstdint>
#include <span>
#include <variant>

// The layer between the program and the FreeImage library: loading a file into a picture,
// writing a picture in a FreeImage format with automatic colour-depth reduction, colour-depth
// conversions, rescaling, and moving bitmaps between FreeImage and pictures.
// Errors are raised to the caller as vb::Err: 481 (invalid picture), 91 (no picture), 5 with
// the source "MFreeImage", and 53 when the FreeImage library is missing.
namespace pixmoor::modFreeImage {

inline constexpr std::int32_t kErrInvalidPicture = 481;
// Added to conversion codes 4 and 9: test the colour type rather than the palette.
inline constexpr int kConvertFlagColorType = 0x1000;

// A width or height for rescaling: none, a number of pixels, or a factor of the current size
// (a percentage when "in percent" is set).
using RescaleValue = std::variant<std::monostate, std::int32_t, double>;

QString fncGetFormatName(int format);
// Comma-separated extensions of a format, primary first.
QString fncGetExtensionList(int format);
bool fncCanRead(int format);
bool fncCanWrite(int format);
bool fncCanWriteType(int format, int imageType);
bool fncCanWriteDepth(int format, int bitsPerPixel);
// FreeImage_Save; an existing file is replaced only when the new one is complete.
bool fncSaveBitmap(int format, FIBITMAP* bitmap, const QString& fileName, int flags);
// The palette of the bitmap, in place; empty for no bitmap or no palette.
std::span<RGBQUAD> fncGetPaletteArray(FIBITMAP* bitmap);
// True when the text after the last "." of the name is one of the format's extensions.
bool fncIsExtensionValid(int format, const QString& fileName, Qt::CaseSensitivity compare);
QString fncGetPrimaryExtension(int format);
// True for 1-, 4- and 8-bit bitmaps whose palette holds only greys.
bool fncIsGreyscale(FIBITMAP* bitmap);

// Converts by conversion code (1 threshold, 3 dither, 4 four-bit grey, 8 palette of
// `paletteSize`, 9 eight-bit grey, 15, 16, 24, 32, 256 ready for rescaling); any other code,
// or a failing conversion, returns the bitmap unchanged. With `releaseSource`, the source is
// unloaded once a new bitmap exists.
FIBITMAP* fncConvertColorDepth(FIBITMAP* bitmap, int conversion, bool releaseSource,
                               std::uint8_t threshold = 128, int ditherMethod = FID_FS,
                               int quantizeMethod = FIQ_WUQUANT, int paletteSize = 256,
                               std::span<const RGBQUAD> reservePalette = {});
FIBITMAP* fncRescale(FIBITMAP* bitmap, RescaleValue width, RescaleValue height, bool inPercent,
                     bool releaseSource, int filter = FILTER_BICUBIC);

// The bitmap as an opaque 32-bit picture with its resolution; nullptr when it has no pixels.
gdi::PicturePtr fncBitmapToPicture(FIBITMAP* bitmap, bool releaseBitmap);
// A FreeImage bitmap of the picture at the picture's own depth (1, 4, 8 with palette, 15, 16,
// 24 or 32 bits); nullptr for no picture.
FIBITMAP* fncPictureToBitmap(const gdi::PicturePtr& picture);

// Loads by the format of the name's extension (written to `format` when given); 481 when the
// format is unknown or the file cannot be read. A `contentFormat` other than FIF_UNKNOWN (the
// format FreeImage found in the file's content) is read instead, whatever the name says.
gdi::PicturePtr fncLoadPicture(const QString& fileName, RescaleValue width = {},
                               RescaleValue height = {}, bool inPercent = false,
                               int filter = FILTER_BICUBIC, int* format = nullptr,
                               int contentFormat = FIF_UNKNOWN);
// Writes the picture in `format` (-1: from the name's extension, written back), stepping the
// colour depth down until the format can write it; colour depth 0 keeps the picture's.
bool fncSavePicture(const gdi::PicturePtr& picture, const QString& fileName, int& format,
                    int flags = 0, int colorDepth = 0, RescaleValue width = {},
                    RescaleValue height = {}, bool inPercent = false, int filter = FILTER_BICUBIC);

// 32 -> 24 -> 16 -> 15 -> 8 -> 1 -> 0.
int fncNextLowerDepth(int bitsPerPixel);
// The text of a zero-terminated 8-bit string; empty for a null address.
QString fncStringFromPointer(const char* text);
// The 32-bit value stored at an address.
std::int32_t fncReadPointer(const void* address);

}  // namespace pixmoor::modFreeImage

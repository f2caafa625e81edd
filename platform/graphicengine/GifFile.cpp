/*
 * Saves a picture as a GIF with one image and one global colour table. `write` reduces the
 * colours, marks transparent pixels with an index just past the palette, and has `encode` write
 * the result to a temporary path that `replaceFile` supplies. `encode` reports failure as false,
 * which `write` turns into an exception.
 */
#include "platform/graphicengine/GifFile.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/ColorQuantizer.h"
#include "platform/graphicengine/GraphicEngineError.h"

#include <QFile>

#include <gif_lib.h>

#include <memory>

namespace pixmoor::graphicengine::GifFile {

namespace {

struct MapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

// Bits of a colour map holding `count` entries (a power of two, at least 2).
int mapBits(int count) {
    // Rounds up to the next power of two: 5 entries need 3 bits, while 1 or 2 need 1.
    int bits = 1;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

bool encode(const QString& path, const QImage& indexed, int transparentIndex, Layout layout) {
    const QList<QRgb> colours = indexed.colorTable();
    const bool full = layout == Layout::Full89a;
    // The transparent index needs a slot of its own: 16 colours plus transparency make 17 entries,
    // hence 5 bits and a table of 32.
    const int bits = full ? 8 : mapBits(int(colours.size()) + (transparentIndex >= 0 ? 1 : 0));
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        return false;
    for (int i = 0; i < map->ColorCount; ++i) {
        // Slots past the palette, including the transparent one, are filled with black.
        const QRgb c = i < colours.size() ? colours[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    // The version has to be set before the screen descriptor, since giflib writes the file
    // signature together with it.
    if (full || transparentIndex >= 0)
        EGifSetGifVersion(gif, true);
    bool ok =
        EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map.get()) == GIF_OK;
    if (ok && transparentIndex >= 0) {
        // The flag 0x01 says that the last byte names the transparent index; the two bytes between
        // are a zero delay. The block applies to the image that follows, so it comes before the
        // image descriptor.
        const GifByteType control[4] = {0x01, 0, 0, GifByteType(transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    ok = ok &&
         EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Rows are passed one at a time because QImage pads its scan lines to four bytes.
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)),
                         indexed.width()) == GIF_OK;
    // The close comes first in the condition so that it runs, and releases the handle, even after
    // an earlier step failed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

void write(const QString& file, const QImage& image) {
    write(file, image, Layout::Compact);
}

void write(const QString& file, const QImage& image, Layout layout) {
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to save."));
    // GIF stores width and height in 16 bits.
    if (image.width() > 65535 || image.height() > 65535)
        throw GraphicEngineError(QStringLiteral("The image is too large for a GIF file."));
    int transparentIndex = -1;
    QImage indexed;
    if (image.hasAlphaChannel()) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // One entry fewer than the format allows leaves room for the transparent index, which is
        // thus at most 255 and fits a byte.
        indexed = ColorQuantizer::quantize(argb, 255);
        transparentIndex = int(indexed.colorCount());
        bool any = false;
        for (int y = 0; y < argb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* dst = indexed.scanLine(y);
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(row[x]) < 128) {
                    // This index lies outside the colour table of `indexed`; `encode` adds the
                    // slot for it.
                    dst[x] = uchar(transparentIndex);
                    any = true;
                }
        }
        // An alpha channel without transparent pixels needs no extra entry and no transparency
        // block.
        if (!any)
            transparentIndex = -1;
    } else {
        indexed = ColorQuantizer::quantize(image, 256);
    }
    if (!app::replaceFile(
            file, [&](const QString& temp) { return encode(temp, indexed, transparentIndex, layout); }))
        throw GraphicEngineError(QStringLiteral("Cannot write the GIF file \"%1\".").arg(file));
}

}  // namespace pixmoor::graphicengine::GifFile

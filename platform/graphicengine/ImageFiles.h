#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pixmoor::graphicengine::ImageFiles {

// Reading and writing whole picture files for the engine. All throw GraphicEngineError.

// True for the file-name extensions of camera RAW files.
bool isRawExtension(const QString& extension);

// Number of pages (TIFF directories, GIF frames, icon images) of a picture file; 1 for
// single-image formats.
int pageCount(const QString& file);

// Page `page` (from 1) of a picture file, chosen by content: JPEG, JPEG 2000, TIFF, and every
// format Qt reads (PNG, BMP, GIF, ICO...). A camera RAW file gives its embedded preview.
QImage load(const QString& file, int page = 1);

// Writes `image` in the format of the file's extension: jpg/jpeg/jpe (quality 1..100),
// jp2/j2k (quality 1..40, 40 = lossless), ico (24, 8, 4, 2 or 1 bits), bmp, gif, tif/tiff,
// png. An existing file is replaced only once the new one is complete.
struct SaveOptions {
    int jpegQuality = 90;
    int iconBits = 24;
};
void save(const QString& file, const QImage& image, const SaveOptions& options);

// Picture <-> encoded bytes for the binary exchange: format "BMP" or "JPG" (case-insensitive).
QByteArray encode(const QImage& image, const QString& format);
QImage decode(const QByteArray& data, const QString& format);

}  // namespace pixmoor::graphicengine::ImageFiles

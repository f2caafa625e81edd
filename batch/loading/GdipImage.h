#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace pixmoor {

// An image as the GDI+ session reads it: the kind is told by the file's content, the size in
// pixels is known first, and the pixels are produced at the size the drawing needs: JPEG files
// are decoded with DCT scaling, metafiles are played at the drawn size, every other picture
// (PNG, GIF, BMP, TIFF, and what Qt reads) is decoded whole.
class GdipImage {
public:
    // The image of a file; nothing when the file is missing or its content is not an image
    // this reader knows.
    static std::optional<GdipImage> fromFile(const QString& path);
    // An image already decoded (the graphic engine's and DevIL's pictures, bitmap handles).
    static GdipImage fromImage(QImage image);

    QSize size() const { return size_; }
    // Pixels to draw at `drawn`: exactly that size for metafiles (played on `background`),
    // otherwise at least that size where the decoder can reduce cheaply, else the full
    // picture. Null when the data turns out to be damaged.
    QImage pixels(QSize drawn, const QColor& background) const;

private:
    enum class Kind { Raster, Jpeg, Metafile };
    GdipImage(Kind kind, QSize size) : kind_(kind), size_(size) {}

    Kind kind_;
    QSize size_;
    QByteArray data_;  // JPEG and metafile bytes
    QImage image_;     // decoded pictures
};

}  // namespace pixmoor

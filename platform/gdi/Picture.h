#pragma once

#include "platform/gdi/HandleRegistry.h"

#include <QImage>

#include <memory>

namespace pixmoor::gdi {

// Picture types as a picture object reports them.
enum PictureType : int {
    vbPicTypeNone = 0,
    vbPicTypeBitmap = 1,
    vbPicTypeMetafile = 2,
    vbPicTypeIcon = 3,
    vbPicTypeEMetafile = 4,
};

// Lengths of pictures are reported in HiMetric units (0.01 mm) at the screen's 96 dots per
// inch, rounded to the nearest unit.
constexpr int kScreenDpi = 96;
int pixelsToHiMetric(int pixels);
int hiMetricToPixels(int hiMetric);

// A picture object of kind bitmap that owns its bitmap: what loaders return, picture boxes
// hold and image boxes take in through the bitmap handle. Shared by reference (PicturePtr);
// the bitmap handle is released with the last reference.
class Picture {
public:
    // A picture of a copy-on-write share of `image`; nullptr for a null image.
    static std::shared_ptr<Picture> fromImage(const QImage& image);
    // A picture that takes ownership of the bitmap handle `handle` (released with the
    // picture); nullptr when it is no live bitmap handle.
    static std::shared_ptr<Picture> fromBitmapHandle(Handle handle);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The bitmap handle; valid for as long as the picture lives.
    Handle handle() const { return handle_; }
    int type() const { return vbPicTypeBitmap; }
    // Size in HiMetric units, as the picture object reports it.
    int width() const { return pixelsToHiMetric(image_.width()); }
    int height() const { return pixelsToHiMetric(image_.height()); }
    // The bitmap itself, in pixels.
    const QImage& image() const { return image_; }

private:
    Picture(Handle handle, QImage image) : handle_(handle), image_(std::move(image)) {}

    Handle handle_;
    QImage image_;
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace pixmoor::gdi

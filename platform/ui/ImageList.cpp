/*
 * Holds the common image size and guards it: once images exist, only the size already in force is
 * accepted.
 */
#include "platform/ui/ImageList.h"

#include "platform/vb/Err.h"

namespace pixmoor::ui {

void ImageList::setImageWidth(int width) {
    if (width < 0 || (images_.Count() > 0 && width != width_))
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    width_ = width;
}

void ImageList::setImageHeight(int height) {
    if (height < 0 || (images_.Count() > 0 && height != height_))
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    height_ = height;
}

// Each side is filled in separately: with width 32 set and height 0, a 48 x 48 image gives 32 x
// 48.
void ImageList::adoptSize(const QSize& size) {
    if (width_ == 0)
        width_ = size.width();
    if (height_ == 0)
        height_ = size.height();
}

}  // namespace pixmoor::ui

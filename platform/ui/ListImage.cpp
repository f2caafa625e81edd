/*
 * Converts the image once and keeps the result, so later calls share one picture object.
 */
#include "platform/ui/ListImage.h"

namespace pixmoor::ui {

gdi::PicturePtr ListImage::Picture() const {
    if (!picture_)
        picture_ = gdi::Picture::fromImage(image_);
    return picture_;
}

}  // namespace pixmoor::ui

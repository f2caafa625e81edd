/*
 * Keeps a 32-bit copy of a picture with a record of its size and layout.
 */
#include "plugins/screensavers/Ripple/clsPIcture.h"

namespace pixmoor::saver::ripple {

void clsPIcture::GetImageDC(const QImage& bitmap) {
    // This empties bitmap_ first, so `bitmap` must not be this buffer's own bits().
    ClearMemory();
    bitmap_ = bitmap.convertToFormat(QImage::Format_RGB32);
    if (bitmap_.isNull())
        return;
    bmWidth = bitmap_.width();
    bmHeight = bitmap_.height();
    bmWidthBytes = std::int32_t(bitmap_.bytesPerLine());
    bmPlanes = 1;
    bmBitsPixel = 32;
}

void clsPIcture::ClearMemory() {
    *this = clsPIcture();
}

}  // namespace pixmoor::saver::ripple

#include "platform/effects/Pictures.h"

#include <cstring>

namespace pixmoor::effects {

Pictures::Pictures(QImage& destination, const QImage& source) : destination_(destination) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) {
        destination_ = QImage();
        return;
    }
    // Holding a reference to the source's data before touching the destination keeps the source
    // intact even when the caller passed the same image twice.
    source_ = source.format() == QImage::Format_RGB32
                  ? source
                  : source.convertToFormat(QImage::Format_RGB32);
    if (source_.isNull()) {
        destination_ = QImage();
        return;
    }
    if (destination_.size() != source_.size() ||
        destination_.format() != QImage::Format_RGB32)
        destination_ = QImage(source_.size(), QImage::Format_RGB32);
    if (destination_.isNull())
        return;  // out of memory: the caller sees a null destination
    destination_.setDotsPerMeterX(source_.dotsPerMeterX());
    destination_.setDotsPerMeterY(source_.dotsPerMeterY());
    dstBits_ = destination_.bits();  // detaches from any image sharing these pixels
    dstStride_ = destination_.bytesPerLine();
    srcBits_ = source_.constBits();
    srcStride_ = source_.bytesPerLine();
    width_ = source_.width();
    height_ = source_.height();
}

void Pictures::copy() {
    for (int y = 0; y < height_; ++y)
        std::memcpy(out(y), in(y), size_t(width_) * sizeof(Pixel));
}

void applyTables(Pictures& p, const ChannelTables& t) {
    mapPixels(p, [&t](Pixel c) {
        return rgbPixel(t.red[redOf(c)], t.green[greenOf(c)], t.blue[blueOf(c)]);
    });
}

}  // namespace pixmoor::effects

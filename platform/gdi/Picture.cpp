/*
 * Converts lengths between pixels and HiMetric units and ties a bitmap handle to the life of a
 * picture. Both factories refuse a null image before constructing, and the destructor gives the
 * handle back to the registry.
 */
#include "platform/gdi/Picture.h"

#include <cstdlib>

namespace pixmoor::gdi {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero, in 64 bits.
int mulDiv(int a, int b, int c) {
    // 100 pixels to HiMetric: 100 * 2540 = 254000, plus half of 96 is 254048, divided by 96 gives
    // 2646.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

constexpr int kHiMetricPerInch = 2540;

}  // namespace

int pixelsToHiMetric(int pixels) {
    return mulDiv(pixels, kHiMetricPerInch, kScreenDpi);
}
int hiMetricToPixels(int hiMetric) {
    return mulDiv(hiMetric, kScreenDpi, kHiMetricPerInch);
}

std::shared_ptr<Picture> Picture::fromImage(const QImage& image) {
    const Handle handle = HandleRegistry::createBitmap(image);
    if (handle == 0)
        return nullptr;
    return std::shared_ptr<Picture>(new Picture(handle, image));
}

std::shared_ptr<Picture> Picture::fromBitmapHandle(Handle handle) {
    QImage image = HandleRegistry::bitmap(handle);
    if (image.isNull())
        return nullptr;
    return std::shared_ptr<Picture>(new Picture(handle, std::move(image)));
}

Picture::~Picture() {
    HandleRegistry::deleteObject(handle_);
}

}  // namespace pixmoor::gdi

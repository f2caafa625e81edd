#include "plugins/screensavers/Ripple/modEffects.h"

#include "platform/vb/Conversions.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace pixmoor::saver::ripple {
namespace {

constexpr int kRingPoints = 361;  // 0 .. 360 degrees; the first and the last coincide
constexpr int kBlockOffset = 2;
constexpr std::int32_t kGrowth = 3;

struct RingDirections {
    std::array<double, kRingPoints> cosine{};
    std::array<double, kRingPoints> sine{};
    RingDirections() {
        for (int d = 0; d < kRingPoints; ++d) {
            const double a = d * 3.14159265358979 / 180;
            cosine[std::size_t(d)] = std::cos(a);
            sine[std::size_t(d)] = std::sin(a);
        }
    }
};

const RingDirections& ringDirections() {
    static const RingDirections directions;
    return directions;
}

std::int32_t nearestPixel(double value) {
    return std::int32_t(vb::roundHalfEven(value));
}

// Rows of 32-bit pixels without a call per row.
struct RipplePixels {
    QRgb* top;
    std::ptrdiff_t stride;
    QRgb* at(int x, int y) const { return top + std::ptrdiff_t(y) * stride + x; }
};
RipplePixels ripplePixels(QImage& image) {
    return {reinterpret_cast<QRgb*>(image.bits()),
            image.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb))};
}
RipplePixels ripplePixels(const QImage& image) {
    return {const_cast<QRgb*>(reinterpret_cast<const QRgb*>(image.constBits())),
            image.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb))};
}

}  // namespace

modEffects::modEffects(RandomSource random, Yield yield)
    : random_(std::move(random)), yield_(std::move(yield)) {}

void modEffects::subAddRipple(std::int32_t column, std::int32_t row) {
    ripples_.push_back(RippleInfo{column, row, 0, 1});
}

void modEffects::subAddRandomRipple() {
    const double r1 = fncRandom();
    const double r2 = fncRandom();
    subAddRipple(nearestPixel(r1 * plainPicture_.bmWidth),
                 nearestPixel(r2 * plainPicture_.bmHeight));
}

void modEffects::subInitRippleBuffers(Target target, const QImage& picture) {
    target_ = std::move(target);
    plainPicture_.GetImageDC(picture);
    workPicture_.GetImageDC(plainPicture_.bits());
    changed_.clear();
    maxRadius_ = std::max(plainPicture_.bmWidth, plainPicture_.bmHeight);
}

void modEffects::subDrawRipples() {
    // A tick that arrives while a frame yields starts no second frame.
    if (drawing_ || plainPicture_.bits().isNull())
        return;
    drawing_ = true;
    // The frame starts from the plain picture: the work picture differs from it only in the
    // blocks the last frame wrote.
    {
        const RipplePixels plain = ripplePixels(std::as_const(plainPicture_.bits()));
        const RipplePixels work = ripplePixels(workPicture_.bits());
        for (const QRect& area : changed_)
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::memcpy(work.at(area.left(), y), plain.at(area.left(), y),
                            std::size_t(area.width()) * sizeof(QRgb));
        changed_.clear();
    }
    // Ripples added while the frame yields are drawn from the next frame on.
    const std::size_t count = ripples_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int blockSize = nearestPixel(2 * fncRandom()) + ripples_[i].Strength;
        subDrawRing(ripples_[i], blockSize);
        if (yield_ && !yield_()) {
            drawing_ = false;
            return;
        }
        ripples_[i].Radius += kGrowth;
    }
    if (target_)
        target_(workPicture_.bits());
    subRetire();
    drawing_ = false;
}

void modEffects::subDrawRing(const RippleInfo& ripple, int blockSize) {
    const int width = std::min(plainPicture_.bits().width(), workPicture_.bits().width());
    const int height = std::min(plainPicture_.bits().height(), workPicture_.bits().height());
    const RipplePixels plain = ripplePixels(std::as_const(plainPicture_.bits()));
    const RipplePixels work = ripplePixels(workPicture_.bits());
    const RingDirections& directions = ringDirections();
    for (int d = 0; d < kRingPoints; ++d) {
        const std::int32_t x =
            nearestPixel(ripple.Radius * directions.cosine[std::size_t(d)] + ripple.X);
        const std::int32_t y =
            nearestPixel(ripple.Radius * directions.sine[std::size_t(d)] + ripple.Y);
        // The block at (x + 2, y + 2) goes to (x, y), clipped to the picture at both ends.
        const int firstColumn = std::max(0, -x);
        const int lastColumn =
            std::min<std::int64_t>(blockSize, std::int64_t(width) - x - kBlockOffset);
        const int firstRow = std::max(0, -y);
        const int lastRow =
            std::min<std::int64_t>(blockSize, std::int64_t(height) - y - kBlockOffset);
        if (firstColumn >= lastColumn || firstRow >= lastRow)
            continue;
        changed_.emplace_back(x + firstColumn, y + firstRow, lastColumn - firstColumn,
                              lastRow - firstRow);
        for (int j = firstRow; j < lastRow; ++j) {
            const QRgb* from = plain.at(x + firstColumn + kBlockOffset, y + j + kBlockOffset);
            QRgb* to = work.at(x + firstColumn, y + j);
            for (int i = 0; i < lastColumn - firstColumn; ++i)
                to[i] = from[i];
        }
    }
}

void modEffects::subRetire() {
    // Every ripple up to the last one that reached MaxRadius is retired; older ripples are
    // at least as large as younger ones, so these are the oldest.
    std::size_t retired = 0;
    for (std::size_t i = 0; i < ripples_.size(); ++i)
        if (ripples_[i].Radius >= maxRadius_)
            retired = i + 1;
    ripples_.erase(ripples_.begin(), ripples_.begin() + std::ptrdiff_t(retired));
}

modEffects::RandomSource fncClockRandom() {
    auto generator = std::make_shared<QRandomGenerator>(
        quint32(QDateTime::currentMSecsSinceEpoch() & 0xffffffffu));
    return [generator] { return generator->generateDouble(); };
}

}  // namespace pixmoor::saver::ripple

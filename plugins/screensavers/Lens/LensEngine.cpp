/*
 * Composes the lens frames in memory. A table, rebuilt with each picture, tells which source pixel
 * each position of the lens square shows, and drawing copies those pixels from the source buffer
 * into the work buffer. The work buffer equals the source outside the last drawn rectangle, so a
 * frame first repairs that rectangle and then writes the new one. The copies rely on both buffers
 * having the same size and format.
 */
#include "plugins/screensavers/Lens/LensEngine.h"

#include "platform/vb/Conversions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pixmoor::saver::lens {

void LensTable::resize(std::int32_t size) {
    size_ = std::max<std::int32_t>(size, 0);
    entries_.assign(std::size_t(size_) * std::size_t(size_), LensEntry{});
}

// A larger `magnify` enlarges less: near the centre one source pixel covers about r / m pixels.
// With size 200 and magnify 30, r is 100 and s about 95.4; the offset (50, 0) gives z = 87 and a =
// floor(17.24 + 0.5) = 17, so the pixel 50 right of the centre shows the one 17 right of it.
void subBuildLensTable(LensTable& table, std::int32_t size, float magnify) {
    const std::int32_t r = std::int32_t(vb::roundHalfEven(size / 2.0));
    const float rest = float(r * r) - magnify * magnify;
    // A magnification of r or more leaves no circle: every entry shows itself.
    const float s = rest > 0.f ? std::sqrt(rest) : 0.f;
    const float s2 = s * s;
    const double m = magnify;
    table.resize(size);
    // Running from -r to size - r - 1 visits exactly `size` columns even when size / 2 was
    // rounded: size 7 gives r = 4 and offsets -4 .. 2, which are table columns 0 .. 6.
    for (std::int32_t x = -r; x <= size - r - 1; ++x) {
        for (std::int32_t y = -r; y <= size - r - 1; ++y) {
            std::int32_t a = x;
            std::int32_t b = y;
            const std::int32_t d2 = x * x + y * y;
            if (s2 > float(d2)) {
                // Inside the circle r * r - d2 stays above about m * m, so z does not reach zero
                // for the magnifications of 5 and more that the settings deliver.
                const double z = vb::roundHalfEven(std::sqrt(double(r * r - d2)));
                a = std::int32_t(std::floor(x * m / z + 0.5));
                b = std::int32_t(std::floor(y * m / z + 0.5));
            }
            LensEntry& entry = table.at(x + r, y + r);
            entry.SrcCol = a + r;
            entry.SrcRow = b + r;
        }
    }
}

// Sides of at least 1 keep both images valid when the first picture is null and reports 0 x 0.
LensEngine::LensEngine(std::int32_t width, std::int32_t height, std::int32_t lensSize,
                       float magnify)
    : width_(std::max<std::int32_t>(width, 1)),
      height_(std::max<std::int32_t>(height, 1)),
      lensSize_(std::max<std::int32_t>(lensSize, 0)),
      magnify_(magnify),
      sourceBits_(width_, height_, QImage::Format_RGB32),
      workBits_(width_, height_, QImage::Format_RGB32) {
    sourceBits_.fill(Qt::black);
    workBits_.fill(Qt::black);
    LensX = std::int32_t(vb::roundHalfEven(width_ / 2.0));
    LensY = std::int32_t(vb::roundHalfEven(height_ / 2.0));
}

void LensEngine::subInitializeLens(const QImage& picture) {
    if (picture.size() == sourceBits_.size()) {
        sourceBits_ = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        // A later picture of another size keeps the first picture's buffers: fitted inside
        // them, centred on black.
        sourceBits_.fill(Qt::black);
        if (!picture.isNull()) {
            const QSize fitted = picture.size().scaled(sourceBits_.size(), Qt::KeepAspectRatio);
            QPainter painter(&sourceBits_);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRect(QPoint((width_ - fitted.width()) / 2, (height_ - fitted.height()) / 2),
                      fitted),
                picture);
        }
    }
    subShowPlainPicture();
    subBuildLensTable(table_, lensSize_, magnify_);
}

void LensEngine::subShowPlainPicture() {
    if (workBits_.size() != sourceBits_.size())
        workBits_ = QImage(sourceBits_.size(), QImage::Format_RGB32);
    std::memcpy(workBits_.bits(), sourceBits_.constBits(), std::size_t(sourceBits_.sizeInBytes()));
    // The whole frame is plain now, so the next draw has nothing to put back.
    drawn_ = QRect();
}

void LensEngine::subRestoreDrawnArea() {
    // WorkBits differs from SourceBits only where the last frame drew.
    const std::size_t bytes = std::size_t(drawn_.width()) * sizeof(QRgb);
    // An empty QRect has its bottom above its top, so nothing is copied before the first lens is
    // drawn.
    for (int line = drawn_.top(); line <= drawn_.bottom(); ++line)
        std::memcpy(reinterpret_cast<QRgb*>(workBits_.scanLine(line)) + drawn_.left(),
                    reinterpret_cast<const QRgb*>(sourceBits_.constScanLine(line)) + drawn_.left(),
                    bytes);
    drawn_ = QRect();
}

void LensEngine::subDrawLens(std::int32_t column, std::int32_t row) {
    busy_ = true;
    const std::int32_t L = table_.size();
    const std::int32_t left = std::int32_t(vb::roundHalfEven(column - L / 2.0));
    const std::int32_t bottom = std::int32_t(vb::roundHalfEven(row - L / 2.0));
    // The old lens has to go before the new one is written, or its pixels would stay behind as a
    // trail.
    subRestoreDrawnArea();
    // Only the part of the square that lies on the picture is visited.
    const std::int32_t uFirst = std::max(1, -left);
    // With L = 200, column 50 and a picture 800 wide, left is -50: u runs from 50 to 198 and fills
    // picture columns 0 .. 148.
    const std::int32_t uLast = std::min(L - 2, width_ - 1 - left);
    const std::int32_t vFirst = std::max(1, -bottom);
    const std::int32_t vLast = std::min(L - 1, height_ - 1 - bottom);
    // Bottom-up row r is line H - 1 - r of the top-down buffers.
    const auto* sourceTop = reinterpret_cast<const QRgb*>(sourceBits_.constBits());
    const std::ptrdiff_t sourceStride = sourceBits_.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
    auto* workTop = reinterpret_cast<QRgb*>(workBits_.bits());
    const std::ptrdiff_t workStride = workBits_.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
    for (std::int32_t v = vFirst; v <= vLast; ++v) {
        QRgb* target = workTop + std::ptrdiff_t(height_ - 1 - (bottom + v)) * workStride;
        for (std::int32_t u = uFirst; u <= uLast; ++u) {
            const LensEntry& entry = table_.at(u, v);
            const std::int32_t sourceColumn = left + entry.SrcCol;
            const std::int32_t sourceRow = bottom + entry.SrcRow;
            // A skipped pixel keeps the plain picture, which the restore above has already put
            // there.
            if (sourceColumn < 0 || sourceColumn >= width_ || sourceRow < 0 || sourceRow >= height_)
                continue;
            target[left + u] =
                sourceTop[std::ptrdiff_t(height_ - 1 - sourceRow) * sourceStride + sourceColumn];
        }
    }
    // The rows flip here: vLast, the highest row, becomes the top line. When the square lies
    // wholly off the picture, drawn_ stays empty.
    if (uFirst <= uLast && vFirst <= vLast)
        drawn_ = QRect(QPoint(left + uFirst, height_ - 1 - (bottom + vLast)),
                       QPoint(left + uLast, height_ - 1 - (bottom + vFirst)));
    busy_ = false;
}

bool LensEngine::subAutoMoveStep() {
    if (busy_)
        return false;
    constexpr std::int32_t kStep = 5;
    const double half = lensSize_ / 2.0;
    // The centre turns half a lens from each edge. With a lens of 200 on a width of 800 it climbs
    // from 400 to 700, then steps back to 695, and on the way down turns at 100. On a picture
    // narrower than the lens it only swings: at width 100 it goes from 50 to 45 and back to 50.
    const auto step = [half](std::int32_t& centre, std::uint8_t& direction, std::int32_t extent) {
        if (direction == 1) {
            if (extent - half > centre) {
                centre += kStep;
            } else {
                direction = 0;
                centre -= kStep;
            }
        } else if (half >= centre) {
            direction = 1;
            centre += kStep;
        } else {
            centre -= kStep;
        }
    };
    step(LensX, DirX, width_);
    step(LensY, DirY, height_);
    subDrawLens(LensX, LensY);
    return true;
}

}  // namespace pixmoor::saver::lens

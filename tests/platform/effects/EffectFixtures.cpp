/*
 * Computes test pictures from their size alone, so that no image files are needed. Each pixel of
 * photoLike is a gradient, overlaid by a disc or a darkened block, with grain added last.
 */
#include "tests/platform/effects/EffectFixtures.h"

#include <cmath>

namespace pixmoor::effects::test {

QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The fixed start value and the wrap of unsigned arithmetic at 2^32 give the same
            // grain on every run.
            grain = grain * 1103515245u + 12345u;
            // Four bits give 0 to 15, so the grain lies between -8 and 7.
            const int noise = int((grain >> 16) & 15u) - 8;
            // A picture one pixel wide would divide by zero, so it takes the middle of the
            // gradient.
            const double u = width > 1 ? double(x) / (width - 1) : 0.5;
            const double v = height > 1 ? double(y) / (height - 1) : 0.5;
            int r = int(40 + 180 * u);
            int g = int(30 + 200 * v);
            int b = int(128 + 100 * std::sin(7.0 * u + 3.0 * v));
            const double dx = u - 0.35;
            const double dy = v - 0.4;
            if (dx * dx + dy * dy < 0.04) {  // a red disc
                r = 230;
                g = 40;
                b = 35;
            }
            if (u > 0.7 && v > 0.6) {  // a dark block
                r /= 4;
                g /= 4;
                b /= 4;
            }
            image.setPixel(x, y, qRgb(std::clamp(r + noise, 0, 255), std::clamp(g + noise, 0, 255),
                                      std::clamp(b + noise, 0, 255)));
        }
    }
    return image;
}

QImage flatPicture(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace pixmoor::effects::test

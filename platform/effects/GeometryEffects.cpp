// Effects that move whole parts of the picture: 3D border, four corners and roll.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Pictures.h"

#include <cstring>

namespace pixmoor::effects {

void KovexaLIB_Make3DEffect(QImage& dst, const QImage& src, std::int32_t width) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int asked = bounded(width, 0, 1000);
    const int shortest = std::min(w, h);
    const int bevel = std::min(std::max(asked, asked * shortest / 400), std::max(1, shortest / 2));
    if (asked == 0) {
        p.copy();
        return;
    }
    // The left and top bevels are lit, the right and bottom ones in shade, strongest at the
    // outer edge; corners split along their diagonals.
    for (int y = 0; y < h; ++y) {
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        const int top = y;
        const int bottom = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const int lit = std::min(x, top);
            const int dark = std::min(w - 1 - x, bottom);
            const int nearest = std::min(lit, dark);
            if (nearest >= bevel) {
                out[x] = in[x];
                continue;
            }
            const auto amount = std::uint32_t(60 + 70 * (bevel - nearest) / bevel);
            out[x] = mixPixels(in[x], lit <= dark ? 0xffffffffu : 0xff000000u, amount);
        }
    }
}

void KovexaLIB_FourCorners(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int leftWidth = (w + 1) / 2;
    const int topHeight = (h + 1) / 2;
    // Each quarter holds the picture at half size, mirrored so that the copies meet at the
    // centre; each pixel is the mean of the 2 x 2 pixels it stands for.
    for (int y = 0; y < h; ++y) {
        const int v = 2 * (y < topHeight ? y : h - 1 - y);
        const Pixel* r0 = p.in(std::min(v, h - 1));
        const Pixel* r1 = p.in(std::min(v + 1, h - 1));
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            const int u = 2 * (x < leftWidth ? x : w - 1 - x);
            const int u0 = std::min(u, w - 1);
            const int u1 = std::min(u + 1, w - 1);
            LaneSum s;
            s.add(r0[u0]);
            s.add(r0[u1]);
            s.add(r1[u0]);
            s.add(r1[u1]);
            out[x] = s.shifted(2);
        }
    }
}

void KovexaLIB_Roll(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int dx = w / 2;
    const int dy = h / 2;
    // Source pixel (x, y) lands on ((x + dx) mod w, (y + dy) mod h).
    for (int y = 0; y < h; ++y) {
        const Pixel* in = p.in((y - dy + h) % h);
        Pixel* out = p.out(y);
        std::memcpy(out + dx, in, size_t(w - dx) * sizeof(Pixel));
        std::memcpy(out, in + (w - dx), size_t(dx) * sizeof(Pixel));
    }
}

}  // namespace pixmoor::effects

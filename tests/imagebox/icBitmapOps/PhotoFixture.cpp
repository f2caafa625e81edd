/*
 * Generates a repeatable photo-like test picture, converts it to and from binary PPM, and measures
 * how far two pictures differ. The constructor paints each pixel in layers, with later ones
 * covering earlier ones, and adds grain last. Pixels are held as blue, green, red while PPM stores
 * red first, so both conversions swap the outer channels.
 */
#include "PhotoFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace pixmoor::test {

PhotoFixture::PhotoFixture(int w, int h)
    : width(w), height(h), bgr(std::size_t(w) * std::size_t(h) * 3) {
    uint32_t seed = 12345;
    auto grain = [&seed]() {
        // The grain uses the generator's top four bits, 0 to 15, which are its most irregular
        // ones.
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 28) - 8;  // -8 .. 7
    };
    for (int y = 0; y < h; ++y) {
        uint8_t* p = row(y);
        const double fy = double(y) / h;
        for (int x = 0; x < w; ++x, p += 3) {
            const double fx = double(x) / w;
            // The horizon as a fraction of the height. The two waves move it by at most 0.13
            // around 0.6.
            const double hill = 0.6 + 0.08 * std::sin(fx * 9.0) + 0.05 * std::sin(fx * 23.0 + 1.0);
            double r, g, b;
            if (fy < hill) {  // sky
                r = 90 + 120 * fy;
                g = 140 + 90 * fy;
                b = 230 - 40 * fy;
            } else {  // grass with stripes
                r = 60 + 30 * std::sin(fx * 80.0);
                g = 120 + 40 * std::sin(fy * 60.0 + fx * 10.0);
                b = 40;
            }
            // Distances are fractions of width and height, so the sun has radius 0.1 of each side
            // and is an ellipse unless the picture is square.
            const double dx = fx - 0.3, dy = fy - 0.35;
            if (dx * dx + dy * dy < 0.01) {  // sun
                r = 250;
                g = 230;
                b = 120;
            }
            if (fx > 0.65 && fx < 0.8 && fy > 0.4 && fy < 0.85) {  // house with windows
                // The dark lines lie on a grid of 200 columns and 150 rows over the whole picture,
                // so they scale with its size.
                const bool window = (int(fx * 200) % 4 == 0) || (int(fy * 150) % 5 == 0);
                r = window ? 30 : 180;
                g = window ? 30 : 70;
                b = window ? 40 : 50;
            }
            // One value serves all three channels, so the grain changes brightness and hardly the
            // hue.
            const int n = grain();
            // The sum is formed as int and limited before the cast: the sun's red of 250 plus 7 is
            // 257 and would wrap to 1.
            p[0] = uint8_t(std::clamp(int(b) + n, 0, 255));
            p[1] = uint8_t(std::clamp(int(g) + n, 0, 255));
            p[2] = uint8_t(std::clamp(int(r) + n, 0, 255));
        }
    }
}

QByteArray PhotoFixture::toPpm() const {
    QByteArray out = QByteArray("P6\n") + QByteArray::number(width) + " " +
                     QByteArray::number(height) + "\n255\n";
    const qsizetype head = out.size();
    out.resize(head + qsizetype(bgr.size()));
    for (std::size_t i = 0; i < bgr.size(); i += 3) {
        out[head + qsizetype(i)] = char(bgr[i + 2]);
        out[head + qsizetype(i) + 1] = char(bgr[i + 1]);
        out[head + qsizetype(i) + 2] = char(bgr[i]);
    }
    return out;
}

bool PhotoFixture::fromPpm(const QByteArray& ppm, int& w, int& h, std::vector<uint8_t>& bgr) {
    // "P6", width, height, maxval, separated by white space or comments, then one white-space
    // byte.
    qsizetype pos = 0;
    // Returns the next header field and leaves pos on the byte that ended it.
    auto token = [&]() -> QByteArray {
        for (;;) {  // white space and "#" comments
            while (pos < ppm.size() && std::isspace(uchar(ppm[pos])))
                ++pos;
            if (pos >= ppm.size() || ppm[pos] != '#')
                break;
            while (pos < ppm.size() && ppm[pos] != '\n')
                ++pos;
        }
        const qsizetype start = pos;
        while (pos < ppm.size() && !std::isspace(uchar(ppm[pos])))
            ++pos;
        return ppm.mid(start, pos - start);
    };
    if (token() != "P6")
        return false;
    // Text that is not a number gives 0, which the check below refuses. w and h are already
    // overwritten when that happens.
    w = token().toInt();
    h = token().toInt();
    if (token() != "255" || w <= 0 || h <= 0)
        return false;
    // Skips a single byte, because the first pixel value may itself look like white space.
    ++pos;
    const std::size_t n = std::size_t(w) * std::size_t(h) * 3;
    if (std::size_t(ppm.size() - pos) < n)
        return false;
    bgr.resize(n);
    for (std::size_t i = 0; i < n; i += 3) {
        bgr[i] = uint8_t(ppm[pos + qsizetype(i) + 2]);
        bgr[i + 1] = uint8_t(ppm[pos + qsizetype(i) + 1]);
        bgr[i + 2] = uint8_t(ppm[pos + qsizetype(i)]);
    }
    return true;
}

double MeanAbsDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The huge value makes a comparison with an upper limit fail when the arrays do not match or
    // hold nothing.
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

}  // namespace pixmoor::test

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace pixmoor::test {

// A photo-like 24-bit picture (blue, green, red rows without padding): a sky gradient, soft
// hills, a few hard-edged objects and fine grain, the same for every run.
struct PhotoFixture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;

    PhotoFixture(int w, int h);
    uint8_t* row(int y) { return bgr.data() + std::size_t(y) * std::size_t(width) * 3; }

    // Binary PPM (red, green, blue) of these pixels, and the reverse.
    QByteArray toPpm() const;
    static bool fromPpm(const QByteArray& ppm, int& w, int& h, std::vector<uint8_t>& bgr);
};

// Mean absolute difference of two equally long byte arrays.
double MeanAbsDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace pixmoor::test

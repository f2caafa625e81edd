#pragma once

#include <QImage>

namespace pixmoor::graphicengine::ColorQuantizer {

// Reduces a picture to at most `maxColors` (2..256) colours for palette formats (icons of
// 8, 4, 2 and 1 bits, GIF). A picture that already has few enough colours keeps them exactly;
// otherwise a median-cut palette is built from a 15-bit histogram and the picture is mapped
// onto it with Floyd-Steinberg error diffusion. Transparent pixels (alpha below one half) take
// no part in choosing the palette; callers keep their own transparency mask.
// Returns a Format_Indexed8 image whose colour table has at most `maxColors` entries.
QImage quantize(const QImage& image, int maxColors);

}  // namespace pixmoor::graphicengine::ColorQuantizer

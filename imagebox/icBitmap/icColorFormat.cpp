// Colour formats of the engine image: detection from depth and palette, and the conversions
// between the formats.
#include "imagebox/icBitmap/TNearestColorMap.h"
#include "imagebox/icBitmap/TOctreeQuantizer.h"
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icColorConvert.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox {

using icColorConvert::GreyOf;
using icColorConvert::PackRow;
using icColorConvert::RowIndices;
using icColorConvert::RowToBGR;

namespace {

constexpr TPaletteEntry kBlack{0, 0, 0};
constexpr TPaletteEntry kWhite{255, 255, 255};

bool IsPaletteDepth(int bitsPerPixel) {
    return TBitmap::PaletteSizeFor(bitsPerPixel) > 0;
}

// An empty palette counts as grey too, since all_of is true for an empty range.
bool AllGrey(const TPalette& palette) {
    return std::all_of(palette.begin(), palette.end(),
                       [](const TPaletteEntry& e) { return e.IsGrey(); });
}

// Calls fn(y, bgr) for every row with the row as blue-green-red triples; 24-bit rows are
// handed over in place.
template <class Fn>
void ForEachBGRRow(const TBitmap& source, Fn fn) {
    if (source.BitsPerPixel() == 24) {
        for (int y = 0; y < source.Height(); ++y)
            fn(y, source.ScanLine(y));
        return;
    }
    // One buffer serves all rows, so the pointer given to fn holds its row only until fn returns;
    // fn must copy what it wants to keep.
    std::vector<std::uint8_t> row(std::size_t(source.Width()) * 3);
    for (int y = 0; y < source.Height(); ++y) {
        RowToBGR(source, y, row.data());
        fn(y, row.data());
    }
}

// Builds a `bitsPerPixel` image of the source's size where every pixel's index is
// lookup[source index] (palette sources) or pixelFn(r, g, b) (other sources).
template <class PixelFn>
TBitmap MapPixels(const TBitmap& source, int bitsPerPixel,
                  const std::array<std::uint8_t, 256>& lookup, PixelFn pixelFn) {
    // The source is only read and the result is a separate bitmap. It leaves here with the palette
    // SetSize gave it, so callers that need other colours set them afterwards.
    TBitmap result;
    result.SetSize(source.Width(), source.Height(), bitsPerPixel);
    std::vector<std::uint8_t> indices(std::size_t(source.Width()));
    if (IsPaletteDepth(source.BitsPerPixel())) {
        for (int y = 0; y < source.Height(); ++y) {
            RowIndices(source, y, indices.data());
            for (std::uint8_t& i : indices)
                i = lookup[i];
            PackRow(indices.data(), source.Width(), bitsPerPixel, result.ScanLine(y));
        }
    } else {
        ForEachBGRRow(source, [&](int y, const std::uint8_t* bgr) {
            // The triples are stored blue first while pixelFn takes red first, hence the reversed
            // subscripts.
            for (std::size_t x = 0; x < indices.size(); ++x, bgr += 3)
                indices[x] = pixelFn(bgr[2], bgr[1], bgr[0]);
            PackRow(indices.data(), source.Width(), bitsPerPixel, result.ScanLine(y));
        });
    }
    return result;
}

// A lookup from each palette index of the source to `fn` of its colour.
template <class PixelFn>
std::array<std::uint8_t, 256> PaletteLookup(const TBitmap& source, PixelFn fn) {
    // Entries beyond the end of the palette stay 0, so a pixel index without a colour maps to
    // index 0 of the result.
    std::array<std::uint8_t, 256> lookup{};
    const TPalette& palette = source.Palette();
    for (std::size_t i = 0; i < palette.size() && i < lookup.size(); ++i)
        lookup[i] = fn(palette[i].Red, palette[i].Green, palette[i].Blue);
    return lookup;
}

template <class PixelFn>
TBitmap MapPixels(const TBitmap& source, int bitsPerPixel, PixelFn pixelFn) {
    // For palette sources pixelFn runs once per palette entry instead of once per pixel, which
    // keeps costly functions such as a nearest-colour search cheap. This holds only while pixelFn
    // depends on nothing but the colour.
    return MapPixels(source, bitsPerPixel, PaletteLookup(source, pixelFn), pixelFn);
}

TBitmap To24Bit(const TBitmap& source) {
    TBitmap result;
    result.SetSize(source.Width(), source.Height(), 24);
    for (int y = 0; y < source.Height(); ++y)
        RowToBGR(source, y, result.ScanLine(y));
    return result;
}

TBitmap ToGrey256(const TBitmap& source) {
    // SetSize gives 8-bit images the palette (i, i, i).
    return MapPixels(source, 8, [](unsigned r, unsigned g, unsigned b) { return GreyOf(r, g, b); });
}

// Entries 0 to 14 rise in steps of 16 up to 224, and the last is full white, so the final step is
// 31 wide. ToGrey16 searches these values rather than dividing by 16 because of that uneven step.
TPalette Grey16Palette() {
    TPalette palette(16);
    for (int i = 0; i < 15; ++i)
        palette[std::size_t(i)] = {std::uint8_t(16 * i), std::uint8_t(16 * i),
                                   std::uint8_t(16 * i)};
    palette[15] = kWhite;
    return palette;
}

TBitmap ToGrey16(const TBitmap& source) {
    // The squared distance of (r, g, b) to a grey (v, v, v) is r² + g² + b² - 2v(r + g + b)
    // + 3v², so the nearest grey depends only on the sum of the components.
    const TPalette greys = Grey16Palette();
    std::array<std::uint8_t, 766> nearestBySum{};
    for (int sum = 0; sum <= 765; ++sum) {
        long best = 0x7FFFFFFF;
        for (int i = 0; i < 16; ++i) {
            const long v = greys[std::size_t(i)].Red;
            // The r² + g² + b² part is the same for every candidate and is left out, so d may be
            // negative. For sum = 300, grey 96 gives -29952 and grey 112 gives -29568, so index 6
            // wins. The strict comparison below gives ties to the darker grey: sum = 24 is as near
            // to 0 as to 16 and takes index 0.
            const long d = 3 * v * v - 2 * v * sum;
            if (d < best) {
                best = d;
                nearestBySum[std::size_t(sum)] = std::uint8_t(i);
            }
        }
    }
    TBitmap result = MapPixels(
        source, 4, [&](unsigned r, unsigned g, unsigned b) { return nearestBySum[r + g + b]; });
    result.SetPalette(greys);
    return result;
}

// One bit per pixel: white (1) when r + g + b > 381. cfMono takes the mean colour of each
// class as its palette entry; cfMonoBW black and white.
TBitmap ToMono(const TBitmap& source, bool blackWhite) {
    // Both the pixel mapping and the averaging below use this one function, so each mean is taken
    // over exactly the pixels that got that index. The limit is exclusive: (127, 127, 127) sums to
    // 381 and is black, (128, 127, 127) is white.
    const auto threshold = [](unsigned r, unsigned g, unsigned b) {
        return std::uint8_t(r + g + b > 381 ? 1 : 0);
    };
    TBitmap result = MapPixels(source, 1, threshold);
    if (blackWhite) {
        result.SetPalette({kBlack, kWhite});
        return result;
    }
    std::array<std::uint64_t, 2> count{}, red{}, green{}, blue{};
    const auto add = [&](unsigned r, unsigned g, unsigned b, std::uint64_t n) {
        const int k = threshold(r, g, b);
        count[std::size_t(k)] += n;
        red[std::size_t(k)] += r * n;
        green[std::size_t(k)] += g * n;
        blue[std::size_t(k)] += b * n;
    };
    // Counting the indices first means one weighted add per used palette entry, with the same
    // totals as adding pixel by pixel.
    if (IsPaletteDepth(source.BitsPerPixel())) {
        std::array<std::uint64_t, 256> histogram{};
        std::vector<std::uint8_t> indices(std::size_t(source.Width()));
        for (int y = 0; y < source.Height(); ++y) {
            RowIndices(source, y, indices.data());
            for (std::uint8_t i : indices)
                ++histogram[i];
        }
        for (std::size_t i = 0; i < source.Palette().size(); ++i)
            if (histogram[i] > 0)
                add(source.Palette()[i].Red, source.Palette()[i].Green, source.Palette()[i].Blue,
                    histogram[i]);
    } else {
        ForEachBGRRow(source, [&](int, const std::uint8_t* bgr) {
            for (int x = 0; x < source.Width(); ++x, bgr += 3)
                add(bgr[2], bgr[1], bgr[0], 1);
        });
    }
    // A class without pixels keeps plain black or white, which also avoids a division by zero.
    // Adding n / 2 rounds the mean to nearest: a red total of 10 over 4 pixels gives (10 + 2) / 4
    // = 3.
    TPalette palette{kBlack, kWhite};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::uint64_t n = count[k];
        if (n > 0)
            palette[k] = {std::uint8_t((red[k] + n / 2) / n), std::uint8_t((green[k] + n / 2) / n),
                          std::uint8_t((blue[k] + n / 2) / n)};
    }
    result.SetPalette(palette);
    return result;
}

// A palette image of at most `maxColors` colours from the octree quantizer, every pixel taking
// its nearest palette colour. Colours that are in the palette map to their first entry, so the
// exact mapping needs no second pass.
TBitmap Quantize(const TBitmap& source, int maxColors, int bitsPerPixel) {
    TOctreeQuantizer quantizer(maxColors);
    quantizer.AddBitmap(source);
    TPalette palette = quantizer.Palette();
    // The count is taken before the palette is padded with black to its full length, so the colour
    // map is told how many leading entries are real colours.
    const int used = int(palette.size());
    palette.resize(std::size_t(maxColors), kBlack);
    TNearestColorMap nearest(palette, used);
    TBitmap result = MapPixels(source, bitsPerPixel, [&](unsigned r, unsigned g, unsigned b) {
        return std::uint8_t(nearest.Nearest(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
    });
    // The palette is moved away only after the mapping, since the colour map was built from it.
    result.SetPalette(std::move(palette));
    return result;
}

// 1 bit to 4 bits with the indices and both colours kept.
TBitmap WidenMonoTo4Bit(const TBitmap& source) {
    TBitmap result;
    result.SetSize(source.Width(), source.Height(), 4);
    std::vector<std::uint8_t> indices(std::size_t(source.Width()));
    for (int y = 0; y < source.Height(); ++y) {
        RowIndices(source, y, indices.data());
        PackRow(indices.data(), source.Width(), 4, result.ScanLine(y));
    }
    // The indices are still only 0 and 1, so the fourteen black entries after them fill up the
    // palette without being shown.
    TPalette palette(16, kBlack);
    palette[0] = source.Palette()[0];
    palette[1] = source.Palette()[1];
    result.SetPalette(std::move(palette));
    return result;
}

// Inverts the pixel bits of a 1-bit image, leaving the padding alone.
void InvertMonoBits(TBitmap& bitmap) {
    const int fullBytes = bitmap.Width() / 8;
    const int rest = bitmap.Width() % 8;
    // Covers the leftover pixels at the top of the last byte: width 10 leaves rest = 2 and a mask
    // of 0xC0. When rest is 0 there is no such byte belonging to the pixels, and the check in the
    // loop keeps it from being touched.
    const auto lastMask = std::uint8_t(0xFF << (8 - rest));
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int i = 0; i < fullBytes; ++i)
            row[i] = std::uint8_t(~row[i]);
        if (rest)
            row[fullBytes] ^= lastMask;
    }
}

}  // namespace

// Sets the format from the depth and palette of the pixels now held; depths without a case here,
// such as 16 and 32, end as cfNone. It can also change the image, because a white-then-black 1-bit
// palette is swapped together with its bits.
void TicBitmap::DetectColorFormat() {
    colorFormat_ = cfNone;
    const TPalette& palette = Palette();
    switch (BitsPerPixel()) {
        case 24:
            colorFormat_ = cf24bit;
            break;
        case 8:
            colorFormat_ = AllGrey(palette) ? cf256Grayscale : cf256Color;
            break;
        case 4:
            colorFormat_ = AllGrey(palette) ? cf16Grayscale : cf16Color;
            break;
        case 1:
            if (palette[0] == kBlack && palette[1] == kWhite) {
                colorFormat_ = cfMonoBW;
            } else if (palette[0] == kWhite && palette[1] == kBlack) {
                // Normalise to black-then-white and invert the bits with it, so the picture
                // keeps its look.
                InvertMonoBits(*this);
                SetPalette({kBlack, kWhite});
                colorFormat_ = cfMonoBW;
            } else {
                colorFormat_ = cfMono;
            }
            break;
        default:
            break;
    }
}

void TicBitmap::SetColorFormat(TxColorFormat target) {
    // The range test relies on the order of the enum: the real formats run from cf24bit up to just
    // before cfNone. Anything else, or the present format, leaves the image alone.
    if (target < cf24bit || target >= cfNone || target == colorFormat_)
        return;
    const bool mono = BitsPerPixel() == 1;
    TBitmap converted;
    switch (target) {
        case cf24bit:
            converted = To24Bit(*this);
            break;
        case cf256Color:
            // A grey palette is already a valid colour palette, so only the label changes and no
            // pixels are quantized. The depth is checked as well, so that the label alone does not
            // decide. The 16-colour case works the same way.
            if (colorFormat_ == cf256Grayscale && BitsPerPixel() == 8) {
                colorFormat_ = target;
                return;
            }
            converted = Quantize(*this, 256, 8);
            break;
        case cf256Grayscale:
            converted = ToGrey256(*this);
            break;
        case cf16Color:
            if (colorFormat_ == cf16Grayscale && BitsPerPixel() == 4) {
                colorFormat_ = target;
                return;
            }
            // A 1-bit image has two colours at most, which always fit into 16 entries, so its
            // indices are kept and no quantizer is needed.
            converted = mono ? WidenMonoTo4Bit(*this) : Quantize(*this, 16, 4);
            break;
        case cf16Grayscale:
            converted = ToGrey16(*this);
            break;
        case cfMono:
            if (colorFormat_ == cfMonoBW && mono) {
                colorFormat_ = target;
                return;
            }
            converted = ToMono(*this, false);
            break;
        case cfMonoBW:
            // Only the palette is replaced here. The indices stay, so index 0 becomes black and
            // index 1 white without the colours being compared with the threshold again.
            if (colorFormat_ == cfMono && mono) {
                SetPalette({kBlack, kWhite});
                colorFormat_ = target;
                return;
            }
            converted = ToMono(*this, true);
            break;
        default:
            return;
    }
    // The converted bitmap is new and lacks the resolution, which must be copied before the swap,
    // while this object still holds the old values. Pixels and label change only at the end, so an
    // exception during a conversion leaves both as they were.
    converted.SetXPelsPerMeter(XPelsPerMeter());
    converted.SetYPelsPerMeter(YPelsPerMeter());
    TBitmap::Swap(converted);
    colorFormat_ = target;
}

// Gives each pixel whose source colour occurs exactly among the first `count` palette entries the
// index of that entry; other pixels keep their index. The palette of this image is not set here.
// Both images must have the same size, and only 8 to 4, 24 to 4 and 24 to 8 bits are handled;
// otherwise nothing happens.
void TicBitmap::MapToPalette(const TBitmap& source, const TPalette& palette, int count) {
    const int sourceBits = source.BitsPerPixel();
    const int bits = BitsPerPixel();
    const bool applies =
        (sourceBits == 8 && bits == 4) || (sourceBits == 24 && (bits == 4 || bits == 8));
    if (!applies || source.Width() != Width() || source.Height() != Height())
        return;
    // Open-addressed table from colour to the first index of that colour.
    constexpr std::size_t kSlots = 1024;
    std::array<std::int32_t, kSlots> keys;
    std::array<std::uint8_t, kSlots> values{};
    // Colours use 24 bits and are never negative, so -1 can mark an empty slot. At most 256 of the
    // 1024 slots get filled, which guarantees that every probe meets an empty slot and ends.
    keys.fill(-1);
    // The product wraps at 32 bits and the shift keeps its top 10, giving 0 to 1023: colour 1
    // lands in slot 632. The shift has to change along with kSlots.
    const auto slotOf = [](std::uint32_t colour) { return (colour * 2654435761u) >> 22; };
    const int n = std::min(count, int(palette.size()));
    for (int i = 0; i < n && i < 256; ++i) {
        const TPaletteEntry& e = palette[std::size_t(i)];
        const auto colour = std::int32_t((e.Red << 16) | (e.Green << 8) | e.Blue);
        std::size_t slot = slotOf(std::uint32_t(colour));
        while (keys[slot] != -1 && keys[slot] != colour)
            slot = (slot + 1) % kSlots;
        // A colour already present is left alone, so duplicates resolve to the lowest index: the
        // same red at entries 3 and 7 gives 3.
        if (keys[slot] == -1) {
            keys[slot] = colour;
            values[slot] = std::uint8_t(i);
        }
    }
    const auto find = [&](unsigned r, unsigned g, unsigned b) -> int {
        const auto colour = std::int32_t((r << 16) | (g << 8) | b);
        for (std::size_t slot = slotOf(std::uint32_t(colour));; slot = (slot + 1) % kSlots) {
            // Insertion probes in the same order and nothing is ever removed, so an empty slot
            // proves that the colour is absent.
            if (keys[slot] == -1)
                return -1;
            if (keys[slot] == colour)
                return values[slot];
        }
    };
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Width()));
    if (sourceBits == 8) {
        // Each source index is looked up once in advance, with -1 for no match, so the pixel loop
        // needs no hashing. All 256 entries of the source palette are read, whether or not a pixel
        // uses them.
        std::array<int, 256> exact;
        for (std::size_t i = 0; i < 256; ++i) {
            const TPaletteEntry& e = source.Palette()[i];
            exact[i] = find(e.Red, e.Green, e.Blue);
        }
        for (int y = 0; y < Height(); ++y) {
            RowIndices(*this, y, indices.data());
            const std::uint8_t* src = source.ScanLine(y);
            for (int x = 0; x < Width(); ++x)
                if (exact[src[x]] >= 0)
                    indices[std::size_t(x)] = std::uint8_t(exact[src[x]]);
            PackRow(indices.data(), Width(), bits, ScanLine(y));
        }
        return;
    }
    for (int y = 0; y < Height(); ++y) {
        // Starting from the present indices is what lets pixels without a match survive the
        // repacking of the row.
        RowIndices(*this, y, indices.data());
        const std::uint8_t* bgr = source.ScanLine(y);
        for (int x = 0; x < Width(); ++x, bgr += 3) {
            const int index = find(bgr[2], bgr[1], bgr[0]);
            if (index >= 0)
                indices[std::size_t(x)] = std::uint8_t(index);
        }
        PackRow(indices.data(), Width(), bits, ScanLine(y));
    }
}

// The number of entries comes from the format of this image, and a longer palette is cut to it.
// The depths must be equal, as the indices stay and only their colours change. A false result
// means that nothing was altered; colorFormat_ is not updated on success either.
bool TicBitmap::CopyPaletteFrom(const TBitmap& other) {
    int entries = 0;
    switch (colorFormat_) {
        case cf256Color:
        case cf256Grayscale:
            entries = 256;
            break;
        case cf16Color:
        case cf16Grayscale:
            entries = 16;
            break;
        case cfMono:
        case cfMonoBW:
            entries = 2;
            break;
        default:
            return false;
    }
    if (other.BitsPerPixel() != BitsPerPixel() || int(other.Palette().size()) < entries)
        return false;
    SetPalette(TPalette(other.Palette().begin(), other.Palette().begin() + entries));
    return true;
}

}  // namespace pixmoor::imagebox

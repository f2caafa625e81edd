/*
 * Builds pictures with predictable pixels for the image tests and turns images back into plain
 * lists of colours that can be compared. Each picture builder sizes the bitmap first, sets the
 * palette if there is one, then the pixels, and calls DetectColorFormat last. The colour readers
 * walk row by row from the top left, so lists taken from a TBitmap and from a QImage of the same
 * picture match element by element. Other helpers save a picture, catch an engine error's message,
 * load a control and lay out a packed bitmap byte by byte.
 */
#pragma once

#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/zmImage/TzmImage.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace pixmoor::test {

// A 24-bit picture in which every pixel differs from its neighbours.
inline imagebox::TicBitmap Gradient(int width, int height) {
    imagebox::TicBitmap image;
    image.SetSize(width, height, 24);
    // Channel values wrap at 256: x = 40, y = 0 gives red 280, stored as 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelColor(
                x, y,
                imagebox::RGBColor(std::uint8_t(x * 7 + y), std::uint8_t(y * 5 + 3 * x),
                                   std::uint8_t(x ^ y)));
    image.DetectColorFormat();
    return image;
}

// A palette picture of 1, 4 or 8 bits using every index in turn.
inline imagebox::TicBitmap PaletteImage(int depth, int width, int height) {
    imagebox::TicBitmap image;
    image.SetSize(width, height, depth);
    const int count = imagebox::TBitmap::PaletteSizeFor(depth);
    imagebox::TPalette palette(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i * 37), std::uint8_t(255 - i),
                                   std::uint8_t(i * 11)};
    // Two clearly different colours replace the computed ones, which would be {0, 255, 0} and {37,
    // 254, 11}.
    if (depth == 1)
        palette = {{10, 200, 30}, {250, 20, 90}};
    image.SetPalette(palette);
    // The index rises by one along a row and each row starts three further on. With 16 entries,
    // row 1 starts at 3 and is back at 0 at x = 13; a very small picture reaches only part of the
    // palette.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelIndex(x, y, (x + 3 * y) % count);
    image.DetectColorFormat();
    return image;
}

// Writes an image file with the engine's writer for the extension.
inline QString SaveFixture(const ScratchDir& dir, const QString& name, imagebox::TicBitmap& image) {
    const QString path = dir.file(name);
    image.SaveImageFile(path, true, 90);
    return path;
}

// The message of the image-box error a call raises; empty when it raises none.
template <typename F>
QString ErrorOf(F&& call) {
    // Only EImageBoxError becomes text; other exceptions pass on to the caller. An error with an
    // empty message reads the same as no error.
    try {
        call();
    } catch (const imagebox::EImageBoxError& e) {
        return e.message();
    }
    return QString();
}

}  // namespace pixmoor::test

namespace pixmoor::test {

// The colour of (x, y) lands at index y * Width() + x.
inline std::vector<imagebox::TColor> Colors(const imagebox::TBitmap& image) {
    std::vector<imagebox::TColor> colors;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            colors.push_back(image.PixelColor(x, y));
    return colors;
}

// The colours of a rectangle of an image (inclusive corners).
inline std::vector<imagebox::TColor> Colors(const imagebox::TBitmap& image, int x1, int y1, int x2,
                                            int y2) {
    // Corners (1, 1) and (2, 3) give 2 * 3 = 6 colours; a second corner left of or above the first
    // gives an empty list.
    std::vector<imagebox::TColor> colors;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            colors.push_back(image.PixelColor(x, y));
    return colors;
}

inline std::vector<imagebox::TColor> Colors(const QImage& image) {
    std::vector<imagebox::TColor> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is dropped, so the values compare directly with those read from a TBitmap.
            const QRgb p = image.pixel(x, y);
            colors.push_back(imagebox::RGBColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)),
                                                std::uint8_t(qBlue(p))));
        }
    return colors;
}

}  // namespace pixmoor::test

namespace pixmoor::test {

// A control showing a copy of `image`.
inline void Show(imagebox::TzmImage& control, const imagebox::TicBitmap& image) {
    // The 1 x 1 image gives the control a bitmap for Assign to overwrite. The size changes behind
    // the control's back there, so the layout is recalculated last.
    control.NewImage(1, 1);
    control.Bitmap()->Assign(image);
    control.RecalcLayout();
}

}  // namespace pixmoor::test

namespace pixmoor::test {

// A packed bitmap of the given depth with a bottom-up 3 x 2 picture.
inline QByteArray PackedBitmap(int depth, std::uint32_t coloursUsed = 0) {
    const int width = 3, height = 2;
    // A 24-bit bitmap has no colour table, whatever coloursUsed says; otherwise 0 means the full
    // table, 1 << depth entries.
    const int entries = depth == 24 ? 0 : (coloursUsed ? int(coloursUsed) : 1 << depth);
    const int rowBytes = (width * depth + 7) / 8;
    // Rows are padded to four bytes: at 24 bits 9 bytes become 12, at 4 bits 2 become 4.
    const int stride = (rowBytes + 3) / 4 * 4;
    // The zero fill supplies the row padding, the fourth byte of each palette entry and the header
    // fields not set below.
    QByteArray data(40 + 4 * entries + stride * height, '\0');
    auto put32 = [&data](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, width);
    put32(8, height);
    data[12] = 1;
    data[14] = char(depth);
    put32(24, 3780);
    put32(28, 2835);
    put32(32, coloursUsed);
    for (int i = 0; i < entries; ++i) {
        data[40 + 4 * i] = char(10 * i);       // blue
        data[40 + 4 * i + 1] = char(20 + i);   // green
        data[40 + 4 * i + 2] = char(200 - i);  // red
    }
    char* rows = data.data() + 40 + 4 * entries;
    // File row 0 is the bottom row.
    if (depth == 24) {
        // Bytes run blue, green, red, so the bottom left pixel is red 3, green 2, blue 1.
        const char bottom[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        const char top[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
        std::memcpy(rows, bottom, 9);
        std::memcpy(rows + stride, top, 9);
    } else if (depth == 8) {
        rows[0] = 1, rows[1] = 2, rows[2] = 3;
        rows[stride] = 4, rows[stride + 1] = 5, rows[stride + 2] = 6;
    } else if (depth == 4) {
        // Two pixels share a byte, the left one in the high half: indices 1 2 3 below and 4 5 6
        // above, as at 8 bits.
        rows[0] = char(0x12), rows[1] = char(0x30);
        rows[stride] = char(0x45), rows[stride + 1] = char(0x60);
    } else {
        rows[0] = char(0xA0);       // 1 0 1
        rows[stride] = char(0x40);  // 0 1 0
    }
    return data;
}

}  // namespace pixmoor::test

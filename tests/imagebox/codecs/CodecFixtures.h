#pragma once

#include "imagebox/icBitmap/TicBitmap.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace pixmoor::test {

using imagebox::TColor;
using imagebox::TicBitmap;

// Palettes of the fixtures.
enum class PaletteKind { BlackWhite, Grey, Colour };

// A deterministic picture of the given depth (1, 4, 8 or 24 bits) in which neighbouring
// pixels differ and every palette entry is used; the colour format is detected.
TicBitmap MakeImage(int depth, int width, int height, PaletteKind palette = PaletteKind::Colour);

// Every pixel's colour, row by row.
std::vector<TColor> Colors(const imagebox::TBitmap& image);

// Binary PPM (P6) of an image's colours, and the colours of a P1-P6 netpbm file.
QByteArray ToPpm(const imagebox::TBitmap& image);
// Binary PBM (P4) of a black-and-white image: a set bit is a black pixel.
QByteArray ToPbm(const imagebox::TBitmap& image);
bool FromPnm(const QByteArray& pnm, int& width, int& height, std::vector<TColor>& colors);

// Runs a netpbm or other converter that writes to standard output; fails the test when the
// program does not exit with 0.
QByteArray RunTool(const QString& program, const QStringList& args);

// Largest difference of one colour channel between two equally long colour lists.
int MaxChannelDiff(const std::vector<TColor>& a, const std::vector<TColor>& b);

}  // namespace pixmoor::test

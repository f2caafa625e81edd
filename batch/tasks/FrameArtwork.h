#pragma once

#include <QImage>
#include <QSize>

#include <array>

namespace pixmoor::FrameArtwork {

// The eight tiles of a frame (styles 0 to 7) or a drop shadow (styles 8 to 15), merged along
// the edges of an image: corners, and middle tiles repeated along each edge.
enum Tile { TopLeft, TopMiddle, TopRight, Left, Right, BottomLeft, BottomMiddle, BottomRight };
inline constexpr int kTileCount = 8;
inline constexpr int kStyleCount = 16;
inline constexpr int kFirstShadowStyle = 8;

// Width and height of each tile of a style, indexed by Tile.
const std::array<QSize, kTileCount>& tileSizes(int style);

// The extra corner ornaments of frame style 4, drawn on its side bands below the top corners
// and above the bottom ones.
enum CornerExtra { LeftTop, RightTop, LeftBottom, RightBottom };
inline constexpr QSize kCornerExtraSize{18, 27};

// The masks laid over a whole image: a black shape (the area that shows the image when black is
// transparent) on a coloured surround.
inline constexpr int kMaskCount = 8;
inline constexpr QSize kMaskSize{800, 600};

QImage drawTile(int style, Tile tile);
QImage drawCornerExtra(CornerExtra corner);
// An 8-bit picture with two colours: black and the surround.
QImage drawMask(int number);

}  // namespace pixmoor::FrameArtwork

/*
 * Paints the small choice pictures in code, so each call draws its picture afresh and keeps no
 * state. Frames and shadows go through fncPieces, which sets a style's tiles around a generated
 * landscape, and masks are laid over that landscape pixel by pixel; both end in fncShown, which
 * scales them to the choice size. The text and picker symbols skip the landscape and are painted
 * at their final size through fncCanvas. The results are QPixmaps, so a QGuiApplication must exist
 * before any of these functions is called.
 */
#include "tasks/TaskPanelPictures.h"

#include "batch/tasks/FrameArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace pixmoor::TaskPanelPictures {
namespace {

// The size the choices are shown at, and the sample picture the pieces are drawn around.
constexpr QSize kChoiceSize{56, 42};
constexpr QSize kSampleSize{360, 270};

// The stops at 0.6 and 0.61 lie so close that the blend between them reads as a horizon: at height
// 270 it falls between y = 162 and about 165.
QImage fncSample(QSize size) {
    QImage sample(size, QImage::Format_RGB32);
    QPainter painter(&sample);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(90, 150, 215));
    sky.setColorAt(0.6, QColor(190, 220, 240));
    sky.setColorAt(0.61, QColor(110, 160, 80));
    sky.setColorAt(1, QColor(70, 120, 50));
    painter.fillRect(sample.rect(), sky);
    return sample;
}

// Ignoring the aspect ratio costs the frames nothing, as 360 by 270 and 56 by 42 are both 4:3; a
// source of another shape is stretched.
QPixmap fncShown(const QImage& image) {
    return QPixmap::fromImage(
        image.scaled(kChoiceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The pieces of a frame or shadow style along the edges of the sample, placed as the task
// places them on an image: corners, and middle pieces repeated along each edge.
QPixmap fncPieces(int style) {
    using namespace FrameArtwork;
    // All tiles are drawn first because their sizes decide every position below.
    QImage tiles[kTileCount];
    for (int t = 0; t < kTileCount; ++t)
        tiles[t] = drawTile(style, Tile(t));
    QImage image = fncSample(kSampleSize);
    const int W = image.width(), H = image.height();
    if (style >= kFirstShadowStyle) {
        // A shadow falls beside the picture: the picture stands inside the pieces, on white.
        image.fill(Qt::white);
        // This painter lives only inside the block: an image takes one active painter at a time,
        // and the next one opens on the same image.
        QPainter inset(&image);
        inset.drawImage(QRect(tiles[Left].width(), tiles[TopLeft].height(),
                              W - tiles[Left].width() - tiles[Right].width(),
                              H - tiles[TopLeft].height() - tiles[BottomLeft].height()),
                        fncSample(kSampleSize));
    }
    QPainter painter(&image);
    const auto at = [&](Tile tile, int x, int y) { painter.drawImage(x, y, tiles[tile]); };
    // The step is at least 1 so that a tile without width cannot keep the loop from ending. With a
    // 40 pixel corner and 50 pixel middles, pieces start at 40, 90, 140 and so on, and the last
    // may run past the edge.
    for (int x = tiles[TopLeft].width(); x < W; x += std::max(1, tiles[TopMiddle].width()))
        at(TopMiddle, x, 0);
    // Both sides advance by the left tile's height, so their pieces share the same rows.
    for (int y = tiles[TopLeft].height(); y < H; y += std::max(1, tiles[Left].height())) {
        at(Left, 0, y);
        at(Right, W - tiles[Right].width(), y);
    }
    for (int x = tiles[TopLeft].width(); x < W; x += std::max(1, tiles[BottomMiddle].width()))
        at(BottomMiddle, x, H - tiles[BottomLeft].height());
    // The corners come last so that they cover the ends of the repeated pieces that run into them.
    at(TopLeft, 0, 0);
    at(TopRight, W - tiles[TopRight].width(), 0);
    at(BottomLeft, 0, H - tiles[BottomLeft].height());
    at(BottomRight, W - tiles[BottomRight].width(), H - tiles[BottomRight].height());
    return fncShown(image);
}

QPixmap fncCanvas(QSize size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size);
    // A new QPixmap of a given size has undefined content, so it is cleared before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

}  // namespace

QPixmap fncFrame(int index) {
    return fncPieces(index);
}

QPixmap fncShadow(int index) {
    // Shadow indexes count from 0 but share the tile styles with the frames: with the first shadow
    // style at 8, shadow 3 is style 11.
    return fncPieces(FrameArtwork::kFirstShadowStyle + index);
}

QPixmap fncMask(int index) {
    // The black shape shows the picture; the surround stays as the mask paints it.
    const QImage mask = FrameArtwork::drawMask(index).convertToFormat(QImage::Format_RGB32);
    // The sample takes the mask's size so that one x and y address both images, and both are
    // RGB32, which is what lets their rows be read as QRgb.
    QImage image = fncSample(mask.size());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* shape = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        // Only a gray value of exactly 0 lets the sample through; a pixel of (1, 1, 1) has gray 1
        // and is copied from the mask.
        for (int x = 0; x < image.width(); ++x)
            if (qGray(shape[x]) != 0)
                row[x] = shape[x];
    }
    return fncShown(image);
}

QPixmap fncTextOrientation(int index) {
    return fncCanvas({28, 22}, [index](QPainter& painter) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(QColor(40, 40, 40));
        if (index == 1) {
            // Turning about the centre (14, 11) keeps the text in the middle; -90 is
            // counter-clockwise, so it reads upwards.
            painter.translate(14, 11);
            painter.rotate(-90);
            painter.translate(-14, -11);
        }
        painter.drawText(QRect(0, 0, 28, 22), Qt::AlignCenter, QStringLiteral("Ab"));
    });
}

QPixmap fncTextAlignment(int index) {
    return fncCanvas({22, 22}, [index](QPainter& painter) {
        const int lengths[] = {18, 11, 18, 13};
        for (int line = 0; line < 4; ++line) {
            const int w = lengths[line];
            // The lines keep a margin of 2 in a width of 22. For the length 11, x is 2 at the
            // left, 5 centred and 9 at the right; an index other than 0 or 1 aligns right.
            const int x = index == 0 ? 2 : index == 1 ? (22 - w) / 2 : 20 - w;
            painter.fillRect(x, 3 + line * 5, w, 2, QColor(40, 40, 40));
        }
    });
}

QPixmap fncPicker(int) {
    return fncCanvas({16, 16}, [](QPainter& painter) {
        // An eyedropper: bulb at the top right, tube down to the tip at the bottom left.
        painter.setPen(QPen(QColor(40, 40, 40), 1.5));
        painter.setBrush(QColor(70, 70, 70));
        painter.drawEllipse(QRectF(9.5, 1.5, 5, 5));
        painter.setBrush(Qt::white);
        QPainterPath tube;
        // The path stays open: the brush fills it as if closed, but the pen leaves out the short
        // edge between its last and first points.
        tube.moveTo(11, 5);
        tube.lineTo(3, 13);
        tube.lineTo(2, 14.5);
        tube.lineTo(3.5, 13.5);
        tube.lineTo(11.5, 5.5);
        painter.drawPath(tube);
        painter.drawLine(QPointF(8, 4), QPointF(12, 8));
    });
}

}  // namespace pixmoor::TaskPanelPictures

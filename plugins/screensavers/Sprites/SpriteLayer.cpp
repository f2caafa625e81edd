/*
 * Paints the live sprites' rectangles straight from CodePage's work page, reading positions and
 * count at paint time. It keeps a reference, so the CodePage must outlive the layer.
 */
#include "plugins/screensavers/Sprites/SpriteLayer.h"

#include "plugins/screensavers/Sprites/CodePage.h"

#include <QPaintEvent>
#include <QPainter>

namespace pixmoor::saver::sprites {

SpriteLayer::SpriteLayer(QWidget* window, const CodePage& sprites)
    : QWidget(window), sprites_(sprites) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void SpriteLayer::paintEvent(QPaintEvent* event) {
    const QImage& frame = sprites_.workPage().WorkScr;
    if (hidden_ || frame.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    for (int i = 0; i < sprites_.gintSpriteCount(); ++i) {
        // Cuts off the overhang: a sprite 64 wide at X = -20 leaves columns 0 to 43.
        const QRect cell = CodePage::fncSpriteRect(sprites_.gSprites()[i]) & frame.rect();
        if (event->region().intersects(cell))
            painter.drawImage(cell.topLeft(), frame, cell);
    }
}

}  // namespace pixmoor::saver::sprites

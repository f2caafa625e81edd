#pragma once

#include <QWidget>

namespace pixmoor::saver::sprites {

class CodePage;

// The layer above the show window's picture on which the sprites appear: it shows the composed
// frame at the live sprites' rectangles and lets everything else of the window show through.
// Mouse input passes to the window below.
class SpriteLayer : public QWidget {
public:
    SpriteLayer(QWidget* window, const CodePage& sprites);

    // While hidden the layer paints nothing, so that the window can be copied without sprites.
    void setSpritesHidden(bool hidden) { hidden_ = hidden; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CodePage& sprites_;
    bool hidden_ = false;
};

}  // namespace pixmoor::saver::sprites

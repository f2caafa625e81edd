#pragma once

#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/screensavers/Sprites/WorkPage.h"
#include "plugins/screensavers/Sprites/tSprite.h"

#include <QPointer>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <random>

namespace pixmoor::saver::sprites {

class SpriteLayer;

// The sprite bounce effect: figures that jump from the floor line, fall back under a constant
// pull, jump again with a random strength and turn at the side edges, drawn with their masks
// over the show window's picture and background. The frame loop runs inside the start of the
// effect and yields to the event loop after every frame until the run ends.
class CodePage : public ScreensaverEffect {
public:
    // A source of random numbers in [0, 1); none: a generator seeded from the time of day.
    using RandomSource = std::function<double()>;
    static constexpr int kTableCapacity = 31;

    explicit CodePage(const SpriteTemplate& sprites, RandomSource random = {});
    ~CodePage() override;

    void subStartEffect(frmMain& window) override;
    void subPictureChanged(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

    // Takes a clean copy of the window; with `refresh` 0 it then creates the sprites and runs
    // the frame loop, with -1 the sprites keep their places and speeds.
    void subInitSprites(frmMain& window, std::int16_t refresh);
    // Frames until the run ends, with the stored pause after each.
    void subAnimationLoop(frmMain& window);
    // One frame: compose it, then bring the sprites' rectangles to the screen.
    void subDrawFrame();

    // The parts of a frame, usable without a window.
    // Reads the pause and the count, each within its dialog's range.
    void subReadSettings();
    // The window's content without sprites becomes the clean background and the work buffer.
    void subSetBackground(const QImage& clean);
    // New sprites along the bottom of the screen, with random places, directions and strengths.
    void subCreateSprites();
    // Erase every sprite, move each and draw it (mask AND, then picture OR) into WorkScr.
    void subComposeFrame();
    // Pose, floor, edges and the move of one sprite.
    void subMoveSprite(tSprite& sprite);

    static QRect fncSpriteRect(const tSprite& sprite) {
        return QRect(sprite.X, sprite.Y, sprite.Width, sprite.Height);
    }
    const std::array<tSprite, kTableCapacity>& gSprites() const { return gSprites_; }
    std::array<tSprite, kTableCapacity>& gSprites() { return gSprites_; }
    int gintSpriteCount() const { return gintSpriteCount_; }
    void setSpriteCount(int count) { gintSpriteCount_ = count; }
    int gintSpriteDelay() const { return gintSpriteDelay_; }
    int gintScreenWidth() const { return gintScreenWidth_; }
    int gintScreenHeight() const { return gintScreenHeight_; }
    const WorkPage& workPage() const { return workPage_; }

private:
    double fncRandom() { return random_(); }
    void subRunLoop(frmMain& window);
    void subShowFrame();

    const SpriteTemplate& template_;
    RandomSource random_;
    std::mt19937 generator_;
    bool ownRandom_ = false;
    std::array<tSprite, kTableCapacity> gSprites_{};
    std::array<QRect, kTableCapacity> shown_{};
    int gintSpriteCount_ = 0;
    int createdCount_ = 0;
    int gintSpriteDelay_ = 0;
    int gintScreenWidth_ = 0;
    int gintScreenHeight_ = 0;
    WorkPage workPage_;
    QPointer<SpriteLayer> layer_;
};

}  // namespace pixmoor::saver::sprites

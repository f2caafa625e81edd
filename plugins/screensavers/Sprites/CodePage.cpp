/*
 * Animates masked sprites over a copy of the window's content. subStartEffect goes through
 * subInitSprites, which reads the settings, grabs the window without sprites, fills the table and
 * then stays in subAnimationLoop until the run ends; subPictureChanged takes the same path but
 * stops after renewing the background. In each frame subComposeFrame paints into WorkScr and
 * subShowFrame marks the touched rectangles of the layer, which repaints them from WorkScr.
 * Handling events can remove the layer and the work pictures, so they are tested before use.
 */
#include "plugins/screensavers/Sprites/CodePage.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/screensavers/Sprites/SpriteLayer.h"
#include "plugins/screensavers/Sprites/SpriteSheet.h"

#include <QPainter>
#include <QThread>
#include <QTime>

#include <algorithm>

namespace pixmoor::saver::sprites {
namespace {

// subReadSettings caps the count at maxCount, and these checks keep that below the table size,
// itself within kTableCapacity, so the loops over gSprites_ and shown_ stay in bounds.
static_assert(kSleighjump.tableSize <= CodePage::kTableCapacity &&
              kOrbleap.tableSize <= CodePage::kTableCapacity);
static_assert(kSleighjump.maxCount < kSleighjump.tableSize &&
              kOrbleap.maxCount < kOrbleap.tableSize);

// The clamp comes before the cast, so 40000 becomes 32767 instead of wrapping to a negative
// number.
std::int16_t nearestInt16(double value) {
    return std::int16_t(std::clamp(vb::roundHalfEven(value), -32768.0, 32767.0));
}

}  // namespace

// template_ is a reference, so the template must outlive this object.
CodePage::CodePage(const SpriteTemplate& sprites, RandomSource random)
    : template_(sprites), random_(std::move(random)) {
    if (!random_) {
        // Marks the built-in generator, the one that subCreateSprites seeds; a source passed in
        // keeps its own sequence.
        ownRandom_ = true;
        random_ = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); };
    }
    workPage_.Master = fncMakeSpriteSheet(template_);
}

CodePage::~CodePage() {
    // The layer is a child of the window; if the window deleted it first, the QPointer is null and
    // the delete does nothing.
    delete layer_.data();
}

void CodePage::subStartEffect(frmMain& window) {
    subInitSprites(window, 0);
}

void CodePage::subPictureChanged(frmMain& window) {
    subInitSprites(window, -1);
}

void CodePage::subEndEffect(frmMain&) {
    // The work pictures go with the run; the loop sees the window ending and returns.
    delete layer_.data();
    workPage_.CleanScreen = QImage();
    workPage_.WorkScr = QImage();
    // With no layer, no WorkScr and a count of 0, a further subDrawFrame does nothing.
    gintSpriteCount_ = 0;
    createdCount_ = 0;
}

void CodePage::subReadSettings() {
    gintSpriteDelay_ = TemplateSettings::fncGetNumber(template_.speedKey, template_.speedDefault,
                                                      kSpeedMin, kSpeedMax);
    // The table holds maxCount live sprites at most, whatever was stored.
    gintSpriteCount_ = TemplateSettings::fncGetNumber(template_.countKey, template_.countDefault,
                                                      kCountMin, template_.maxCount);
}

void CodePage::subSetBackground(const QImage& clean) {
    // Sprite positions are stored in 16 bits, hence the limit.
    gintScreenWidth_ = std::min(clean.width(), 32767);
    gintScreenHeight_ = std::min(clean.height(), 32767);
    workPage_.CleanScreen = clean.convertToFormat(QImage::Format_RGB32);
    workPage_.WorkScr = workPage_.CleanScreen.copy();
}

void CodePage::subInitSprites(frmMain& window, std::int16_t refresh) {
    subReadSettings();
    if (!layer_)
        layer_ = new SpriteLayer(&window, *this);
    layer_->setGeometry(window.rect());
    layer_->raise();
    layer_->show();
    if (template_.hasPoses)
        window.repaint();
    // Events handled here can end the run or delete the layer, which is why both are tested next.
    vb::DoEvents();
    if (window.fncEnding() || !layer_)
        return;
    // The window as it shows without sprites.
    layer_->setSpritesHidden(true);
    QImage clean = window.grab(window.rect()).toImage();
    layer_->setSpritesHidden(false);
    if (clean.size() != window.size())  // a scaled screen: one pixel per window unit
        clean = clean.scaled(window.size());
    subSetBackground(clean);
    if (refresh == -1) {
        // Only the sprites made at the start live: a count stored since cannot add more.
        gintSpriteCount_ = std::min(gintSpriteCount_, createdCount_);
        return;
    }
    subCreateSprites();
    // Returns only when the run is over or the loop has failed.
    subAnimationLoop(window);
}

void CodePage::subCreateSprites() {
    if (ownRandom_)
        generator_.seed(std::uint32_t(QTime::currentTime().msecsSinceStartOfDay()));
    const int w = gintScreenWidth_;
    const int h = gintScreenHeight_;
    const int cellW = template_.cell.width();
    const int cellH = template_.cell.height();
    for (int i = 0; i < gintSpriteCount_; ++i) {
        tSprite& sprite = gSprites_[i];
        sprite = tSprite{};
        // Three random numbers go to each sprite, in the order place, direction, strength. In a
        // window 800 wide X falls within 0 to 699.
        sprite.X = std::int16_t(fncRandom() * (w - 100));
        sprite.Y = std::int16_t(h - template_.startDrop);
        // 0.58 x 6 = 3.48 rounds to 3 and starts to the left; 0.59 x 6 = 3.54 rounds to 4 and
        // starts to the right.
        sprite.DX = vb::roundHalfEven(fncRandom() * 6) <= 3 ? -5 : 5;
        sprite.DY = nearestInt16(fncRandom() * template_.launchSpread + template_.launchBase);
        sprite.Width = std::int16_t(cellW);
        sprite.Height = std::int16_t(cellH);
        for (int pose = 0; pose < 3; ++pose) {
            // Balls keep one cell each (ten of each colour); figures have a cell per pose.
            const int column = template_.ballPerCell ? std::min(i / 10, 2) : pose;
            // A mask lies one cell height below its picture, in the same column. With ballPerCell,
            // sprites 0 to 9 take column 0, 10 to 19 column 1 and later ones column 2, for all
            // three poses.
            sprite.SrcX[pose] = sprite.MaskX[pose] = std::int16_t(column * cellW);
            sprite.SrcY[pose] = 0;
            sprite.MaskY[pose] = std::int16_t(cellH);
        }
        shown_[i] = fncSpriteRect(sprite);
    }
    createdCount_ = gintSpriteCount_;
}

void CodePage::subAnimationLoop(frmMain& window) {
    window.subEnableShowTimer();
    // Records the part under way for the message: 100 while drawing and handling events, 120
    // during the pause.
    int step = 0;
    try {
        while (!window.fncEnding()) {
            step = 100;
            subDrawFrame();
            vb::DoEvents();
            if (window.fncEnding())
                break;
            step = 120;
            // The pause blocks this thread, so events wait for the DoEvents of the next frame.
            if (gintSpriteDelay_ > 0)
                QThread::msleep(gintSpriteDelay_);
        }
    } catch (...) {
        // Orbleap shows the failing step; Sleighjump just ends the run.
        if (template_.reportsLoopErrors)
            vb::MsgBox(QString::number(step), vb::vbOKOnly, TemplateSettings::fncApplicationName());
        window.subEnd();
    }
}

void CodePage::subDrawFrame() {
    subComposeFrame();
    subShowFrame();
}

void CodePage::subMoveSprite(tSprite& sprite) {
    const int h = gintScreenHeight_;
    if (template_.hasPoses) {
        // Later tests override earlier ones: DY of 4 or more gives pose 0, 1 to 3 pose 1, 0 or
        // less pose 2, and near the floor pose 1 whatever DY is.
        sprite.Frame = 0;
        if (sprite.DY < 4)
            sprite.Frame = 1;
        if (sprite.DY <= 0)
            sprite.Frame = 2;
        if (sprite.Y > h - 170)
            sprite.Frame = 1;
    } else {
        sprite.Frame = 0;
    }
    const int floor = h - template_.floorDrop;
    if (sprite.Y >= floor) {
        sprite.Y = std::int16_t(floor);
        const std::int16_t launch = nearestInt16(fncRandom() * (h / template_.floorDivisor) + 4);
        sprite.DY = std::min<std::int16_t>(launch, std::int16_t(template_.floorMaxLaunch));
        // Takes back in advance the sideways step added below, so a landing sprite stays in its
        // column for that frame unless an edge test changes DX.
        sprite.X = std::int16_t(sprite.X - sprite.DX);
    }
    // The edge tests allow 24 pixels of overhang: with a screen 800 wide and a sprite 64 wide,
    // this one holds from X = 760.
    if (sprite.X >= gintScreenWidth_ - sprite.Width + 24)
        sprite.DX = nearestInt16(-(sprite.DX * fncRandom() + 2));
    if (sprite.X < -24)
        sprite.DX = nearestInt16(sprite.DX * fncRandom() + 2);
    sprite.X = std::int16_t(sprite.X + sprite.DX);
    // Positive DY means upwards. With a lift of 2 and DY = 5 the sprite rises 10 pixels, then 8,
    // and so on; once DY is below 0 it falls, faster each frame.
    sprite.Y = nearestInt16(sprite.Y - template_.lift * sprite.DY);
    sprite.DY = std::int16_t(sprite.DY - 1);
}

void CodePage::subComposeFrame() {
    QImage& work = workPage_.WorkScr;
    if (work.isNull())
        return;
    QPainter painter(&work);
    // All old places are restored before any sprite is drawn; done one by one, restoring a later
    // sprite would cut into an overlapping one already drawn. It also has to precede the move,
    // which overwrites the old position.
    for (int i = 0; i < gintSpriteCount_; ++i) {
        const QRect cell = fncSpriteRect(gSprites_[i]);
        painter.drawImage(cell.topLeft(), workPage_.CleanScreen, cell);
    }
    for (int i = 0; i < gintSpriteCount_; ++i) {
        tSprite& sprite = gSprites_[i];
        subMoveSprite(sprite);
        const int pose = std::clamp<int>(sprite.Frame, 0, 2);
        const QPoint at(sprite.X, sprite.Y);
        // AND keeps the background under white mask pixels and clears it under black ones; OR then
        // fills the cleared shape, and black picture pixels leave the rest unchanged.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(
            at, workPage_.Master,
            QRect(sprite.MaskX[pose], sprite.MaskY[pose], sprite.Width, sprite.Height));
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(at, workPage_.Master,
                          QRect(sprite.SrcX[pose], sprite.SrcY[pose], sprite.Width, sprite.Height));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void CodePage::subShowFrame() {
    if (!layer_)
        return;
    // Where a sprite was and where it is now: the old place shows the window below again.
    for (int i = 0; i < gintSpriteCount_; ++i) {
        const QRect now = fncSpriteRect(gSprites_[i]);
        // update() only schedules the repaint, which happens when the loop next handles events.
        layer_->update(shown_[i].united(now));
        shown_[i] = now;
    }
}

}  // namespace pixmoor::saver::sprites

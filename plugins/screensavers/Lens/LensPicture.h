#pragma once

#include "plugins/screensavers/Lens/LensEngine.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace pixmoor::saver::lens {

// The visible display box `pic` of a lens window, black, the size of the first picture, with
// the lens drawn on it. A mouse move over it draws the lens at the pointer (while
// `FollowsMouse`); a click on it, or a key while it has the focus, calls `onEnd`.
class LensPicture : public QObject {
    Q_OBJECT
public:
    // `pic` is made a child of `parent`, with the size of `firstPicture`, which it shows plain.
    LensPicture(QWidget* parent, const QImage& firstPicture, std::int32_t lensSize, float magnify);
    ~LensPicture() override;

    QWidget* pic = nullptr;
    LensEngine& engine() { return *engine_; }

    // Mouse moves draw the lens when this is set.
    bool FollowsMouse = true;
    // Keys that type no character leave the run going when this is set (a picture box's key
    // press); otherwise every key ends it.
    bool TypedKeysOnly = true;
    std::function<void()> onEnd;

    // Reads a new picture (fitted into the first picture's size) and shows it plain.
    void subInitializeLens(const QImage& picture);
    // Draws the lens at `column` and bottom-up `row`, repaints `pic`, then lets pending
    // events run.
    void subDrawLens(std::int32_t column, std::int32_t row);
    // One auto-move step, drawn as subDrawLens draws.
    void subAutoMove();
    // The mouse at `position` (pixels from the top left of `pic`): the lens there, unless a
    // frame is being composed or the lens does not follow the mouse.
    void pic_MouseMove(const QPointF& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subShow();

    std::unique_ptr<LensEngine> engine_;
};

}  // namespace pixmoor::saver::lens

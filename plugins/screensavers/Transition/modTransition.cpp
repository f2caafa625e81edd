/*
 * Reveals a widget by giving it a mask that grows step by step. fncRegionTransition runs the loop:
 * it computes the step's region, sets it as the mask, tells the observer and then pauses while
 * events run. Code called from those events may set gblnEnding or delete the widget, so both are
 * checked again before each step. The call returns only when the reveal has finished or stopped.
 */
#include "plugins/screensavers/Transition/modTransition.h"

#include "platform/vb/DoEvents.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pixmoor::saver::modTransition {

// Nothing here resets it: while it is true, a new reveal returns before setting any region.
bool gblnEnding = false;

namespace {

StepObserver& transitionObserver() {
    static StepObserver observer;
    return observer;
}

// [x]: the nearest integer, halves to the even neighbour.
int roundTransition(double value) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

// The rectangle left, top, right, bottom (right and bottom exclusive); empty when it has no
// width or height.
QRegion transitionRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return QRegion();
    return QRegion(left, top, right - left, bottom - top);
}

// Each edge is rounded by itself, so the result can be a pixel narrower than `p`: width 100 and p
// 25 give 37.5 and 62.5, hence 38 to 62.
QRegion centredTransitionRect(int width, int height, int p, int q) {
    return transitionRect(roundTransition((width - p) / 2.0), roundTransition((height - q) / 2.0),
                          roundTransition((width + p) / 2.0), roundTransition((height + q) / 2.0));
}

// Waits `delay` milliseconds after a step, letting events run meanwhile (a click or key that
// ends the show is seen at once); returns early once the show ends.
void subPauseTransition(int delay) {
    const QDeadlineTimer deadline(std::max(delay, 0));
    vb::DoEvents();
    while (!gblnEnding && !deadline.hasExpired()) {
        // Short sleeps of at most 4 ms keep the window responsive; the lower bound of 1 avoids
        // spinning when less than a millisecond remains.
        QThread::msleep(unsigned(std::clamp<qint64>(deadline.remainingTime(), 1, 4)));
        vb::DoEvents();
    }
}

}  // namespace

QRegion fncStepRegion(int style, int step, int width, int height, int count) {
    const int n = std::max(count, 1);
    // The step size stays fractional, so rounding errors don't add up: 100 pixels in 60 steps give
    // 50 at step 30 and exactly 100 at step 60.
    const double sx = double(width) / n;
    const double sy = double(height) / n;
    const double i = step;
    const int w = width;
    const int h = height;
    switch (style) {
        case 0:
            return transitionRect(0, 0, roundTransition(i * sx), h);
        case 1:
            return transitionRect(roundTransition(w - i * sx), 0, w, h);
        case 2:
            return transitionRect(0, 0, w, roundTransition(i * sy));
        case 3:
            return transitionRect(0, roundTransition(h - i * sy), w, h);
        case 4:
            return transitionRect(0, 0, roundTransition(i * sx), roundTransition(i * sy));
        case 5:
            return transitionRect(0, roundTransition(h - i * sy), roundTransition(i * sx), h);
        case 6:
            return transitionRect(roundTransition(w - i * sx), 0, w, roundTransition(i * sy));
        case 7:
            return transitionRect(roundTransition(w - i * sx), roundTransition(h - i * sy), w, h);
        case 8: {
            // `p` is the width still hidden, split between both sides. With width 100, count 10
            // and step 3 it is 70, so the strip runs from 35 to 65.
            const int p = roundTransition(w - i * sx);
            return transitionRect(roundTransition(p / 2.0), 0, roundTransition(w - p / 2.0), h);
        }
        case 9: {
            const int p = roundTransition(i * sy);
            return transitionRect(0, roundTransition(h / 2.0 - p / 2.0), w,
                                  roundTransition(h / 2.0 + p / 2.0));
        }
        case 10:
            return centredTransitionRect(w, h, roundTransition(i * sx), roundTransition(i * sy));
        case 11: {
            // A square growing by the longer side's step covers the whole box at the end: for 200
            // x 100 it reaches 200 x 200 and overhangs above and below.
            const double s = w >= h ? sx : sy;
            const int p = roundTransition(i * s);
            return centredTransitionRect(w, h, p, p);
        }
        default:
            return QRegion();
    }
}

int fncCurtainPitch(int count) {
    // A pitch of 0 (one step) would never show anything.
    return std::max(roundTransition(std::max(count, 1) / 2.0), 1);
}

int fncLastSlat(int extent, int count) {
    const int n = std::max(count, 1);
    const int pitch = fncCurtainPitch(n);
    const int spaced = roundTransition(double(extent) / n * 2);
    // Enough slats to reach the far edge, so the last step shows the whole picture.
    const int covering = extent > 0 ? (extent + pitch - 1) / pitch - 1 : 0;
    // The rounded pitch can make `spaced` too small: 100 pixels with count 5 have pitch 2 and
    // `spaced` 40, but slat 49 is needed to reach pixels 98 and 99.
    return std::max(spaced, covering);
}

QRegion fncCurtainRegion(int style, int step, int width, int height, int count, bool& cut) {
    cut = false;
    const bool horizontal = style == kCurtainHorizontal;
    if (!horizontal && style != kCurtainVertical)
        return QRegion();
    const int pitch = fncCurtainPitch(count);
    const int last = fncLastSlat(horizontal ? height : width, count);
    QRegion region;
    for (int k = 0; k <= last; ++k) {
        if (gblnEnding) {
            cut = true;
            break;
        }
        // Slats start one pitch apart and are `step` pixels thick, so they touch and leave no gap
        // once `step` equals the pitch.
        const int at = k * pitch;
        region += horizontal ? transitionRect(0, at, width, at + step)
                             : transitionRect(at, 0, at + step, height);
    }
    return region;
}

void subSetWindowRgn(QWidget* box, const QRegion& region) {
    // An empty mask would mean "no mask" (all visible): a rectangle outside the box hides it.
    box->setMask(region.isEmpty() ? QRegion(-2, -2, 1, 1) : region);
}

bool fncRegionTransition(QWidget* picture, int style, int delay, int count) {
    QPointer<QWidget> box(picture);
    if (!box)
        return false;
    const int n = std::max(count, 1);
    try {
        const int width = box->width();
        const int height = box->height();
        // This comes before the style check, so a style that draws nothing still leaves the box
        // visible, with its mask unchanged.
        box->setVisible(true);
        if (style < 0 || style >= kStyleCount)
            return false;
        const bool curtain = style == kCurtainHorizontal || style == kCurtainVertical;
        // Curtain slats meet after one pitch, so count 60 ends at step 30 instead of 60.
        const int last = curtain ? fncCurtainPitch(n) : n;
        // Step 0 has an empty region, so the picture is hidden before it starts to appear.
        for (int step = 0; step <= last; ++step) {
            if (gblnEnding || !box)
                return false;
            bool cut = false;
            const QRegion region = curtain ? fncCurtainRegion(style, step, width, height, n, cut)
                                           : fncStepRegion(style, step, width, height, n);
            subSetWindowRgn(box, region);
            if (transitionObserver())
                transitionObserver()(region);
            subPauseTransition(delay);
            // The partial curtain has been set by now, but the reveal counts as unfinished.
            if (cut)
                return false;
        }
        return true;
    } catch (...) {
        // A failing step ends the reveal quietly.
        return false;
    }
}

StepObserver setStepObserver(StepObserver observer) {
    // After the swap the parameter holds the previous observer, which is returned so the caller
    // can put it back later.
    std::swap(transitionObserver(), observer);
    return observer;
}

}  // namespace pixmoor::saver::modTransition

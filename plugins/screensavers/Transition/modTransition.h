#pragma once

#include <QRegion>

#include <functional>

class QWidget;

// Reveals a picture box through a window region that grows step by step, in one of fourteen
// geometric styles.
namespace pixmoor::saver::modTransition {

// The number of styles that draw (0 to 13); 14 stands for all of them in turn.
inline constexpr int kStyleCount = 14;
inline constexpr int kInSequence = 14;
inline constexpr int kCurtainHorizontal = 12;
inline constexpr int kCurtainVertical = 13;

// True once the show ends: a running reveal stops before its next step (and slat).
extern bool gblnEnding;

// The region of step `step` (0..count) of styles 0 to 11 for a box of `width` x `height`
// revealed in `count` steps; empty for any other style.
QRegion fncStepRegion(int style, int step, int width, int height, int count);

// The slat pitch of the curtain styles for `count` steps (at least 1), and the number of the
// last slat: enough slats of that pitch to cover `extent` pixels.
int fncCurtainPitch(int count);
int fncLastSlat(int extent, int count);

// The region of curtain step `step` (0..pitch) of style 12 (horizontal slats) or 13 (vertical
// slats). The slat loop stops early when gblnEnding becomes true; `cut` then says so.
QRegion fncCurtainRegion(int style, int step, int width, int height, int count, bool& cut);

// Makes `region` the visible part of `box` (an empty region hides all of it).
void subSetWindowRgn(QWidget* box, const QRegion& region);

// Reveals `picture` with `style` in `count` steps (below 1 counts as 1), pausing `delay`
// milliseconds after each while letting events run. Returns true when the last step was
// shown, false when the show ended first or the style draws nothing. A failing step ends the
// reveal quietly; the box keeps the region last set.
bool fncRegionTransition(QWidget* picture, int style, int delay, int count);

// Called with every region a reveal sets, after it is set (null: nothing). For tests.
using StepObserver = std::function<void(const QRegion&)>;
StepObserver setStepObserver(StepObserver observer);

}  // namespace pixmoor::saver::modTransition

#pragma once

#include "platform/screen/ScreenGrabber.h"

namespace pixmoor::screen {

// The screen as the X server shows it: a copy of the root window's pixels.
class XScreenGrabber : public ScreenGrabber {
public:
    QImage grab(const QRect& area) override;
};

}  // namespace pixmoor::screen

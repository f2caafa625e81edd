#pragma once

namespace pixmoor::saver {

class frmMain;

// The effect of a screensaver template, called by the show window at the three places where
// the effects differ: when the show starts, after each picture change and when the show ends.
// None is called in a preview.
class ScreensaverEffect {
public:
    virtual ~ScreensaverEffect() = default;

    // Starts the effect once the window is shown full screen. An effect that animates in a
    // loop of its own may stay here, yielding with DoEvents, until frmMain::fncEnding() is
    // true. The effect enables frmMain::tmrShow when the pack holds more than one picture
    // (frmMain::subEnableShowTimer does exactly that).
    virtual void subStartEffect(frmMain& window) = 0;

    // The window shows a new picture (the picture box is re-centred and the window's drawing
    // cleared to its background).
    virtual void subPictureChanged(frmMain&) {}

    // The picture timer came due: true when the effect holds the picture change back (it then
    // runs frmMain::tmrShow_Timer itself once it is ready).
    virtual bool fncHoldsPictureChange(frmMain&) { return false; }

    // The run ends: release the effect's own windows and timers.
    virtual void subEndEffect(frmMain&) {}
};

}  // namespace pixmoor::saver

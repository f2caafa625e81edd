#pragma once

#include "generators/ImagePack/ImagePack.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace pixmoor::slideshow {
class frmMain;
}

// Start-up of the slide-show viewer: its switches, the pictures and options appended to its own
// file, and the picture on show.
namespace pixmoor::slideshow::modGeneral {

extern QList<ImagePack::ImageIndexEntry> gImageIndex;
extern ImagePack::SlideOptions gSlideOptions;
extern QString gstrPackFile;
extern QString gstrTempImage;

// The program's entry: "/S" (or nothing) runs the show, "/C" says that there is nothing to
// configure, anything else ends at once; so does a second instance. Needs the application
// object; returns the exit code.
int Main();

// Reads the pack of this program (its own file with the extension ".exe") and shows the window
// paused on picture 0. False when there is no show: no pack, or an error (reported).
bool subLoadSlides();
// The same with the pack at `packFile`.
bool subLoadSlidesFrom(const QString& packFile);

// Copies picture `length` + 1 bytes from `offset` of the pack to gstrTempImage; returns that
// path. Throws vb::Err.
QString fncExtractImage(std::int32_t offset, std::int32_t length);

// Shows picture `index`: extracted, loaded and centred (a picture larger than the window is
// shown from its top-left corner). An error is reported and ends the show.
void subShowSlide(qsizetype index);

// The timer interval of `seconds`: the number written as its digits followed by "000". Throws
// vb::Err 380 when the timer cannot take it (below 0 or above 65,535 ms).
int fncTimerInterval(std::int16_t seconds);

// The window of the show (null when none), and its removal.
frmMain* fncWindow();
void subUnloadWindow();

}  // namespace pixmoor::slideshow::modGeneral

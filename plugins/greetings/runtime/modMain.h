#pragma once

#include "generators/ImagePack/ImagePack.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace pixmoor::greetings {

class GreetingWindow;
// Makes the greeting's own window (not yet loaded).
using WindowMaker = std::function<std::unique_ptr<GreetingWindow>()>;

}  // namespace pixmoor::greetings

// Start-up of a greeting program: one instance at a time, no switches, no settings; the
// picture appended to its own file shown in the greeting's window.
namespace pixmoor::greetings::modMain {

// The pictures of the pack (only entry 0 is shown), the program's pack file, and the file the
// picture is copied to before it is loaded (in the process's private temporary folder).
extern QList<ImagePack::ImageIndexEntry> gImageIndex;
extern QString gstrPackFile;
extern QString gstrTempImage;

// The program's entry: ends at once when another instance of the same program runs; otherwise
// reads the pack and runs the window until it ends. Needs the application object; returns the
// program's exit code (1 after a failure was reported).
int Main(const WindowMaker& makeWindow);

// Reads the pack of this program (its own file with the extension ".exe") and shows the window.
// False when there is no window: the file carries no pack (nothing is said), or the window's
// load failed (reported as a run-time error).
bool subLoadImageList(const WindowMaker& makeWindow);
// The same with the pack at `packFile`.
bool subLoadImageListFrom(const QString& packFile, const WindowMaker& makeWindow);

// Copies `length` + 1 bytes from `offset` of the pack file to gstrTempImage and returns that
// path. Throws vb::Err when the bytes do not lie in the pack or cannot be read or written.
QString fncExtractImage(std::int32_t offset, std::int32_t length);

// Picture 0 of the pack, extracted and loaded. Throws vb::Err (9 when the pack lists no
// picture, 481 for data that is no picture).
QImage fncLoadFirstPicture();

// Loads the window (its Form_Load) and shows it in its normal state at the centre of the
// screen. Throws what the load throws; then there is no window.
void subShowMainForm(const WindowMaker& makeWindow);

// The window of the run (null when none), and its removal.
GreetingWindow* fncWindow();
void subUnloadWindow();

// Reports a failure as the run-time error report of the program: number and description.
void subReportRunTimeError(std::int32_t number, const QString& description);

}  // namespace pixmoor::greetings::modMain

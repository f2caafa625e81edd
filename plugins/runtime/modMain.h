#pragma once

#include "generators/ImagePack/ImagePack.h"
#include "platform/embed/ForeignWindow.h"
#include "plugins/runtime/TemplateProfile.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace pixmoor::saver {
class frmMain;
}

// Start-up of a screensaver template: the switches on its command line, the pictures appended
// to its own file, and the show window that shows them full screen or inside a preview window.
namespace pixmoor::saver::modMain {

// -1 while the program runs as a preview inside a host window, 0 otherwise.
extern std::int16_t gblnPreview;
// The preview's host window, its client rectangle and the preview size.
extern embed::WindowId glngParentWindow;
extern QRect gtPreviewRect;
extern std::int32_t glngPreviewWidth;
extern std::int32_t glngPreviewHeight;
// The pictures of the pack, in index order; the program's pack file; the file each picture is
// copied to before it is loaded (in the process's private temporary folder).
extern QList<ImagePack::ImageIndexEntry> gImageIndex;
extern QString gstrPackFile;
extern QString gstrTempImage;

// How a run goes, from its command line, the other instances and the clipboard.
enum class StartAction { End, Run, Preview, Configure };
struct StartDecision {
    StartAction action = StartAction::End;
    bool clearClipboard = false;  // clear the clipboard
    bool putPreviewText = false;  // then put "Preview" on it
};
// `argumentText`: what follows the program on its command line. A second instance goes on only
// while the clipboard holds exactly "Preview". The switch is the first two characters of the
// first blank-separated element, upper-cased; no argument means "/S". A preview clears the
// clipboard and puts "Preview" on it; a template that clears it at start clears it whenever
// the run goes on past the instance rule.
StartDecision fncDecideStart(const QString& argumentText, bool anotherInstance,
                             const QString& clipboardText, bool clearsClipboardAtStart);

// The argument text of a command line given as a list (program first): the arguments joined
// by single blanks.
QString fncArgumentText(const QStringList& arguments);

// The program's entry: decides the run, then runs it until it ends. Needs the application
// object; returns the program's exit code.
int Main(const TemplateProfile& profile);

// Reads the pack of this program (its own file with the extension ".scr"), makes the show window,
// runs its load and, outside a preview, shows it. False when the file carries no pack or no
// picture, or the first picture could not be shown: then there is no window.
bool subLoadImageList(const TemplateProfile& profile, std::int16_t preview);
// The same with the pack at `packFile`.
bool subLoadImageListFrom(const TemplateProfile& profile, const QString& packFile,
                          std::int16_t preview);

// Copies `length` + 1 bytes from `offset` of the pack file to gstrTempImage and returns that
// path. Throws vb::Err when the bytes do not lie in the pack or cannot be read or written.
QString fncExtractImage(std::int32_t offset, std::int32_t length);

// Steps the show window's Tag to the next picture (after the last: 0), extracts and loads it,
// and re-centres it (in a preview: paints it scaled). Returns the path loaded from. An error
// shows its description and the step's number, then ends the run.
QString fncShowNextImage();

// Outside a preview, shows the show window full screen.
void subShowMainForm(std::int16_t preview);

// Paints the current picture into the preview, scaled to the preview size.
void subShowPreviewPicture();

// The show window of the run (null before subLoadImageList made it), and its removal.
frmMain* fncShowWindow();
void subUnloadShowWindow();

// Shows a failure of step `step` as the templates do: the description, CR LF and the number.
void subReportError(const QString& description, int step);

}  // namespace pixmoor::saver::modMain

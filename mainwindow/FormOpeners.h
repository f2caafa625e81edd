#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace pixmoor {

class frmMain;

// The forms of the other subsystems that the main window's outputs and tools open, one slot
// each. The main window binds at start-up every form the program has (installFormOpeners);
// a slot left empty is a tool that is not available yet, which the dispatch tells the user.
// `owner` is the main window for the forms shown over it, else nullptr; `mode` is the public
// member the form reads when it loads (frmASCIIWeb.bSaveMode, frmGreetings.bSaveType,
// frmScreensaver.bSaveType). Each slot shows its form and returns when a modal one closed.
struct FormOpeners {
    using Opener = std::function<void(QWidget* owner)>;
    using ModeOpener = std::function<void(QWidget* owner, std::int32_t mode)>;

    // Outputs of the image basket.
    Opener frmGIFgdi;
    Opener frmAlbum;
    ModeOpener frmASCIIWeb;
    Opener frmAVI;
    Opener frmPrintThumbnails;
    ModeOpener frmGreetings;
    ModeOpener frmScreensaver;
    Opener frmSlideShow;
    Opener frmExportMetadata;
    // Output of the previewed image.
    Opener frmSaveAdvanced;
    // Side tools.
    Opener frmTwain;
    Opener frmCapture;
    Opener frmJPEGFromRAW;
    Opener frmRawConverter;
    Opener frmConvertMultiPageToPDF;
    Opener frmVideoExtractFrames;
    Opener frmExtractFrames;
    // The core's dialogs.
    Opener frmPreferences;
    Opener frmAbout;
};

// The program's one table.
FormOpeners& formOpeners();

// Binds every form the program has; `window` receives the settings of the preferences.
void installFormOpeners(FormOpeners& openers, frmMain& window);

}  // namespace pixmoor

/*
 * Lends the main window's metadata controls to the shared pane record, connects the pane, and
 * points the menu form's EXIF and IPTC clicks at the same commands. The record holds borrowed
 * pointers, so it is reset when the window is destroyed. FrameDummy must exist before the binding
 * runs.
 */
#include "mainwindow/MetadataPaneBinding.h"

#include "batch/tasks/frmFrameDummy.h"
#include "mainwindow/frmJPEGComment.h"
#include "mainwindow/frmMain.h"
#include "metadata/MainWindowMetadata.h"
#include "metadata/modMetadataPane.h"
#include "platform/ui/CommandButton.h"

#include <QPlainTextEdit>

namespace pixmoor::MetadataPaneBinding {

void subBindMetadataPane(frmMain& window) {
    MainWindowMetadata& pane = frmMainMetadata();
    pane.tbsMetadata = window.tbsMetadata;
    pane.lvExif = window.lvExif;
    pane.lvIPTC = window.lvIPTC;
    pane.picEXIFBar = window.picEXIFBar;
    pane.picIPTCBar = window.picIPTCBar;
    // std::copy checks no bounds, so the pane's button array must hold at least as many entries as
    // the window's; the same goes for the IPTC buttons.
    std::copy(window.cmdEXIFBar.begin(), window.cmdEXIFBar.end(), pane.cmdEXIFBar.begin());
    std::copy(window.cmdIPTCBar.begin(), window.cmdIPTCBar.end(), pane.cmdIPTCBar.begin());
    pane.lvInfo = window.lvInfo;
    pane.ibMain = window.ibMain.get();
    pane.PicTiff = window.PicTiff;
    pane.owner = &window;
    // The comment box is a shared instance, so its text is replaced before each showing. The
    // result of exec() is not consulted: whatever text the box holds after closing is returned.
    pane.frmJPEGComment = [](const QString& comment) {
        frmJPEGComment& form = frmJPEGComment::instance();
        form.txtDescription->setPlainText(comment);
        form.exec();
        return form.txtDescription->toPlainText();
    };
    // The pane is handed over only once its controls, owner and comment callback are filled in.
    modMetadataPane::subConnectPane(pane);
    window.FrameDummy->cmdEXIFBar_Click = &modMetadataPane::cmdEXIFBar_Click;
    window.FrameDummy->cmdIPTCBar_Click = &modMetadataPane::cmdIPTCBar_Click;
    // The bound controls go with the window.
    QObject::connect(&window, &QObject::destroyed, [owner = &window] {
        // Only the address is compared, as the frmMain part is already gone when destroyed is
        // emitted. If another window has been bound since, the owners differ and its binding
        // stays.
        if (frmMainMetadata().owner == owner)
            frmMainMetadata() = MainWindowMetadata{};
    });
}

}  // namespace pixmoor::MetadataPaneBinding

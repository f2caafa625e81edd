/*
 * Sets up a modal tool window and turns closing it during a run into a stop request.
 */
#include "tools/ToolDialog.h"

#include "core/errors/modMain.h"

namespace pixmoor {

ToolDialog::ToolDialog(QWidget* owner, const QString& caption) : QDialog(owner) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

void ToolDialog::cmdCancel_Click() {
    modMain::gblnStopProcess = -1;
}

void ToolDialog::cmdExit_Click() {
    // Closing a visible QDialog calls reject(), so Exit during a run only sets the stop flag.
    close();
}

void ToolDialog::reject() {
    if (running_) {
        cmdCancel_Click();
        return;
    }
    QDialog::reject();
}

}  // namespace pixmoor

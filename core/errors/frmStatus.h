#pragma once

#include "platform/ui/ProgressBar.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace pixmoor {

// The status window of long jobs: phase text, progress bar, current item and Cancel, which
// sets modMain::gblnStopProcess. Modeless; the running job shows, updates and unloads it.
//
// Loop protocol of a job:
//     frmStatus& status = frmStatus::instance(mainWindow);
//     status.show();
//     status.pbQueue->setMax(n); status.pbQueue->setValue(0); status.pbQueue->show();
//     modMain::gblnStopProcess = 0;
//     for (int i = 1; i <= n; ++i) {
//         if (modMain::fncStopRequested()) break;
//         status.lblMessage->setText(name);  // optional
//         ...process item i...
//         status.pbQueue->setValue(i);
//     }
//     status.pbQueue->hide();
//     frmStatus::Unload();
class frmStatus : public QDialog {
    Q_OBJECT
public:
    // The window, made (loaded) on first access after the last Unload.
    static frmStatus& instance(QWidget* owner = nullptr);
    // True while a window is loaded.
    static bool isLoaded();
    // Closes and destroys the window; the next instance() is a fresh one.
    static void Unload();

    void Form_Load();
    void cmdCancel_Click();

    QLabel* lblStatus;
    ui::ProgressBar* pbQueue;
    QLabel* lblMessage;
    QPushButton* cmdCancel;

protected:
    // Escape and the window manager's close do not end a job; only Cancel stops it.
    void reject() override {}

private:
    explicit frmStatus(QWidget* owner);
};

}  // namespace pixmoor

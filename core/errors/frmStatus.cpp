/*
 * Keeps at most one status window at a time and turns a click on Cancel into a flag that the
 * running job has to poll. The window is held by a guarded pointer, which becomes null if Qt
 * destroys the window along with its owner, so the next access makes a new one instead of using a
 * dead pointer.
 */
#include "core/errors/frmStatus.h"

#include "core/errors/modMain.h"
#include "platform/vb/DoEvents.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace pixmoor {
namespace {

QPointer<frmStatus>& loaded() {
    static QPointer<frmStatus> window;
    return window;
}

}  // namespace

// The owner matters only when a window is made; while one is loaded the argument is ignored.
frmStatus& frmStatus::instance(QWidget* owner) {
    QPointer<frmStatus>& window = loaded();
    if (!window)
        window = new frmStatus(owner);
    return *window;
}

bool frmStatus::isLoaded() {
    return !loaded().isNull();
}

void frmStatus::Unload() {
    if (frmStatus* window = loaded().data()) {
        // Cleared first, so code that runs during the hide or the delete already finds no window
        // loaded. The delete is immediate: references obtained from instance() are invalid
        // afterwards.
        loaded() = nullptr;
        window->hide();
        delete window;
    }
}

frmStatus::frmStatus(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Processing...");
    setModal(false);
    setFont(QFont("Tahoma", 8));
    setFixedSize(370, 90);

    lblStatus = new QLabel(this);
    pbQueue = new ui::ProgressBar(this);
    pbQueue->hide();
    lblMessage = new QLabel(this);
    lblMessage->setTextFormat(Qt::PlainText);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setDefault(true);
    cmdCancel->setAutoDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStatus::cmdCancel_Click);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(lblStatus, 0, 0, 1, 2);
    layout->addWidget(pbQueue, 1, 0, 1, 2);
    layout->addWidget(lblMessage, 2, 0);
    layout->addWidget(cmdCancel, 2, 1);
    layout->setColumnStretch(0, 1);
    pbQueue->setFixedHeight(16);
    // Lets a long item name be cut off instead of demanding more width than the fixed window has.
    lblMessage->setMinimumWidth(1);

    // Needs the fixed size set above: on a 1920 by 1080 area at the origin, (959, 539) minus (184,
    // 44) puts the corner at (775, 495).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

void frmStatus::Form_Load() {
    lblStatus->setText("Please wait..... your request is being processed");
}

void frmStatus::cmdCancel_Click() {
    vb::DoEvents();
    lblStatus->setText("Please wait...... cancelling operaration");
    // This class does not set the flag back, so a job must clear it before it starts.
    modMain::gblnStopProcess = -1;
}

}  // namespace pixmoor

#include "core/errors/frmStatus.h"

#include "core/errors/modMain.h"
#include "platform/vb/DoEvents.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

QPointer<frmStatus>& loaded() {
    static QPointer<frmStatus> window;
    return window;
}

}  // namespace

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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(pbQueue);
    layout->addWidget(lblMessage);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);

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
    modMain::gblnStopProcess = -1;
}

}  // namespace pixmoor

#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstdint>

class QWidget;

namespace pixmoor::saver {
class frmMain;
}

namespace pixmoor::saver::modDeclare {

// Places `box` inside `form`'s inner area, keeping its size. Left: 0 when the box is at least
// as wide as the area, else centred. Top, mode 0: centred likewise; mode 1: centred with 150
// pixels kept free below the box (0 when box height + 150 fills the area); any other mode: 0.
// Halves round to the even pixel.
void subCenterPicture(QWidget* box, const QWidget* form, std::int16_t mode);

// Makes the current look of the desktop the window's background: grabbed from the screen,
// so it must run before the window covers it.
void subCaptureDesktop(frmMain& window);

// Opens `address` with the desktop's default handler when it is an https address; anything
// else is refused. Never reports an error.
void subOpenWebPage(const QString& address);

// The maker's logo of the settings dialogs, at `size`.
QPixmap fncMakerLogo(const QSize& size);

}  // namespace pixmoor::saver::modDeclare

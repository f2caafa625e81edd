// TarvikPixmoor: the main window is the program's start object.
#include "mainwindow/frmMain.h"

#include "platform/app/AppInfo.h"
#include "platform/app/InstallLayout.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvikPixmoor"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(pixmoor::app::kTitle));
    QApplication::setOrganizationName(QString::fromLatin1(pixmoor::app::kCompany));
    // Ties the windows to the desktop entry (its name and icon in docks and task bars).
    QApplication::setDesktopFileName(QString::fromLatin1(pixmoor::app::kDesktopId));
    pixmoor::frmMain window;
    // A refused second start, or memory that ran out while loading, ends the program here.
    if (!window.Form_Load())
        return 0;
    window.showMaximized();
    return application.exec();
}

#include "mainwindow/ProgramIcon.h"

#include <QString>

// The icon's pictures are compiled into a static library: their registration is pulled in here.
static void initProgramIconResource() {
    Q_INIT_RESOURCE(programicon);
}

namespace pixmoor {

QIcon programIcon() {
    initProgramIconResource();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/programicon/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace pixmoor

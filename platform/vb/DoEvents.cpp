#include "platform/vb/DoEvents.h"

#include <QCoreApplication>

namespace pixmoor::vb {

void DoEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace pixmoor::vb

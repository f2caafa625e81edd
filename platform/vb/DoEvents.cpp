/*
 * Processes pending Qt events in the middle of running code, so slots may run before the call
 * returns.
 */
#include "platform/vb/DoEvents.h"

#include <QCoreApplication>
#include <QThread>

namespace pixmoor::vb {

void DoEvents() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace pixmoor::vb

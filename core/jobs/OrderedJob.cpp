#include "core/jobs/OrderedJob.h"

#include "platform/vb/DoEvents.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace pixmoor::jobs {

void waitLettingEventsRun(std::unique_lock<std::mutex>& lock, std::condition_variable& ready,
                          const std::function<bool()>& done) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        ready.wait(lock, done);
        return;
    }
    // Short waits between turns of the event loop: a result that arrives is taken within
    // milliseconds, and the window stays responsive meanwhile.
    using namespace std::chrono_literals;
    while (!ready.wait_for(lock, 2ms, done)) {
        lock.unlock();
        vb::DoEvents();
        lock.lock();
    }
}

}  // namespace pixmoor::jobs

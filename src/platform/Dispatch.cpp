/*
 * Sends work to the main Qt thread, to the shared pool, or to the current clock after a delay.
 */
#include "platform/Dispatch.h"

#include "platform/Clock.h"
#include "platform/ThreadHop.h"

#include <QCoreApplication>
#include <QThread>

namespace pellwick {

// This is also false when no application object exists yet.
bool isMainThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> work) {
    hopToThread(QCoreApplication::instance(), std::move(work));
}

// Off the main thread, the request itself is first sent to the main thread, because the clock is
// only used there.
void dispatchMainAfter(double delay, std::function<void()> work) {
    if (isMainThread()) {
        Clock::current().scheduleAfter(delay, std::move(work));
        return;
    }
    dispatchMain([delay, work = std::move(work)]() mutable {
        Clock::current().scheduleAfter(delay, std::move(work));
    });
}

void dispatchBackground(std::function<void()> work) {
    hopToPool(std::move(work));
}

} // namespace pellwick

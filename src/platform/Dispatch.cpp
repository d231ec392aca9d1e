#include "platform/Dispatch.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace pellwick {

bool isMainThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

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
    QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace pellwick

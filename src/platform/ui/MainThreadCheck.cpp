/*
 * Compares the calling thread with the application object's thread and stops the program when they
 * differ.
 */
#include "platform/ui/MainThreadCheck.h"

#include "platform/FatalError.h"

#include <QCoreApplication>
#include <QThread>

namespace pellwick {

void requireMainThread(const char* where) {
    // Without an application object, nothing is checked.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        fatalError(QStringLiteral("%1 called off the main thread").arg(QLatin1String(where)));
}

} // namespace pellwick

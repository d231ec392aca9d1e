/*
 * Keeps one lazily started network thread and a context QObject that lives on it, both held in a
 * process-wide State guarded by a mutex. The first post starts them and registers shutDown as a Qt
 * post routine. shutDown marks the state stopped, deletes the context on its own thread, then
 * quits, joins and deletes the thread; after that, post refuses work.
 */
#include "platform/net/NetworkThread.h"

#include "platform/ThreadHop.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <mutex>

namespace pellwick {

namespace {

struct State {
    std::mutex mutex;
    QThread* thread = nullptr;
    QObject* context = nullptr;
    bool stopped = false;
};

State& state() {
    static State* s = new State; // outlives every user
    return *s;
}

void shutDown() {
    State& s = state();
    QThread* thread = nullptr;
    QObject* context = nullptr;
    {
        std::lock_guard lock(s.mutex);
        s.stopped = true;
        thread = s.thread;
        context = s.context;
    }
    if (!thread)
        return;
    // Sessions still alive lose their connections here; their tasks never complete.
    hopToThreadAndWait(context, [context] { delete context; });
    thread->quit();
    thread->wait();
    delete thread;
}

// Must be called with the mutex held.
void startLocked(State& s) {
    // The stopped check keeps a post after shutdown from starting a new thread.
    if (s.thread || s.stopped)
        return;
    s.thread = new QThread;
    s.thread->setObjectName(QStringLiteral("pellwick-network"));
    s.context = new QObject;
    s.context->moveToThread(s.thread);
    s.thread->start();
    qAddPostRoutine(shutDown);
}

} // namespace

bool NetworkThread::post(std::function<void()> work) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    startLocked(s);
    if (s.stopped)
        return false;
    hopToThread(s.context, std::move(work));
    return true;
}

QObject* NetworkThread::context() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.context;
}

} // namespace pellwick

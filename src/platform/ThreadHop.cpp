#include "platform/ThreadHop.h"

#include <QObject>
#include <QThreadPool>

#include <future>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define PELLWICK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PELLWICK_TSAN 1
#endif
#endif

namespace pellwick {

namespace {

#ifdef PELLWICK_TSAN
// The poster holds it while Qt stores the work; the receiver takes it before touching the work.
// The sanitizer sees that order, so everything written before the hand-off is seen after it.
std::mutex& handoffLock() {
    static std::mutex lock;
    return lock;
}
void received() {
    std::lock_guard lock(handoffLock());
}
template <class Post>
void post(Post&& hand) {
    std::lock_guard lock(handoffLock());
    hand();
}
#else
void received() {}
template <class Post>
void post(Post&& hand) {
    hand();
}
#endif

// Our own runnable, so that nothing of the work is touched before `received`.
class HopRunnable final : public QRunnable {
public:
    explicit HopRunnable(std::function<void()> work)
        : work_(std::move(work)) {}
    void run() override {
        received();
        work_();
    }

private:
    std::function<void()> work_;
};

} // namespace

void hopToThread(QObject* context, std::function<void()> work) {
    post([&] {
        QMetaObject::invokeMethod(
            context,
            [work = std::move(work)] {
                received();
                work();
            },
            Qt::QueuedConnection);
    });
}

void hopToThreadAndWait(QObject* context, std::function<void()> work) {
    // A promise rather than a blocking connection: its wait is one the sanitizer can see.
    std::promise<void> done;
    hopToThread(context, [&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

void hopToPool(std::function<void()> work) {
    post([&] { QThreadPool::globalInstance()->start(new HopRunnable(std::move(work))); });
}

} // namespace pellwick

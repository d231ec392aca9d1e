/*
 * Runs queued closures one at a time, in arrival order, on pool threads. async appends under the
 * mutex and schedules a drain only when none is running. drain pops items until the deque is empty
 * and clears draining_ under that same lock, so no item is left behind.
 */
#include "platform/SerialQueue.h"

#include "platform/Dispatch.h"

namespace pellwick {

namespace {
thread_local const SerialQueue* tCurrentQueue = nullptr;
}

std::shared_ptr<SerialQueue> SerialQueue::create(const QString& label) {
    return std::shared_ptr<SerialQueue>(new SerialQueue(label));
}

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(work));
        if (draining_)
            return;
        draining_ = true;
    }
    // The captured shared_ptr keeps the queue alive until its drain finishes.
    dispatchBackground([self = shared_from_this()] { self->drain(); });
}

bool SerialQueue::isCurrent() const {
    return tCurrentQueue == this;
}

void SerialQueue::drain() {
    const SerialQueue* outer = tCurrentQueue;
    tCurrentQueue = this;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) {
                draining_ = false;
                break;
            }
            work = std::move(items_.front());
            items_.pop_front();
        }
        work();
    }
    tCurrentQueue = outer;
}

} // namespace pellwick

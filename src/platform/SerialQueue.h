#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace pellwick {

/// Work items run one at a time, in the order they were added, on threads of the shared pool
/// (never on the main thread). A URL session delivers its completions through one.
class SerialQueue : public std::enable_shared_from_this<SerialQueue> {
public:
    static std::shared_ptr<SerialQueue> create(const QString& label);

    /// Adds `work`; safe from any thread, including from work on this queue.
    void async(std::function<void()> work);
    /// True while the calling thread runs work of this queue.
    bool isCurrent() const;
    QString label() const { return label_; }

private:
    explicit SerialQueue(const QString& label)
        : label_(label) {}
    void drain();

    const QString label_;
    std::mutex mutex_;
    std::deque<std::function<void()>> items_;
    bool draining_ = false;
};

} // namespace pellwick

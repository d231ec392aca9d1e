#pragma once

#include <functional>

class QObject;

namespace pellwick {

// Hand-offs of work between threads through Qt's queues. Qt's own locking is invisible to
// ThreadSanitizer (Qt is not built with it), so under ThreadSanitizer each hand-off also
// passes through one lock that the sanitizer sees; otherwise these are plain Qt calls.

/// Queues `work` on the thread of `context`, to run from its event loop.
void hopToThread(QObject* context, std::function<void()> work);
/// Runs `work` on the thread of `context` and waits for it. Never call it from that thread.
void hopToThreadAndWait(QObject* context, std::function<void()> work);
/// Runs `work` on a thread of the shared pool.
void hopToPool(std::function<void()> work);

} // namespace pellwick

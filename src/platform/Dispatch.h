#pragma once

#include <functional>

namespace pellwick {

/// True on the thread that runs the Qt event loop of the application (the main queue).
bool isMainThread();

/// Queues `work` on the main queue; safe from any thread. It runs after the current event.
void dispatchMain(std::function<void()> work);

/// Runs `work` on the main queue after `delay` seconds of the current clock; safe from any
/// thread (from another thread the delay starts once the main queue has taken the request).
void dispatchMainAfter(double delay, std::function<void()> work);

/// Runs `work` on a background thread of the shared pool.
void dispatchBackground(std::function<void()> work);

} // namespace pellwick

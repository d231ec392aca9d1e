#pragma once

#include <functional>

class QObject;

namespace pellwick {

/// The one thread on which every session's network I/O runs. Started on first use and stopped
/// when the application object goes away; work posted after that is refused.
class NetworkThread {
public:
    /// Runs `work` on the network thread; false when the thread has stopped.
    static bool post(std::function<void()> work);
    /// The parent of every object living on the network thread (valid there only).
    static QObject* context();
};

} // namespace pellwick

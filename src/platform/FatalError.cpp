/*
 * Logs the message with a prefix, then aborts without running destructors or exit handlers.
 */
#include "platform/FatalError.h"

#include "platform/Log.h"

#include <cstdlib>

namespace pellwick {

void fatalError(const QString& message) {
    logLine(QStringLiteral("Fatal error: ") + message);
    std::abort();
}

} // namespace pellwick

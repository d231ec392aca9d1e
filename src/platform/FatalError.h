#pragma once

#include <QString>

namespace pellwick {

/// Stops the program for an error in the program itself (not in its input): logs `message`
/// and aborts.
[[noreturn]] void fatalError(const QString& message);

} // namespace pellwick

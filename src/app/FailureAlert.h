#pragma once

#include "platform/Error.h"

#include <QString>

namespace pellwick {

class ViewController;

/// The popup of a road that ended without its result. A request the network failed says so:
/// "Network error", with the failure's own text ("Could not connect to the server."), for the
/// user can do something about it. Anything else is "Error" with `otherwise`, the text for the
/// answer that came (no maths detected, no solution found).
void showRoadFailure(ViewController* screen, const Error* networkFailure, const QString& otherwise);

/// The popup's title for a network failure.
QString networkFailureTitle();

} // namespace pellwick

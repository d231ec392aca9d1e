#pragma once

#include "platform/Expected.h"

#include <QString>

#include <optional>

namespace pellwick {

/// The LaTeX of a problem in the answer service's input syntax: "+" and "-" spelled out as
/// "Plus" and "Minus", a space before "{" dropped, other spaces as "+", and "solve+" in front.
QString solveInput(const QString& latex);

/// The complete GET URL that asks the service under `baseUrl` to solve `latex`, as JSON with
/// the step-by-step state of the result pod. Nothing when `baseUrl` is not an absolute URL.
std::optional<QString> buildSolveQueryURL(const QString& latex, const QString& baseUrl,
                                          const QString& appID);
/// The same for the configured service; an error names a missing or malformed setting.
Expected<QString> buildSolveQueryURL(const QString& latex);

} // namespace pellwick

#pragma once

#include <QString>
#include <QUrl>

namespace pellwick {

/// The LaTeX of a problem in the answer service's input syntax: "+" and "-" spelled out as
/// "Plus" and "Minus", a space before "{" dropped, other spaces as "+", and "solve+" in front.
QString solveInput(const QString& latex);

/// The complete GET URL that asks the service under `base` to solve `latex`, as JSON with the
/// step-by-step state of the result pod.
QString buildSolveQueryURL(const QString& latex, const QUrl& base, const QString& appID);

} // namespace pellwick

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pellwick {

/// Groups a solution's step text into steps for display. Each group is a title ("Step 1",
/// "Step 2", ... localised) followed by its lines, unchanged. A line ending in ":" opens a new
/// step unless it is the first line of the current one.
QList<QStringList> splitStepByStep(const QString& text);

} // namespace pellwick

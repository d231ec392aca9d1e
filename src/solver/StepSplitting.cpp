/*
 * Splits step text on line breaks into numbered groups. For "Solve:\na\nb:\nc" it gives ["Step 1",
 * "Solve:", "a"] and ["Step 2", "b:", "c"]. Empty text gives one group: the title and an empty
 * line.
 */
#include "solver/StepSplitting.h"

#include "platform/Localization.h"

#include <utility>

namespace pellwick {

QList<QStringList> splitStepByStep(const QString& text) {
    const QString step = localized(QStringLiteral("Step")) + QLatin1Char(' ');
    QList<QStringList> groups;
    QStringList current{step + QLatin1Char('1')};
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char(':')) && current.size() >= 2) {
            groups.append(std::move(current));
            current = QStringList{step + QString::number(groups.size() + 1)};
        }
        current.append(line);
    }
    groups.append(std::move(current));
    return groups;
}

} // namespace pellwick

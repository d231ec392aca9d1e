#pragma once

// The program's screens for the benchmarks that show them: its resources, private preferences,
// solutions of a chosen length and a history.
#include "app/MathSolutionVC.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/Storyboard.h"
#include "solver/SavedSolutions.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace pellwick::bench {

/// The main storyboard, with the program's resources and private preferences, once a process.
inline std::shared_ptr<const Storyboard> storyboard() {
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        Bundle::setMainPath(QCoreApplication::applicationDirPath() + "/..");
        return true;
    }();
    (void)ready;
    auto board = Storyboard::named("Main");
    return board ? *board : nullptr;
}

/// A solution of `count` steps, three lines each.
inline QString steps(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("Apply rule %1:").arg(i + 1) << QString("x^2 - %1 = 0").arg(i)
              << QString("x = \\pm\\sqrt{%1}").arg(i);
    return lines.join("\n");
}

/// The solution screen of a quadratic, with `stepCount` steps.
inline MathSolutionVC* solutionScreen(const Storyboard& board, int stepCount) {
    auto* screen = board.instantiateViewController<MathSolutionVC>("MathSolutionVC");
    screen->solutionModel = SolutionModel{"x^2-4=0", "x=\\pm 2", steps(stepCount)};
    return screen;
}

/// A history of twenty problems, more than a screen holds.
inline void storeHistory() {
    QList<SolutionModel> list;
    for (int i = 0; i < 20; ++i)
        list << SolutionModel{QString("\\frac{x^{%1}}{%1}+\\sqrt{%1}=0").arg(i + 2), "x", "a:"};
    Preferences::standard().setDataArray(historyKey, archiveSolutions(list));
}

} // namespace pellwick::bench

/*
 * Shows a recognised problem typeset and lets the user go back or solve it. Solving hands the
 * LaTeX to MathSolutionVC::solveAndPush, which handles the wait, the failure popup and the push.
 * Each time this screen loads it also presents the rating prompt, until the user has agreed to
 * review.
 */
#include "app/MathEquationVC.h"

#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/ScreenHelpers.h"
#include "platform/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathEquationVC);

MathEquationVC::MathEquationVC() = default;
MathEquationVC::~MathEquationVC() = default;

void MathEquationVC::viewDidLoad() {
    ViewController::viewDidLoad();
    logLine(QStringLiteral("image equation"));
    if (equationMathLbl) {
        equationMathLbl->setTextAlignment(MathTextAlignment::Center);
        equationMathLbl->setTextColor(Qt::white);
        equationMathLbl->setLatex(inputLatex.value_or(QString()));
    }
    // Checked on each load, so the prompt returns every time this screen opens until "Yes, sure"
    // sets the preference.
    if (!Preferences::standard().boolean(userRatedKey))
        showRatingPrompt(this);
}

void MathEquationVC::onBtnBack(QObject*) {
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

void MathEquationVC::onBtnSolution(QObject*) {
    MathSolutionVC::solveAndPush(*this, inputLatex.value_or(QString()));
}

} // namespace pellwick

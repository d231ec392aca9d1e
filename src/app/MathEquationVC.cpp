#include "app/MathEquationVC.h"

#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/ScreenHelpers.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "solver/SolveRequest.h"
#include "solver/StringsUtil.h"

#include <QPointer>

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
    if (!Preferences::standard().boolean(userRatedKey))
        showRatingPrompt(this);
}

void MathEquationVC::onBtnBack(QObject*) {
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

void MathEquationVC::onBtnSolution(QObject*) {
    showLoading();
    QPointer<MathEquationVC> self(this);
    requestSolution(inputLatex.value_or(QString()), [self](std::optional<SolutionModel> model) {
        if (self)
            self->handleSolveResult(std::move(model));
        else
            hideLoading();
    });
}

void MathEquationVC::handleSolveResult(std::optional<SolutionModel> model) {
    hideLoading();
    if (!model) {
        showError(this, localized(QStringLiteral("Error")), StringsUtil::noSolutionFound());
        return;
    }
    MathSolutionVC::push(*this, *model);
}

} // namespace pellwick

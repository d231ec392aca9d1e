/*
 * Declares the screen between recognition and solving: a label wired from the storyboard and the
 * problem's LaTeX, which the caller sets before the view loads.
 */
#pragma once

#include "platform/ui/ViewController.h"
#include "typeset/MathLabel.h"

#include <optional>

namespace pellwick {

/// The recognised problem, typeset, before it is solved.
class MathEquationVC : public ViewController {
    Q_OBJECT
    Q_PROPERTY(pellwick::MathLabel* equationMathLbl MEMBER equationMathLbl)

public:
    MathEquationVC();
    ~MathEquationVC() override;

    MathLabel* equationMathLbl = nullptr;
    // When unset, it is shown and solved as an empty string.
    std::optional<QString> inputLatex;

    Q_INVOKABLE void onBtnBack(QObject* sender);
    Q_INVOKABLE void onBtnSolution(QObject* sender);

protected:
    void viewDidLoad() override;
};

} // namespace pellwick

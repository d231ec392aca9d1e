#include "solver/SolutionModel.h"

#include "solver/AnswerModel.h"
#include "solver/SolutionText.h"
#include "solver/StringsUtil.h"

namespace pellwick {

void SolutionModel::fill(const QString& latex, const AnswerModel& model) {
    input = latex;
    const AnswerSubPod* result = extractResultText(model);
    output = result ? plaintextToLatex(result->plaintext) : StringsUtil::noSolutionFound();
    stepbystep = extractStepText(model).value_or(StringsUtil::noStepsDetected());
}

} // namespace pellwick

#include "solver/StringsUtil.h"

#include "platform/Localization.h"

namespace pellwick {

// Function-local statics: made once, also when first read from two threads at once.
const QString& StringsUtil::noMathDetected() {
    static const QString text = localizedText("We could not detect any math problem.");
    return text;
}

const QString& StringsUtil::noStepsDetected() {
    static const QString text = localizedText("We could not detect any steps");
    return text;
}

const QString& StringsUtil::noSolutionFound() {
    static const QString text = localizedText("No solution found");
    return text;
}

QString StringsUtil::localizedText(const char* english) {
    return localized(QString::fromUtf8(english));
}

} // namespace pellwick

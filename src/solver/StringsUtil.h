#pragma once

#include <QString>

namespace pellwick {

/// The user-facing texts that go into solutions and error popups. Each is looked up in the
/// language active when it is first read and then kept for the life of the process, so a stored
/// solution holds the text it was made with.
class StringsUtil {
public:
    StringsUtil() = delete;

    static const QString& noMathDetected();
    static const QString& noStepsDetected();
    static const QString& noSolutionFound();

    /// The localised text for an English text that is its own key; the key when no entry exists.
    static QString localizedText(const char* english);
};

} // namespace pellwick

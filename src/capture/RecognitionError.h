#pragma once

#include <QString>

namespace pellwick {

/// An OCR answer that arrived but cannot be used.
class RecognitionError {
public:
    enum class Case { notMath, failedParseJSON, invalidCredentials };

    /// The service's own error text: the picture holds nothing it can read as mathematics.
    static RecognitionError notMath(QString description) {
        return RecognitionError(Case::notMath, std::move(description));
    }
    /// The answer body is not a JSON object or array.
    static RecognitionError failedParseJSON() { return RecognitionError(Case::failedParseJSON); }
    /// The service refused the application identifier or key.
    static RecognitionError invalidCredentials() {
        return RecognitionError(Case::invalidCredentials);
    }

    Case errorCase() const { return case_; }
    /// The service's text of a `notMath` error; empty for the other cases.
    const QString& description() const { return description_; }

    friend bool operator==(const RecognitionError&, const RecognitionError&) = default;

private:
    explicit RecognitionError(Case c, QString description = {})
        : case_(c)
        , description_(std::move(description)) {}

    Case case_;
    QString description_;
};

} // namespace pellwick

#pragma once

#include "capture/NetworkError.h"
#include "capture/RecognitionError.h"
#include "platform/Error.h"

#include <QString>

#include <optional>
#include <variant>

namespace pellwick {

/// The application's own error domain, for the failures it makes itself (code -1).
inline constexpr char kPellwickErrorDomain[] = "PellwickErrorDomain";

/// An error in the application's own domain with code -1 and `description` as its text.
Error pellwickError(const QString& description);

/// Whatever an OCR request, or the capture around it, reports as its failure: a transport
/// failure, an answer that cannot be used, or an error of the platform's own type.
class OcrError {
public:
    OcrError(NetworkError error)
        : value_(error) {}
    /// A transport failure with the platform's error it came from, whose text tells the user what
    /// went wrong.
    OcrError(NetworkError error, Error transportError)
        : value_(error)
        , transportError_(std::move(transportError)) {}
    OcrError(RecognitionError error)
        : value_(std::move(error)) {}
    OcrError(Error error)
        : value_(std::move(error)) {}

    /// The failure as the given type, or null when it is of another type.
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    /// The error's text as diagnostics show it.
    QString localizedDescription() const;

    /// The platform's error behind a transport failure that did not come from a cancel: the
    /// network failed the request. Null for any other error.
    const Error* networkFailure() const;

    /// Errors are the same failure when their values match, wherever they came from.
    friend bool operator==(const OcrError& a, const OcrError& b) { return a.value_ == b.value_; }

private:
    std::variant<NetworkError, RecognitionError, Error> value_;
    std::optional<Error> transportError_;
};

} // namespace pellwick

#pragma once

#include "capture/NetworkError.h"
#include "capture/RecognitionError.h"
#include "platform/Error.h"

#include <QString>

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

    friend bool operator==(const OcrError&, const OcrError&) = default;

private:
    std::variant<NetworkError, RecognitionError, Error> value_;
};

} // namespace pellwick

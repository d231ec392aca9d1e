/*
 * Gives `OcrError` its diagnostic text and picks out transport failures that came from the
 * network.
 */
#include "capture/OcrError.h"

namespace pellwick {

namespace {

// The generic text that errors without a description of their own show.
QString genericDescription(const char* type, int code) {
    return QStringLiteral("The operation couldn’t be completed. (%1 error %2.)")
        .arg(QLatin1String(type))
        .arg(code);
}

} // namespace

Error pellwickError(const QString& description) {
    return Error{kPellwickErrorDomain, -1, description, {}};
}

QString OcrError::localizedDescription() const {
    // Only the platform's `Error` carries its own text. The other two kinds show the generic line
    // with their case's number; for example `connectionLost` gives "(Pellwick.NetworkError error
    // 4.)".
    if (const auto* network = as<NetworkError>())
        return genericDescription("Pellwick.NetworkError", int(*network));
    if (const auto* recognition = as<RecognitionError>())
        return genericDescription("Pellwick.RecognitionError", int(recognition->errorCase()));
    return std::get<Error>(value_).localizedDescription;
}

const Error* OcrError::networkFailure() const {
    // Needs both a stored platform error and the platform judging it a network failure. An
    // `OcrError` built from a bare `NetworkError` always gives null.
    return transportError_ && UrlError::isNetworkFailure(*transportError_) ? &*transportError_
                                                                           : nullptr;
}

} // namespace pellwick

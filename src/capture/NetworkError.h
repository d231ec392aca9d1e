#pragma once

#include "platform/Error.h"

namespace pellwick {

/// A transport failure of an OCR request, as the capture code tells them apart.
enum class NetworkError {
    unknown,
    notConnectedToInternet,
    internationalRoamingOff,
    notReachedServer,
    connectionLost,
    incorrectDataReturned,
    requestCanceled,
};

/// The case of a data task's transport error; errors outside the URL-loading domain, and codes
/// the table does not list, are `unknown`.
NetworkError networkErrorFrom(const Error& error);

} // namespace pellwick

/*
 * Maps a platform error from a failed data task onto the `NetworkError` case the capture code acts
 * on, using one fixed table of URL-loading codes.
 */
#include "capture/NetworkError.h"

#include <QHash>

namespace pellwick {

NetworkError networkErrorFrom(const Error& error) {
    using namespace UrlError;
    // Built once on first call. Several codes share a case, so the table is many to one: for
    // example `DnsLookupFailed`, `CannotFindHost` and `TimedOut` all give `notReachedServer`.
    static const QHash<int, NetworkError> cases{
        {NotConnectedToInternet, NetworkError::notConnectedToInternet},
        {InternationalRoamingOff, NetworkError::internationalRoamingOff},
        {DnsLookupFailed, NetworkError::notReachedServer},
        {CannotConnectToHost, NetworkError::notReachedServer},
        {CannotFindHost, NetworkError::notReachedServer},
        {TimedOut, NetworkError::notReachedServer},
        {NetworkConnectionLost, NetworkError::connectionLost},
        {DataLengthExceedsMaximum, NetworkError::incorrectDataReturned},
        {FileIsDirectory, NetworkError::incorrectDataReturned},
        {FileDoesNotExist, NetworkError::incorrectDataReturned},
        {CannotParseResponse, NetworkError::incorrectDataReturned},
        {CannotDecodeContentData, NetworkError::incorrectDataReturned},
        {CannotDecodeRawData, NetworkError::incorrectDataReturned},
        {ZeroByteResource, NetworkError::incorrectDataReturned},
        {BadServerResponse, NetworkError::incorrectDataReturned},
        {RedirectToNonExistentLocation, NetworkError::incorrectDataReturned},
        {ResourceUnavailable, NetworkError::incorrectDataReturned},
        {UnsupportedUrl, NetworkError::incorrectDataReturned},
        {BadUrl, NetworkError::incorrectDataReturned},
        {Cancelled, NetworkError::requestCanceled},
    };
    // The domain is checked first because a code only has meaning within its domain. The same
    // number from another domain must not be read as a URL-loading code.
    if (error.domain != QLatin1String(kDomain))
        return NetworkError::unknown;
    // Codes missing from the table fall back to `unknown`, just as errors from any other domain do
    // above.
    return cases.value(error.code, NetworkError::unknown);
}

} // namespace pellwick

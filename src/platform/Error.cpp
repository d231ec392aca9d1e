/*
 * Maps URL error codes to English texts through a fixed table that is searched in order. It builds
 * URL-domain Error values from those texts, classifies errors as network failures, and formats any
 * error for the console.
 */
#include "platform/Error.h"

#include "platform/Localization.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pellwick {

namespace {

// Each entry pairs a code with its English text. That text is what description returns and what
// Error::url passes to localized. The search is linear, so the order of entries does not matter;
// if a code were listed twice, its first text would win.
constexpr std::pair<int, const char*> kUrlErrorTexts[] = {
    {UrlError::Unknown, "An unknown network error occurred."},
    {UrlError::Cancelled, "The request was cancelled."},
    {UrlError::BadUrl, "The address is not a valid URL."},
    {UrlError::TimedOut, "The request timed out."},
    {UrlError::UnsupportedUrl, "The address uses an unsupported scheme."},
    {UrlError::CannotFindHost, "A server with the specified hostname could not be found."},
    {UrlError::CannotConnectToHost, "Could not connect to the server."},
    {UrlError::NetworkConnectionLost, "The network connection was lost."},
    {UrlError::DnsLookupFailed, "The server's name could not be resolved."},
    {UrlError::HttpTooManyRedirects, "There were too many redirects."},
    {UrlError::ResourceUnavailable, "The requested resource is unavailable."},
    {UrlError::NotConnectedToInternet, "The Internet connection appears to be offline."},
    {UrlError::RedirectToNonExistentLocation, "The server redirected to an invalid location."},
    {UrlError::BadServerResponse, "The server returned a bad response."},
    {UrlError::UserCancelledAuthentication, "Authentication was cancelled."},
    {UrlError::UserAuthenticationRequired, "Authentication is required."},
    {UrlError::ZeroByteResource, "The resource is empty."},
    {UrlError::CannotDecodeRawData, "The data could not be decoded."},
    {UrlError::CannotDecodeContentData, "The content could not be decoded."},
    {UrlError::CannotParseResponse, "The response could not be parsed."},
    {UrlError::InternationalRoamingOff, "International roaming is off."},
    {UrlError::FileDoesNotExist, "The file does not exist."},
    {UrlError::FileIsDirectory, "The file is a directory."},
    {UrlError::NoPermissionsToReadFile, "There is no permission to read the file."},
    {UrlError::DataLengthExceedsMaximum, "The resource exceeds the maximum size."},
    {UrlError::SecureConnectionFailed, "A secure connection to the server could not be made."},
    {UrlError::ServerCertificateHasBadDate, "The server's certificate has expired."},
    {UrlError::ServerCertificateUntrusted, "The server's certificate is not trusted."},
    {UrlError::ServerCertificateHasUnknownRoot, "The server's certificate has an unknown root."},
    {UrlError::ServerCertificateNotYetValid, "The server's certificate is not yet valid."},
    {UrlError::ClientCertificateRejected, "The server rejected the client certificate."},
    {UrlError::ClientCertificateRequired, "The server requires a client certificate."},
};

} // namespace

QString UrlError::description(int code) {
    const auto* it = std::find_if(std::begin(kUrlErrorTexts), std::end(kUrlErrorTexts),
                                  [code](const auto& entry) { return entry.first == code; });
    // A code missing from the table gets an empty string; Error::url replaces that with the
    // Unknown text.
    return it == std::end(kUrlErrorTexts) ? QString() : QString::fromUtf8(it->second);
}

bool UrlError::isNetworkFailure(const Error& error) {
    // The domain must equal kDomain exactly. A cancelled request of that domain does not count as
    // a network failure, but every other code does, including ones not in the table.
    return error.domain == QLatin1String(kDomain) && error.code != Cancelled;
}

// For example, Error::url(UrlError::TimedOut) prints as Error Domain=URLErrorDomain Code=-1001
// followed by its localised text in quotes.
QString Error::debugDescription() const {
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(domain)
        .arg(code)
        .arg(localizedDescription);
}

Error Error::url(int code, const QString& failingUrl) {
    QString text = UrlError::description(code);
    // An unlisted code keeps its own value but borrows the Unknown text. For example, url(-5) has
    // code -5 and the generic text.
    if (text.isEmpty())
        text = UrlError::description(UrlError::Unknown);
    // userInfo starts empty, and an empty failingUrl adds no "failingURL" key.
    Error error{QString::fromLatin1(UrlError::kDomain), code, localized(text), {}};
    if (!failingUrl.isEmpty())
        error.userInfo.insert(QStringLiteral("failingURL"), failingUrl);
    return error;
}

} // namespace pellwick

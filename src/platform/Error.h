#pragma once

#include <QString>
#include <QVariantMap>

namespace pellwick {

/// A failure as a value: the area it comes from, a code within that area and a text for people.
struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;
    /// Extra facts for diagnostics (for URL errors, "failingURL"). Never shown to users and never
    /// part of `debugDescription`, because addresses may carry credentials.
    QVariantMap userInfo;

    /// `Error Domain=<domain> Code=<code> "<description>"`, for console diagnostics.
    QString debugDescription() const;

    /// Errors are the same failure when domain and code match.
    friend bool operator==(const Error& a, const Error& b) {
        return a.domain == b.domain && a.code == b.code;
    }

    /// An error of the URL-loading domain with the standard localised text of `code`.
    static Error url(int code, const QString& failingUrl = {});
};

/// The URL-loading error domain and its codes.
namespace UrlError {
inline constexpr char kDomain[] = "URLErrorDomain";

enum Code : int {
    Unknown = -1,
    Cancelled = -999,
    BadUrl = -1000,
    TimedOut = -1001,
    UnsupportedUrl = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    DnsLookupFailed = -1006,
    HttpTooManyRedirects = -1007,
    ResourceUnavailable = -1008,
    NotConnectedToInternet = -1009,
    RedirectToNonExistentLocation = -1010,
    BadServerResponse = -1011,
    UserCancelledAuthentication = -1012,
    UserAuthenticationRequired = -1013,
    ZeroByteResource = -1014,
    CannotDecodeRawData = -1015,
    CannotDecodeContentData = -1016,
    CannotParseResponse = -1017,
    InternationalRoamingOff = -1018,
    FileDoesNotExist = -1100,
    FileIsDirectory = -1101,
    NoPermissionsToReadFile = -1102,
    DataLengthExceedsMaximum = -1103,
    SecureConnectionFailed = -1200,
    ServerCertificateHasBadDate = -1201,
    ServerCertificateUntrusted = -1202,
    ServerCertificateHasUnknownRoot = -1203,
    ServerCertificateNotYetValid = -1204,
    ClientCertificateRejected = -1205,
    ClientCertificateRequired = -1206,
};

/// The English text of a code (also its localisation key); empty for a code not listed above.
QString description(int code);

/// Whether the error is the network's failure of a request: of this domain, and not a cancel.
bool isNetworkFailure(const Error& error);
} // namespace UrlError

} // namespace pellwick

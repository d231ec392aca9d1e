/*
 * Thin wrappers that hand URLs to QDesktopServices. Mail is built as a mailto URL and opened the
 * same way, and photo access always answers Authorized.
 */
#include "platform/ui/HandOff.h"

#include "platform/Dispatch.h"

#include <QDesktopServices>

namespace pellwick::handoff {

bool openUrl(const QUrl& url) {
    // A URL without a scheme is refused before the desktop sees it.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool openInAppBrowser(const QUrl& url) {
    return openUrl(url);
}

bool canSendMail() {
    return true;
}

QUrl mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body) {
    QStringList fields;
    // Each value is percent-encoded here, and StrictMode keeps the query exactly as built: a
    // subject of "a b" gives subject=a%20b.
    if (!subject.isEmpty())
        fields << QStringLiteral("subject=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty())
        fields << QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The recipients are comma-joined into the path. An empty list gives a mailto URL with no
    // address.
    url.setPath(recipients.join(QLatin1Char(',')));
    if (!fields.isEmpty())
        url.setQuery(fields.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

bool composeMail(const QStringList& recipients, const QString& subject, const QString& body) {
    return openUrl(mailtoUrl(recipients, subject, body));
}

PhotoAuthorization photoLibraryAuthorizationStatus() {
    return PhotoAuthorization::Authorized;
}

void requestPhotoLibraryAuthorization(std::function<void(PhotoAuthorization)> handler) {
    // The answer is queued through dispatchMain rather than given in the call, so the handler runs
    // later on the main queue. A null handler is skipped.
    dispatchMain([handler] {
        if (handler)
            handler(PhotoAuthorization::Authorized);
    });
}

} // namespace pellwick::handoff

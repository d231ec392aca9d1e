#include "platform/ui/HandOff.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace pellwick::handoff {

bool openUrl(const QUrl& url) {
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
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(recipients.join(QLatin1Char(',')));
    QUrlQuery query;
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"),
                           QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!body.isEmpty())
        query.addQueryItem(QStringLiteral("body"),
                           QString::fromLatin1(QUrl::toPercentEncoding(body)));
    if (!query.isEmpty())
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool composeMail(const QStringList& recipients, const QString& subject, const QString& body) {
    return openUrl(mailtoUrl(recipients, subject, body));
}

bool requestStoreReview() {
    const auto address = Settings::current().value(Setting::ReviewUrl);
    if (!address) {
        logLine(address.error().localizedDescription);
        return false;
    }
    return openUrl(QUrl(*address));
}

PhotoAuthorization photoLibraryAuthorizationStatus() {
    return PhotoAuthorization::Authorized;
}

void requestPhotoLibraryAuthorization(std::function<void(PhotoAuthorization)> handler) {
    dispatchMain([handler] {
        if (handler)
            handler(PhotoAuthorization::Authorized);
    });
}

} // namespace pellwick::handoff

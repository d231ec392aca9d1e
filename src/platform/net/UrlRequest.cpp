/*
 * Edits header fields on a UrlRequest and describes it for logs without exposing its query,
 * fragment or user info.
 */
#include "platform/net/UrlRequest.h"

#include <algorithm>

namespace pellwick {

void UrlRequest::setValue(const QByteArray& value, const QByteArray& field) {
    auto& fields = allHttpHeaderFields;
    // Every field of that name is removed, whatever its case, and the new one is appended, so the
    // field moves to the end.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [&](const auto& entry) {
                                    return entry.first.compare(field, Qt::CaseInsensitive) == 0;
                                }),
                 fields.end());
    fields.emplace_back(field, value);
}

QString UrlRequest::debugDescription() const {
    const QString address =
        url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString(QUrl::FullyEncoded);
    return QStringLiteral("<UrlRequest> { URL: %1, method: %2 }")
        .arg(address, QString::fromLatin1(httpMethod));
}

} // namespace pellwick

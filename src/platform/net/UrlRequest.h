#pragma once

#include "platform/net/HttpHeaderFields.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace pellwick {

/// What a data task sends: a value type, copied into the task when the task is made.
struct UrlRequest {
    enum class CachePolicy {
        UseProtocolCachePolicy,
        /// Always ask the server; nothing stored locally is used.
        ReloadIgnoringLocalCacheData,
    };
    static constexpr double kDefaultTimeout = 60.0;

    QUrl url;
    QByteArray httpMethod = "GET";
    /// Replaced whole by assignment; names are sent as written.
    HttpHeaderFields allHttpHeaderFields;
    QByteArray httpBody;
    /// Seconds without any data moving before the task fails with "timed out"; 0 = no limit.
    double timeoutInterval = kDefaultTimeout;
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
    bool httpShouldHandleCookies = true;

    UrlRequest() = default;
    explicit UrlRequest(QUrl url, double timeout = kDefaultTimeout)
        : url(std::move(url))
        , timeoutInterval(timeout) {}

    /// Sets one field, replacing an earlier field of that name (any case).
    void setValue(const QByteArray& value, const QByteArray& field);
    std::optional<QByteArray> value(const QByteArray& field) const {
        return headerValue(allHttpHeaderFields, field);
    }

    /// Method and address without query or fragment, which may carry credentials; never the
    /// header fields or the body.
    QString debugDescription() const;
};

} // namespace pellwick

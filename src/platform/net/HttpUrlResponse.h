#pragma once

#include "platform/net/HttpHeaderFields.h"

#include <QUrl>

namespace pellwick {

/// The status line and header fields of an HTTP answer.
struct HttpUrlResponse {
    QUrl url;
    int statusCode = 0;
    HttpHeaderFields allHeaderFields;
    /// The declared Content-Length, or -1.
    qint64 expectedContentLength = -1;

    std::optional<QByteArray> value(const QByteArray& field) const {
        return headerValue(allHeaderFields, field);
    }
};

} // namespace pellwick

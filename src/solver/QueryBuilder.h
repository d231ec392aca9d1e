#pragma once

#include "platform/Expected.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace pellwick {

/// One query of the answer service: the record that becomes the GET URL of a request.
struct QueryBuilder {
    QueryBuilder(QString input, QString appID);

    QString _appID;
    QString _query;
    bool _async = false;
    QStringList _formats;
    QStringList _assumptions;
    QStringList _includePodIDs;
    QStringList _excludePodIDs;
    QStringList _scanners;

    // Each changes one field in place and hands back the record, for chaining.
    QueryBuilder& setAsync(bool async);
    QueryBuilder& addFormat(const QString& format);
    QueryBuilder& addAssumption(const QString& assumption);
    QueryBuilder& addIncludePodID(const QString& podID);
    QueryBuilder& addExcludePodID(const QString& podID);
    QueryBuilder& addScanner(const QString& scanner);

    /// The query URL under `baseUrl` (the service's absolute base URL, e.g. https://host/v2):
    /// path "<base path>/query", the base's own query items first, then appid, input, async,
    /// the formats, assumptions, scanners and pod ids. Nothing when `baseUrl` is not absolute.
    std::optional<QUrl> url(const QString& baseUrl) const;
    /// The same under the configured answer-service base URL; an error names a missing or
    /// malformed setting.
    Expected<QUrl> url() const;
};

} // namespace pellwick

/*
 * Collects a query's parameters and turns them into the service's GET URL. The setters only append
 * or assign; all encoding and ordering happens in url.
 */
#include "solver/QueryBuilder.h"

#include "platform/Settings.h"
#include "platform/net/UrlComponents.h"

#include <utility>

namespace pellwick {

QueryBuilder::QueryBuilder(QString input, QString appID)
    : _appID(std::move(appID))
    , _query(std::move(input)) {}

QueryBuilder& QueryBuilder::setAsync(bool async) {
    _async = async;
    return *this;
}

// Values are appended without checking for repeats, and each becomes its own query item, so adding
// "image" twice sends format=image twice.
QueryBuilder& QueryBuilder::addFormat(const QString& format) {
    _formats.append(format);
    return *this;
}

QueryBuilder& QueryBuilder::addAssumption(const QString& assumption) {
    _assumptions.append(assumption);
    return *this;
}

QueryBuilder& QueryBuilder::addIncludePodID(const QString& podID) {
    _includePodIDs.append(podID);
    return *this;
}

QueryBuilder& QueryBuilder::addExcludePodID(const QString& podID) {
    _excludePodIDs.append(podID);
    return *this;
}

QueryBuilder& QueryBuilder::addScanner(const QString& scanner) {
    _scanners.append(scanner);
    return *this;
}

std::optional<QUrl> QueryBuilder::url(const QString& baseUrl) const {
    std::optional<UrlComponents> components = UrlComponents::parse(baseUrl);
    if (!components)
        return std::nullopt;
    // The path is appended, not replaced: a base path "/v2" becomes "/v2/query". Any fragment on
    // the base is dropped.
    components->path += QStringLiteral("/query");
    components->fragment.reset();
    components->appendQueryItem(QStringLiteral("appid"), _appID);
    components->appendQueryItem(QStringLiteral("input"), _query);
    components->appendQueryItem(QStringLiteral("async"),
                                _async ? QStringLiteral("true") : QStringLiteral("false"));
    // Scanners go before the pod ids although they are the last field.
    const std::pair<QString, const QStringList*> lists[] = {
        {QStringLiteral("format"), &_formats},
        {QStringLiteral("assumption"), &_assumptions},
        {QStringLiteral("scanner"), &_scanners},
        {QStringLiteral("includepodid"), &_includePodIDs},
        {QStringLiteral("excludepodid"), &_excludePodIDs},
    };
    // Lists go in table order, and each keeps the order its values were added in. An empty list
    // adds nothing.
    for (const auto& [name, values] : lists)
        for (const QString& value : *values)
            components->appendQueryItem(name, value);
    return components->url();
}

Expected<QUrl> QueryBuilder::url() const {
    const Expected<QString> base = Settings::current().value(Setting::AnswerBaseUrl);
    // A failed lookup of the setting passes through unchanged; only a value that fails to parse
    // becomes a BadUrl error carrying that value.
    if (!base)
        return Unexpected{base.error()};
    if (std::optional<QUrl> composed = url(*base))
        return *composed;
    return Unexpected{Error::url(UrlError::BadUrl, *base)};
}

} // namespace pellwick

#include "solver/QueryBuilder.h"

#include <utility>

namespace pellwick {

namespace {

// The characters a query name or value keeps as they are; everything else, "&", "=" and the
// space among it, is percent-encoded from its UTF-8 bytes. "+" is kept, so the service reads it
// as a space.
bool keptInQuery(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    static constexpr std::string_view kept = "-._~!$'()*+,;:@/?";
    return kept.find(static_cast<char>(c)) != std::string_view::npos;
}

QByteArray encodeQueryPart(const QString& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptInQuery(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

} // namespace

QueryBuilder::QueryBuilder(QString input, QString appID)
    : _appID(std::move(appID))
    , _query(std::move(input)) {}

QueryBuilder& QueryBuilder::setAsync(bool async) {
    _async = async;
    return *this;
}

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

QUrl QueryBuilder::url(const QUrl& base) const {
    if (!base.isValid() || base.isRelative())
        return {};

    QByteArray query = base.query(QUrl::FullyEncoded).toUtf8();
    auto add = [&query](const char* name, const QString& value) {
        if (!query.isEmpty())
            query += '&';
        query += name;
        query += '=';
        query += encodeQueryPart(value);
    };
    add("appid", _appID);
    add("input", _query);
    add("async", _async ? QStringLiteral("true") : QStringLiteral("false"));
    // Scanners go before the pod ids although they are the last field.
    const std::pair<const char*, const QStringList*> lists[] = {
        {"format", &_formats},
        {"assumption", &_assumptions},
        {"scanner", &_scanners},
        {"includepodid", &_includePodIDs},
        {"excludepodid", &_excludePodIDs},
    };
    for (const auto& [name, values] : lists)
        for (const QString& value : *values)
            add(name, value);

    QUrl url = base;
    url.setFragment({});
    url.setPath(base.path(QUrl::FullyEncoded) + QStringLiteral("/query"), QUrl::StrictMode);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

} // namespace pellwick

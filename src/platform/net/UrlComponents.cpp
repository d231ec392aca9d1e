/*
 * Splits absolute URLs into editable parts and composes them back into a string with per-part
 * percent-encoding. parse decodes the path, the fragment and each query name and value, and string
 * re-encodes each part with its own byte set, so the parts can be edited as plain text in between.
 * Query pairs are split on raw "&" and "=" before decoding, and both are encoded on output, so an
 * encoded "%26" inside a value survives a round trip.
 */
#include "platform/net/UrlComponents.h"

#include <QByteArray>
#include <QStringList>

#include <array>

namespace pellwick {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bytes a query keeps; every other one is percent-encoded.
constexpr std::array<bool, 256> setOf(const char* extra) {
    std::array<bool, 256> set{};
    for (int c = 0; c < 128; ++c)
        set[static_cast<size_t>(c)] = isAsciiAlphanumeric(static_cast<unsigned char>(c));
    for (const char* p = extra; *p; ++p)
        set[static_cast<unsigned char>(*p)] = true;
    return set;
}

constexpr auto kQueryKeeps = setOf("-._~!$'()*+,;:@/?");
constexpr auto kPathKeeps = setOf("-._~!$&'()*+,;=:@/");
constexpr auto kFragmentKeeps = setOf("-._~!$&'()*+,;=:@/?");

QString encode(const QString& text, const std::array<bool, 256>& keeps) {
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    // The reservation covers the worst case of three output characters per input byte.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keeps[c]) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(kHexDigits[c >> 4]);
            out.append(kHexDigits[c & 0xF]);
        }
    }
    return QString::fromLatin1(out);
}

int hexValue(char u) {
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString percentEncodeQueryComponent(const QString& text) {
    return encode(text, kQueryKeeps);
}

// For example, "a%2fb" becomes "a/b", while "%G1" and a trailing "%4" are kept as written. The
// decoded bytes are read as UTF-8, so "%C3%A9" becomes "é".
QString percentDecode(const QString& text) {
    if (!text.contains(QLatin1Char('%')))
        return text;
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = i + 2 < bytes.size() ? hexValue(bytes[i + 1]) : -1;
        const int low = i + 2 < bytes.size() ? hexValue(bytes[i + 2]) : -1;
        if (bytes[i] == '%' && high >= 0 && low >= 0) {
            out.append(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.append(bytes[i]);
        }
    }
    return QString::fromUtf8(out);
}

std::optional<UrlComponents> UrlComponents::parse(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    UrlComponents components;
    components.scheme = url.scheme();
    // The host comes in encoded form; an IPv6 host comes without brackets, and string() adds them
    // back when the host contains ":".
    components.host = url.host(QUrl::FullyEncoded);
    if (url.port() >= 0)
        components.port = url.port();
    components.path = url.path(QUrl::FullyDecoded);
    if (url.hasQuery()) {
        std::vector<UrlQueryItem> items;
        const QString query = url.query(QUrl::FullyEncoded);
        if (!query.isEmpty()) {
            for (const QString& pair : query.split(QLatin1Char('&'))) {
                const qsizetype equals = pair.indexOf(QLatin1Char('='));
                // "a" gives a name with no value, "a=" gives an empty value, and a bare "?" leaves
                // an empty but present list.
                if (equals < 0)
                    items.push_back({percentDecode(pair), std::nullopt});
                else
                    items.push_back(
                        {percentDecode(pair.left(equals)), percentDecode(pair.mid(equals + 1))});
            }
        }
        components.queryItems = std::move(items);
    }
    if (url.hasFragment())
        components.fragment = url.fragment(QUrl::FullyDecoded);
    return components;
}

QString UrlComponents::string() const {
    QString out = scheme + QStringLiteral("://");
    out += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    if (port)
        out += QLatin1Char(':') + QString::number(*port);
    // Encoding with the path set keeps "/" and turns a space into %20, so "/a b" becomes "/a%20b".
    out += encode(path, kPathKeeps);
    if (queryItems) {
        out += QLatin1Char('?');
        QStringList pairs;
        for (const UrlQueryItem& item : *queryItems) {
            QString pair = percentEncodeQueryComponent(item.name);
            if (item.value)
                pair += QLatin1Char('=') + percentEncodeQueryComponent(*item.value);
            pairs.append(pair);
        }
        out += pairs.join(QLatin1Char('&'));
    }
    if (fragment)
        out += QLatin1Char('#') + encode(*fragment, kFragmentKeeps);
    return out;
}

QUrl UrlComponents::url() const {
    return QUrl(string(), QUrl::StrictMode);
}

// The first call creates the list, so the URL then gains a "?".
void UrlComponents::appendQueryItem(const QString& name, const std::optional<QString>& value) {
    if (!queryItems)
        queryItems.emplace();
    queryItems->push_back({name, value});
}

} // namespace pellwick

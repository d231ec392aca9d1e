#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace pellwick {

/// One name/value pair of a URL query. A value that is absent writes the name alone.
struct UrlQueryItem {
    QString name;
    std::optional<QString> value;
    friend bool operator==(const UrlQueryItem&, const UrlQueryItem&) = default;
};

/// Percent-encodes a query name or value from its UTF-8 bytes: ASCII letters, digits and
/// - . _ ~ ! $ ' ( ) * + , ; : @ / ? stay as they are; every other byte (among them "&", "=",
/// the space, "#", "%" and all non-ASCII bytes) becomes "%" and two upper-case hex digits.
/// "+" stays, so a service reading form encoding takes it for a space.
QString percentEncodeQueryComponent(const QString& text);

/// Reverses percent-encoding (any %XX, upper or lower case); "+" is left alone. Malformed
/// escapes are kept as written.
QString percentDecode(const QString& text);

/// The parts of an absolute URL, composed back into a string with the query-item encoding
/// above. The path is kept decoded and encoded on output.
struct UrlComponents {
    QString scheme;
    QString host;
    std::optional<int> port;
    QString path;
    /// Absent: no "?" at all. Present and empty: a bare "?".
    std::optional<std::vector<UrlQueryItem>> queryItems;
    std::optional<QString> fragment;

    /// Splits an absolute URL (with scheme and host); nothing for anything else.
    static std::optional<UrlComponents> parse(const QString& url);

    /// The absolute URL string: scheme "://" host [":" port] path ["?" query] ["#" fragment].
    QString string() const;
    /// The same as a `QUrl`, carrying the encoded form unchanged.
    QUrl url() const;

    void appendQueryItem(const QString& name, const std::optional<QString>& value);
};

} // namespace pellwick

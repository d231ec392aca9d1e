#pragma once

#include <QString>

// The names and constants of the keyed-archive format, shared by its writer and reader.
namespace pellwick::keyedarchive {

inline constexpr char kArchiver[] = "NSKeyedArchiver";
inline constexpr qint64 kVersion = 100000;
inline constexpr char kNull[] = "$null";

inline const QString kArchiverKey = QStringLiteral("$archiver");
inline const QString kVersionKey = QStringLiteral("$version");
inline const QString kTopKey = QStringLiteral("$top");
inline const QString kObjectsKey = QStringLiteral("$objects");
inline const QString kRootKey = QStringLiteral("root");
inline const QString kClass = QStringLiteral("$class");
inline const QString kClassName = QStringLiteral("$classname");
inline const QString kClasses = QStringLiteral("$classes");

/// Member keys that start with "$" would clash with the format's own keys; the format escapes
/// them with one more "$".
inline QString escapeKey(const QString& key) {
    return key.startsWith(u'$') ? u'$' + key : key;
}

} // namespace pellwick::keyedarchive

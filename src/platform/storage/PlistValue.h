#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace pellwick {

/// A reference to an object of a keyed archive: its index in the archive's object list.
struct PlistUid {
    quint64 value = 0;
    friend bool operator==(PlistUid, PlistUid) = default;
};

/// One property-list value: Boolean, integer, real, string, data, date, UID, array or dictionary.
/// An immutable value type; arrays and dictionaries share their contents between copies.
class PlistValue {
public:
    enum class Kind { Boolean, Integer, Real, String, Data, Date, Uid, Array, Dictionary };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<QString, PlistValue>;

    explicit PlistValue(bool value);
    explicit PlistValue(qint64 value);
    explicit PlistValue(int value)
        : PlistValue(qint64(value)) {}
    explicit PlistValue(double value);
    explicit PlistValue(QString value);
    explicit PlistValue(const char* utf8)
        : PlistValue(QString::fromUtf8(utf8)) {}
    explicit PlistValue(QByteArray value);
    explicit PlistValue(QDateTime value);
    explicit PlistValue(PlistUid value);
    explicit PlistValue(Array value);
    explicit PlistValue(Dictionary value);

    Kind kind() const { return Kind(m_value.index()); }

    /// The value when it is of that kind, otherwise null.
    const bool* boolean() const { return std::get_if<bool>(&m_value); }
    const qint64* integer() const { return std::get_if<qint64>(&m_value); }
    const double* real() const { return std::get_if<double>(&m_value); }
    const QString* string() const { return std::get_if<QString>(&m_value); }
    const QByteArray* data() const { return std::get_if<QByteArray>(&m_value); }
    const QDateTime* date() const { return std::get_if<QDateTime>(&m_value); }
    const PlistUid* uid() const { return std::get_if<PlistUid>(&m_value); }
    const Array* array() const;
    const Dictionary* dictionary() const;

    /// The member of a dictionary, or null (also when this is not a dictionary).
    const PlistValue* member(const QString& key) const;

    friend bool operator==(const PlistValue& a, const PlistValue& b);

private:
    // The order of the alternatives is that of Kind.
    std::variant<bool, qint64, double, QString, QByteArray, QDateTime, PlistUid,
                 std::shared_ptr<const Array>, std::shared_ptr<const Dictionary>>
        m_value;
};

/// The name of a kind, for error messages ("string", "dictionary", ...).
QString plistKindName(PlistValue::Kind kind);

} // namespace pellwick

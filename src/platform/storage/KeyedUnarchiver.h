#pragma once

#include "platform/Expected.h"
#include "platform/storage/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace pellwick {

/// How a member read of a keyed archive went.
enum class KeyedStatus {
    Present,
    Missing,   // no member under the key
    Null,      // the member refers to the null object
    WrongKind, // the member holds something else than was asked for
    Broken,    // the member refers to an object that does not exist, or to one of its owners
};

/// "missing", "null", ... for messages.
QString keyedStatusText(KeyedStatus status);

template <typename T>
struct KeyedMember {
    KeyedStatus status = KeyedStatus::Missing;
    std::optional<T> value; // only when Present

    bool present() const { return status == KeyedStatus::Present; }
};

/// Reads the members of one object of a keyed archive. A cheap value: copies share the archive.
class KeyedDecoder {
public:
    /// The recorded class name, e.g. "App.Thing"; "NSString", "NSData" or "NSNumber" for a plain
    /// value; empty for the null object.
    const QString& className() const { return m_className; }
    /// The class and its ancestors as recorded, most derived first.
    const QStringList& classes() const { return m_classes; }
    bool isNull() const { return m_className.isEmpty(); }

    bool contains(const QString& key) const;
    /// A string, stored plainly or as a string object ("NS.string").
    KeyedMember<QString> decodeString(const QString& key) const;
    /// Data, stored plainly or as a data object ("NS.data").
    KeyedMember<QByteArray> decodeData(const QString& key) const;
    KeyedMember<qint64> decodeInteger(const QString& key) const;
    KeyedMember<bool> decodeBool(const QString& key) const;
    /// A real; integers are read as reals too.
    KeyedMember<double> decodeDouble(const QString& key) const;
    /// A member that is an object of its own.
    KeyedMember<KeyedDecoder> decodeObject(const QString& key) const;

private:
    struct Archive;
    friend Expected<KeyedDecoder, QString> unarchiveTopLevelObject(const QByteArray& bytes);

    static KeyedMember<KeyedDecoder> open(std::shared_ptr<const Archive> archive, quint64 uid,
                                          std::vector<quint64> owners);
    const PlistValue* memberValue(const QString& key) const;
    // A value kept in the object's own record rather than referred to.
    template <typename T>
    KeyedMember<T> decodeInline(const QString& key, const T* (PlistValue::*get)() const) const {
        const PlistValue* member = memberValue(key);
        if (!member)
            return {KeyedStatus::Missing, std::nullopt};
        if (const T* value = (member->*get)())
            return {KeyedStatus::Present, *value};
        return {KeyedStatus::WrongKind, std::nullopt};
    }
    // A value kept inline under `innerKey` by an object of one of `classNames`.
    template <typename T>
    KeyedMember<T> decodeWrapped(const QString& key, const T* (PlistValue::*get)() const,
                                 std::initializer_list<const char*> classNames,
                                 const char* innerKey) const;
    // Follows a member's reference to the object it names.
    KeyedStatus resolve(const QString& key, const PlistValue*& object,
                        quint64* uid = nullptr) const;

    std::shared_ptr<const Archive> m_archive;
    const PlistValue::Dictionary* m_record = nullptr;
    QString m_className;
    QStringList m_classes;
    std::vector<quint64> m_path; // this object and its owners, for finding cycles
};

/// Opens a keyed archive at its root object. Fails with a message when the bytes are not a keyed
/// archive or its root object cannot be read; a null root object gives a null decoder.
Expected<KeyedDecoder, QString> unarchiveTopLevelObject(const QByteArray& bytes);

} // namespace pellwick

#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellwick {

class KeyedArchiveWriter;

/// The class of an archived object as the keyed-archive format records it: its name and the
/// names of the class and its ancestors, most derived first, e.g.
/// {"App.Thing", {"App.Thing", "NSObject"}}.
struct ArchiveClass {
    QString name;
    QStringList classes;
};

/// Writes the members of one object of a keyed archive. Absent strings and data are written as
/// references to the archive's null object.
class KeyedEncoder {
public:
    void encodeString(const QString& key, const std::optional<QString>& value);
    void encodeData(const QString& key, const std::optional<QByteArray>& value);
    void encodeInteger(const QString& key, qint64 value);
    void encodeBool(const QString& key, bool value);
    void encodeDouble(const QString& key, double value);
    /// A member that is an object of its own, written by `encode`.
    void encodeObject(const QString& key, const ArchiveClass& cls,
                      const std::function<void(KeyedEncoder&)>& encode);

private:
    friend class KeyedArchiveWriter;
    KeyedEncoder(KeyedArchiveWriter& writer, quint64 record)
        : m_writer(writer)
        , m_record(record) {}

    KeyedArchiveWriter& m_writer;
    quint64 m_record;
};

/// A keyed archive (binary property list) whose root object is of class `cls` and whose members
/// `encode` writes. Fails only on contents the format cannot hold (a NUL character in a string).
Expected<QByteArray, QString> archiveRootObject(const ArchiveClass& cls,
                                                const std::function<void(KeyedEncoder&)>& encode);

} // namespace pellwick

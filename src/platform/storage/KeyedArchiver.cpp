/*
 * Builds a keyed archive as a flat object list and hands it to the binary property list writer.
 * archiveRootObject creates a KeyedArchiveWriter, whose object 0 is the null marker. The caller's
 * encode callback fills members through a KeyedEncoder bound to one record, and nested
 * encodeObject calls recurse through addObject. Members that are objects, strings or data are
 * stored as UID references into the list, while integers, booleans and doubles sit inline in the
 * member dictionary. finish wraps the list with the archiver name, the version and the top
 * reference.
 */
#include "platform/storage/KeyedArchiver.h"

#include "platform/storage/KeyedArchiveFormat.h"
#include "platform/storage/PlistValue.h"
#include "platform/storage/PropertyList.h"

#include <map>
#include <vector>

namespace pellwick {

// Collects the object list of one archive. Objects are numbered in the order the format's own
// writer gives them: an object first, then the objects its members refer to, then its class.
class KeyedArchiveWriter {
public:
    // Index 0 holds the null marker, so a reference of 0 means absent, as encodeString and
    // encodeData use it.
    KeyedArchiveWriter() { m_objects.emplace_back(PlistValue(keyedarchive::kNull)); }

    quint64 add(PlistValue value) {
        m_objects.emplace_back(std::move(value));
        return m_objects.size() - 1;
    }

    // The slot is reserved before encode runs, so the record is numbered ahead of its members'
    // objects. Its dictionary grows in m_records meanwhile, keyed by slot, so each nested object
    // fills its own. The class record is added after encode, so it comes after the members.
    quint64 addObject(const ArchiveClass& cls, const std::function<void(KeyedEncoder&)>& encode) {
        const quint64 record = m_objects.size();
        m_objects.emplace_back(std::nullopt);
        m_records[record] = {};
        KeyedEncoder encoder(*this, record);
        encode(encoder);
        PlistValue::Dictionary members = std::move(m_records[record]);
        m_records.erase(record);
        members.insert_or_assign(keyedarchive::kClass, PlistValue(PlistUid{classUid(cls)}));
        // Assigned by index because encode may have grown m_objects and moved its elements.
        m_objects[record] = PlistValue(std::move(members));
        return record;
    }

    void setMember(quint64 record, const QString& key, PlistValue value) {
        // A repeated key replaces the earlier value.
        m_records[record].insert_or_assign(keyedarchive::escapeKey(key), std::move(value));
    }

    Expected<QByteArray, QString> finish(quint64 root) {
        PlistValue::Array objects;
        objects.reserve(m_objects.size());
        for (auto& object : m_objects)
            objects.push_back(std::move(*object));
        PlistValue::Dictionary top;
        top.insert_or_assign(keyedarchive::kRootKey, PlistValue(PlistUid{root}));
        PlistValue::Dictionary archive;
        archive.insert_or_assign(keyedarchive::kVersionKey, PlistValue(keyedarchive::kVersion));
        archive.insert_or_assign(keyedarchive::kArchiverKey, PlistValue(keyedarchive::kArchiver));
        archive.insert_or_assign(keyedarchive::kTopKey, PlistValue(std::move(top)));
        archive.insert_or_assign(keyedarchive::kObjectsKey, PlistValue(std::move(objects)));
        return writePropertyList(PlistValue(std::move(archive)), PlistFormat::Binary);
    }

private:
    // Keyed by name only: the first ArchiveClass seen with a name decides the $classes list for
    // every later one.
    quint64 classUid(const ArchiveClass& cls) {
        auto it = m_classes.find(cls.name);
        if (it != m_classes.end())
            return it->second;
        PlistValue::Array names;
        for (const QString& name : cls.classes)
            names.emplace_back(name);
        PlistValue::Dictionary record;
        record.insert_or_assign(keyedarchive::kClassName, PlistValue(cls.name));
        record.insert_or_assign(keyedarchive::kClasses, PlistValue(std::move(names)));
        const quint64 uid = add(PlistValue(std::move(record)));
        m_classes.emplace(cls.name, uid);
        return uid;
    }

    // Objects still being encoded are empty until their members are complete.
    std::vector<std::optional<PlistValue>> m_objects;
    std::map<quint64, PlistValue::Dictionary> m_records;
    std::map<QString, quint64> m_classes;
};

void KeyedEncoder::encodeString(const QString& key, const std::optional<QString>& value) {
    // Each present string gets an object of its own here; nothing is shared at this level.
    const quint64 uid = value ? m_writer.add(PlistValue(*value)) : 0;
    m_writer.setMember(m_record, key, PlistValue(PlistUid{uid}));
}

void KeyedEncoder::encodeData(const QString& key, const std::optional<QByteArray>& value) {
    const quint64 uid = value ? m_writer.add(PlistValue(*value)) : 0;
    m_writer.setMember(m_record, key, PlistValue(PlistUid{uid}));
}

void KeyedEncoder::encodeInteger(const QString& key, qint64 value) {
    m_writer.setMember(m_record, key, PlistValue(value));
}

void KeyedEncoder::encodeBool(const QString& key, bool value) {
    m_writer.setMember(m_record, key, PlistValue(value));
}

void KeyedEncoder::encodeDouble(const QString& key, double value) {
    m_writer.setMember(m_record, key, PlistValue(value));
}

void KeyedEncoder::encodeObject(const QString& key, const ArchiveClass& cls,
                                const std::function<void(KeyedEncoder&)>& encode) {
    const quint64 uid = m_writer.addObject(cls, encode);
    m_writer.setMember(m_record, key, PlistValue(PlistUid{uid}));
}

Expected<QByteArray, QString> archiveRootObject(const ArchiveClass& cls,
                                                const std::function<void(KeyedEncoder&)>& encode) {
    KeyedArchiveWriter writer;
    // The first object after the null marker, so the root is number 1.
    const quint64 root = writer.addObject(cls, encode);
    return writer.finish(root);
}

} // namespace pellwick

/*
 * Reads a keyed archive back as a tree of KeyedDecoder values over one shared, parsed property
 * list. unarchiveTopLevelObject parses the bytes, checks the archiver name, version, object list
 * and root reference, then opens the root with open. Each decoder holds the shared Archive, its
 * own member dictionary and the chain of object numbers above it. decodeObject passes that chain
 * to open, which refuses a number already in the chain or a chain kMaxObjectDepth long, so cycles
 * and runaway nesting read as broken instead of recursing. Decode methods return a status
 * alongside the value instead of failing.
 */
#include "platform/storage/KeyedUnarchiver.h"

#include "platform/storage/KeyedArchiveFormat.h"
#include "platform/storage/PropertyList.h"

#include <algorithm>

namespace pellwick {

namespace {

// Objects nested deeper than this inside one another are not read.
constexpr size_t kMaxObjectDepth = 128;

// The implied class of values that the format stores plainly in its object list.
const QString* plainClassName(const PlistValue& value) {
    // Function statics, so the returned pointers stay valid after the call.
    static const QString string = QStringLiteral("NSString");
    static const QString data = QStringLiteral("NSData");
    static const QString number = QStringLiteral("NSNumber");
    switch (value.kind()) {
    case PlistValue::Kind::String:
        return &string;
    case PlistValue::Kind::Data:
        return &data;
    case PlistValue::Kind::Integer:
    case PlistValue::Kind::Real:
    case PlistValue::Kind::Boolean:
        return &number;
    default:
        return nullptr;
    }
}

template <typename T>
KeyedMember<T> withStatus(KeyedStatus status) {
    return {status, std::nullopt};
}

template <typename T>
KeyedMember<T> presentValue(T value) {
    return {KeyedStatus::Present, std::move(value)};
}

} // namespace

QString keyedStatusText(KeyedStatus status) {
    // Indexed by the status's numeric value, so this list has to keep the order of KeyedStatus's
    // enumerators.
    static const char* const texts[] = {"present", "missing", "null", "of the wrong kind",
                                        "a broken reference"};
    return QString::fromLatin1(texts[int(status)]);
}

struct KeyedDecoder::Archive {
    explicit Archive(PlistValue value)
        : plist(std::move(value)) {}
    PlistValue plist;
    // Points into plist of the same Archive; it is set only after the top-level checks and stays
    // valid while any decoder shares the Archive.
    const PlistValue::Array* objects = nullptr;
};

KeyedMember<KeyedDecoder> KeyedDecoder::open(std::shared_ptr<const Archive> archive, quint64 uid,
                                             std::vector<quint64> owners) {
    using M = KeyedMember<KeyedDecoder>;
    // Number 0 is the format's null object.
    if (uid == 0)
        return withStatus<KeyedDecoder>(KeyedStatus::Null);
    const PlistValue::Array& objects = *archive->objects;
    // E.g. an object 5 whose member refers back to 5, or to any object above it in the chain, is
    // reported broken; a chain already 128 long cannot go deeper.
    if (uid >= objects.size() || owners.size() >= kMaxObjectDepth ||
        std::find(owners.begin(), owners.end(), uid) != owners.end())
        return withStatus<KeyedDecoder>(KeyedStatus::Broken);
    const PlistValue& object = objects[uid];

    KeyedDecoder decoder;
    // Plain values have no member dictionary of their own; only the implied class is set.
    if (const QString* plain = plainClassName(object)) {
        decoder.m_className = *plain;
        decoder.m_classes = {*plain, QStringLiteral("NSObject")};
    } else {
        const PlistValue* classRef = object.member(keyedarchive::kClass);
        const PlistUid* classUid = classRef ? classRef->uid() : nullptr;
        if (!classUid)
            return withStatus<KeyedDecoder>(KeyedStatus::WrongKind);
        // 0 would point at the null object, which is no class record.
        if (classUid->value == 0 || classUid->value >= objects.size())
            return withStatus<KeyedDecoder>(KeyedStatus::Broken);
        const PlistValue& classRecord = objects[classUid->value];
        const PlistValue* name = classRecord.member(keyedarchive::kClassName);
        if (!name || !name->string() || name->string()->isEmpty())
            return withStatus<KeyedDecoder>(KeyedStatus::Broken);
        decoder.m_className = *name->string();
        if (const PlistValue* classes = classRecord.member(keyedarchive::kClasses);
            classes && classes->array()) {
            // Entries that are not strings are skipped; if none remain, the class name alone
            // stands in.
            for (const PlistValue& entry : *classes->array())
                if (entry.string())
                    decoder.m_classes.append(*entry.string());
        }
        if (decoder.m_classes.isEmpty())
            decoder.m_classes = {decoder.m_className};
        decoder.m_record = object.dictionary();
    }
    // The chain includes this object itself, so its own members cannot refer back to it.
    owners.push_back(uid);
    decoder.m_path = std::move(owners);
    decoder.m_archive = std::move(archive);
    return M{KeyedStatus::Present, std::move(decoder)};
}

const PlistValue* KeyedDecoder::memberValue(const QString& key) const {
    if (!m_record)
        return nullptr;
    // Escaped the same way as on writing, so "$x" is looked up as "$$x".
    auto it = m_record->find(keyedarchive::escapeKey(key));
    return it == m_record->end() ? nullptr : &it->second;
}

bool KeyedDecoder::contains(const QString& key) const {
    return memberValue(key) != nullptr;
}

// Only checks that the reference is in range; cycles and depth are checked later, by open.
KeyedStatus KeyedDecoder::resolve(const QString& key, const PlistValue*& object,
                                  quint64* uid) const {
    const PlistValue* member = memberValue(key);
    if (!member)
        return KeyedStatus::Missing;
    const PlistUid* ref = member->uid();
    if (!ref)
        return KeyedStatus::WrongKind;
    if (ref->value == 0)
        return KeyedStatus::Null;
    if (ref->value >= m_archive->objects->size())
        return KeyedStatus::Broken;
    object = &(*m_archive->objects)[ref->value];
    if (uid)
        *uid = ref->value;
    return KeyedStatus::Present;
}

// A string or data member stored as an object of one of `classNames` that keeps the value inline
// under `innerKey`.
template <typename T>
KeyedMember<T> KeyedDecoder::decodeWrapped(const QString& key, const T* (PlistValue::*get)() const,
                                           std::initializer_list<const char*> classNames,
                                           const char* innerKey) const {
    // Resolves the key a second time through decodeObject, which also applies the cycle and depth
    // checks.
    auto object = decodeObject(key);
    if (!object.present())
        return withStatus<T>(object.status);
    const KeyedDecoder& inner = *object.value;
    // Matches on the class name or any ancestor name, so a class {"App.Str", {"App.Str",
    // "NSString"}} holding NS.string is accepted.
    const bool wrapped = std::any_of(classNames.begin(), classNames.end(), [&](const char* name) {
        return inner.className() == QLatin1String(name) ||
               inner.classes().contains(QLatin1String(name));
    });
    if (!wrapped || !inner.m_record)
        return withStatus<T>(KeyedStatus::WrongKind);
    return inner.decodeInline<T>(QString::fromLatin1(innerKey), get);
}

KeyedMember<QString> KeyedDecoder::decodeString(const QString& key) const {
    const PlistValue* object = nullptr;
    const KeyedStatus status = resolve(key, object);
    if (status != KeyedStatus::Present)
        return withStatus<QString>(status);
    // A plain string in the list is returned directly; anything else must be a wrapper object.
    // E.g. a reference to plain data opens with class NSData, matches neither name and reads as
    // the wrong kind.
    if (const QString* s = object->string())
        return presentValue(*s);
    return decodeWrapped<QString>(key, &PlistValue::string, {"NSString", "NSMutableString"},
                                  "NS.string");
}

KeyedMember<QByteArray> KeyedDecoder::decodeData(const QString& key) const {
    const PlistValue* object = nullptr;
    const KeyedStatus status = resolve(key, object);
    if (status != KeyedStatus::Present)
        return withStatus<QByteArray>(status);
    if (const QByteArray* d = object->data())
        return presentValue(*d);
    return decodeWrapped<QByteArray>(key, &PlistValue::data, {"NSData", "NSMutableData"},
                                     "NS.data");
}

KeyedMember<qint64> KeyedDecoder::decodeInteger(const QString& key) const {
    return decodeInline<qint64>(key, &PlistValue::integer);
}

KeyedMember<bool> KeyedDecoder::decodeBool(const QString& key) const {
    return decodeInline<bool>(key, &PlistValue::boolean);
}

KeyedMember<double> KeyedDecoder::decodeDouble(const QString& key) const {
    const PlistValue* member = memberValue(key);
    if (!member)
        return withStatus<double>(KeyedStatus::Missing);
    // An integer member is widened, e.g. 3 reads as 3.0.
    if (const qint64* i = member->integer())
        return presentValue(double(*i));
    return decodeInline<double>(key, &PlistValue::real);
}

KeyedMember<KeyedDecoder> KeyedDecoder::decodeObject(const QString& key) const {
    const PlistValue* object = nullptr;
    quint64 uid = 0;
    const KeyedStatus status = resolve(key, object, &uid);
    if (status != KeyedStatus::Present)
        return withStatus<KeyedDecoder>(status);
    // Passes a copy of this decoder's chain, so only ancestors count: two siblings that refer to
    // the same object both succeed.
    return open(m_archive, uid, m_path);
}

Expected<KeyedDecoder, QString> unarchiveTopLevelObject(const QByteArray& bytes) {
    auto parsed = parsePropertyList(bytes);
    if (!parsed)
        return Unexpected{QStringLiteral("not a keyed archive: ") + parsed.error()};
    auto archive = std::make_shared<KeyedDecoder::Archive>(std::move(parsed).value());
    const PlistValue& plist = archive->plist;

    const PlistValue* archiver = plist.member(keyedarchive::kArchiverKey);
    if (!archiver || !archiver->string() || *archiver->string() != keyedarchive::kArchiver)
        return Unexpected{QStringLiteral("not a keyed archive: no archiver name")};
    const PlistValue* version = plist.member(keyedarchive::kVersionKey);
    if (!version || !version->integer() || *version->integer() != keyedarchive::kVersion)
        return Unexpected{QStringLiteral("keyed archive of an unknown version")};
    const PlistValue* objects = plist.member(keyedarchive::kObjectsKey);
    // Empty is refused because index 0 is taken by the null object.
    if (!objects || !objects->array() || objects->array()->empty())
        return Unexpected{QStringLiteral("keyed archive without objects")};
    // Set before open, which reads it.
    archive->objects = objects->array();
    const PlistValue* top = plist.member(keyedarchive::kTopKey);
    const PlistValue* root = top ? top->member(keyedarchive::kRootKey) : nullptr;
    if (!root || !root->uid())
        return Unexpected{QStringLiteral("keyed archive without a root object")};

    auto opened = KeyedDecoder::open(archive, root->uid()->value, {});
    // A null root gives a default-constructed decoder instead of an error.
    if (opened.status == KeyedStatus::Null)
        return KeyedDecoder();
    if (!opened.present())
        return Unexpected{QStringLiteral("keyed archive whose root object is ") +
                          keyedStatusText(opened.status)};
    return std::move(*opened.value);
}

} // namespace pellwick

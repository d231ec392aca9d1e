/*
 * Constructs and compares PlistValue, a variant whose alternatives follow the order of Kind, so
 * kind() and the names table below both index by that order. Arrays and dictionaries are held
 * through shared pointers to const, so copying a value shares its contents instead of duplicating
 * them.
 */
#include "platform/storage/PlistValue.h"

namespace pellwick {

PlistValue::PlistValue(bool value)
    : m_value(value) {}
PlistValue::PlistValue(qint64 value)
    : m_value(value) {}
PlistValue::PlistValue(double value)
    : m_value(value) {}
PlistValue::PlistValue(QString value)
    : m_value(std::move(value)) {}
PlistValue::PlistValue(QByteArray value)
    : m_value(std::move(value)) {}
PlistValue::PlistValue(QDateTime value)
    : m_value(std::move(value)) {}
PlistValue::PlistValue(PlistUid value)
    : m_value(value) {}
PlistValue::PlistValue(Array value)
    : m_value(std::make_shared<const Array>(std::move(value))) {}
PlistValue::PlistValue(Dictionary value)
    : m_value(std::make_shared<const Dictionary>(std::move(value))) {}

const PlistValue::Array* PlistValue::array() const {
    auto* p = std::get_if<std::shared_ptr<const Array>>(&m_value);
    return p ? p->get() : nullptr;
}

const PlistValue::Dictionary* PlistValue::dictionary() const {
    auto* p = std::get_if<std::shared_ptr<const Dictionary>>(&m_value);
    return p ? p->get() : nullptr;
}

const PlistValue* PlistValue::member(const QString& key) const {
    const Dictionary* dict = dictionary();
    if (!dict)
        return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

// Containers are compared by contents, not by the shared pointers the variant holds; the kinds
// checked equal first make b's container non-null.
bool operator==(const PlistValue& a, const PlistValue& b) {
    if (a.kind() != b.kind())
        return false;
    if (const PlistValue::Array* x = a.array())
        return *x == *b.array();
    if (const PlistValue::Dictionary* x = a.dictionary())
        return *x == *b.dictionary();
    return a.m_value == b.m_value;
}

QString plistKindName(PlistValue::Kind kind) {
    // Listed in Kind order, one name for each of the nine kinds.
    static const char* const names[] = {"Boolean", "integer", "real",  "string",    "data",
                                        "date",    "UID",     "array", "dictionary"};
    return QString::fromLatin1(names[int(kind)]);
}

} // namespace pellwick

/*
 * Reads and writes property lists in binary and XML. Parsing picks the format from the "bplist00"
 * prefix and runs the matching input check against the limits before anything is parsed; binary
 * input then goes wholly to the binary reader, while XML goes through the property-list library's
 * parser into a node tree that fromNode turns recursively into a PlistValue, refusing trees deeper
 * than maxDepth. Writing binary goes to the binary writer; for XML, toNode builds a library node
 * tree from the PlistValue, which the library then serializes. A Node owns each tree that is not
 * yet attached to a parent.
 */
#include "platform/storage/PropertyList.h"

#include "platform/storage/BinaryPlistReader.h"
#include "platform/storage/BinaryPlistWriter.h"
#include "platform/storage/PlistInputCheck.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace pellwick {

namespace {

// Owns one node tree of the property-list library.
struct NodeFree {
    // The library frees a node together with its children, so only roots and nodes not yet
    // attached to a parent are held in a Node.
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Dates count seconds from the start of 2001 (UTC).
constexpr qint64 kDateEpochMSecs = 978307200000;

// Declared ahead because arrays and dictionaries convert their members through it.
Expected<PlistValue, QString> fromNode(plist_t node, int depth, int maxDepth);

// Each element sits one level deeper than the array; the first element that fails ends the
// conversion with its error, and the elements converted so far are dropped.
Expected<PlistValue, QString> fromArray(plist_t node, int depth, int maxDepth) {
    PlistValue::Array items;
    const uint32_t size = plist_array_get_size(node);
    items.reserve(size);
    for (uint32_t i = 0; i < size; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1, maxDepth);
        if (!item)
            return item;
        items.push_back(std::move(item).value());
    }
    return PlistValue(std::move(items));
}

// The end of the members shows as a null item; the iterator and each key are heap memory from the
// library, released with std::free on every way out, an early error return included.
Expected<PlistValue, QString> fromDictionary(plist_t node, int depth, int maxDepth) {
    PlistValue::Dictionary members;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    std::unique_ptr<void, decltype(&std::free)> iter(it, &std::free);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &rawKey, &item);
        // Taken before the end test, so that a key handed back with the final null item is freed
        // as well.
        std::unique_ptr<char, decltype(&std::free)> key(rawKey, &std::free);
        if (!item)
            break;
        auto value = fromNode(item, depth + 1, maxDepth);
        if (!value)
            return value;
        // A key that comes twice keeps the later value.
        members.insert_or_assign(QString::fromUtf8(key.get()), std::move(value).value());
    }
    // XML has no UID element: a UID is written as a dictionary of one integer, "CF$UID".
    if (members.size() == 1) {
        // Only a single "CF$UID" member with a non-negative integer becomes a UID: {"CF$UID": 7}
        // gives PlistUid{7}, while {"CF$UID": -1} or a second member keeps it a dictionary.
        const auto& [key, value] = *members.begin();
        if (key == QLatin1String("CF$UID") && value.integer() && *value.integer() >= 0)
            return PlistValue(PlistUid{quint64(*value.integer())});
    }
    return PlistValue(std::move(members));
}

// The root comes in at depth 1, so with maxDepth 256, 256 nested levels are read and the 257th is
// refused.
Expected<PlistValue, QString> fromNode(plist_t node, int depth, int maxDepth) {
    if (depth > maxDepth)
        return Unexpected{QStringLiteral("property list is nested too deeply")};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return PlistValue(v != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // The library's integer is read unsigned and kept through a cast to signed; toNode writes
        // it back through the reverse cast.
        return PlistValue(qint64(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return PlistValue(v);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* p = plist_get_string_ptr(node, &length);
        // Built from the stored length rather than up to a NUL.
        return PlistValue(QString::fromUtf8(p, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        return PlistValue(QByteArray(p, qsizetype(length)));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds from 2001 plus microseconds cut to milliseconds: sec 0 and usec 1500 give
        // 978307200001 ms since 1970, that is 2001-01-01 00:00:00.001 UTC.
        const qint64 ms = kDateEpochMSecs + qint64(sec) * 1000 + usec / 1000;
        return PlistValue(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return PlistValue(PlistUid{v});
    }
    case PLIST_ARRAY:
        return fromArray(node, depth, maxDepth);
    case PLIST_DICT:
        return fromDictionary(node, depth, maxDepth);
    default:
        // Any node kind without a case above is refused rather than skipped.
        return Unexpected{QStringLiteral("property list holds a value of an unknown kind")};
    }
}

Expected<Node, QString> toNode(const PlistValue& value);

bool hasNul(const QString& s) {
    return s.contains(QChar(0));
}

Expected<Node, QString> toNode(const PlistValue& value) {
    auto ok = [](plist_t node) { return Node(node); };
    switch (value.kind()) {
    case PlistValue::Kind::Boolean:
        return ok(plist_new_bool(*value.boolean() ? 1 : 0));
    case PlistValue::Kind::Integer:
        return ok(plist_new_uint(uint64_t(*value.integer())));
    case PlistValue::Kind::Real:
        return ok(plist_new_real(*value.real()));
    case PlistValue::Kind::String:
        // plist_new_string takes a C string, which would end at the first NUL, so such strings are
        // refused instead of cut short.
        if (hasNul(*value.string()))
            return Unexpected{QStringLiteral("a string holds a NUL character")};
        return ok(plist_new_string(value.string()->toUtf8().constData()));
    case PlistValue::Kind::Data:
        return ok(plist_new_data(value.data()->constData(), uint64_t(value.data()->size())));
    case PlistValue::Kind::Date: {
        const qint64 ms = value.date()->toMSecsSinceEpoch() - kDateEpochMSecs;
        // Seconds are rounded toward minus infinity so the sub-second part stays non-negative: ms
        // -1500 gives sec -2 and 500 ms, thus usec 500000; ms 2500 gives sec 2 and usec 500000.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        if (!value.date()->isValid() || sec < std::numeric_limits<int32_t>::min() ||
            sec > std::numeric_limits<int32_t>::max())
            return Unexpected{QStringLiteral("a date is out of range")};
        return ok(plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000)));
    }
    case PlistValue::Kind::Uid:
        return ok(plist_new_uid(value.uid()->value));
    case PlistValue::Kind::Array: {
        // The array is owned until it is returned, so a child that fails frees what was built so
        // far; each appended child is released because the array then owns it.
        Node array(plist_new_array());
        for (const PlistValue& item : *value.array()) {
            auto node = toNode(item);
            if (!node)
                return node;
            plist_array_append_item(array.get(), node.value().release());
        }
        return array;
    }
    case PlistValue::Kind::Dictionary: {
        Node dict(plist_new_dict());
        for (const auto& [key, item] : *value.dictionary()) {
            if (hasNul(key))
                return Unexpected{QStringLiteral("a key holds a NUL character")};
            auto node = toNode(item);
            if (!node)
                return node;
            // The key's UTF-8 copy lives until the end of this statement, long enough for the
            // library to copy it.
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), node.value().release());
        }
        return dict;
    }
    }
    // Reached only for a kind that matches no case above.
    return Unexpected{QStringLiteral("unknown value kind")};
}

} // namespace

// The input check runs first, so neither reader sees input outside the limits.
Expected<PlistValue, QString> parsePropertyList(const QByteArray& bytes,
                                                const PlistLimits& limits) {
    const bool binary = bytes.startsWith("bplist00");
    const QString problem = binary ? checkBinaryPlist(bytes, limits) : checkXmlPlist(bytes, limits);
    if (!problem.isEmpty())
        return Unexpected{problem};
    if (binary)
        return readBinaryPropertyList(bytes, limits);
    plist_t raw = nullptr;
    // On bytes the library cannot parse, raw stays null and the result is an error.
    plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &raw);
    Node root(raw);
    if (!root)
        return Unexpected{QStringLiteral("not a valid property list")};
    return fromNode(root.get(), 1, limits.maxDepth);
}

Expected<QByteArray, QString> writePropertyList(const PlistValue& value, PlistFormat format) {
    if (format == PlistFormat::Binary)
        return writeBinaryPropertyList(value);
    auto node = toNode(value);
    if (!node)
        return Unexpected{node.error()};
    char* out = nullptr;
    uint32_t length = 0;
    // The library's text buffer is copied into the QByteArray and then released with the library's
    // own free function.
    plist_to_xml(node.value().get(), &out, &length);
    if (!out)
        return Unexpected{QStringLiteral("the property list could not be written")};
    QByteArray bytes(out, qsizetype(length));
    plist_to_xml_free(out);
    return bytes;
}

} // namespace pellwick

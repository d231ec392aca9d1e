/*
 * Serializes a PlistValue tree into the binary property list layout: header, object bodies, offset
 * table, then a 32-byte trailer. Writer::run first walks the tree with add, which numbers every
 * value depth-first and records each container's child numbers; equal strings, keys among them,
 * share one number. It then calls write once per number, in order, so the offset table lines up
 * with the numbering. The reference width is set only after the walk, from the final object count.
 * A Writer keeps its buffers, so writeBinaryPropertyList builds a fresh one for each call.
 */
#include "platform/storage/BinaryPlistWriter.h"

#include <QHash>

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

namespace pellwick {

namespace {

// Dates count seconds from the start of 2001 (UTC).
constexpr qint64 kDateEpochMSecs = 978307200000;

// The high half of each marker names the type; the low half is filled with a size or count where
// the type has one, as in kReal | 3 for an eight-byte real.
enum Marker : uchar {
    kFalse = 0x08,
    kTrue = 0x09,
    kInteger = 0x10,
    kReal = 0x20,
    kDate = 0x33,
    kData = 0x40,
    kAscii = 0x50,
    kUtf16 = 0x60,
    kUid = 0x80,
    kArray = 0xA0,
    kDictionary = 0xD0,
};

// Writes the low `size` bytes of value, most significant first; e.g. 0x012C with size 2 gives 01
// 2C, and any higher bytes are dropped.
void appendBigEndian(QByteArray& out, quint64 value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// The smallest of 1, 2, 4 or 8 bytes that holds value: 255 needs 1, 256 needs 2, 70000 needs 4.
int byteSizeOf(quint64 value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

void appendInteger(QByteArray& out, qint64 value) {
    // Negative numbers take all eight bytes, as two's complement.
    const int size = value < 0 ? 8 : byteSizeOf(quint64(value));
    // The low half is log2 of the byte count, so sizes 1, 2, 4 and 8 give 0 to 3; 300 is written
    // as 11 01 2C.
    out.append(char(kInteger | std::countr_zero(unsigned(size))));
    appendBigEndian(out, quint64(value), size);
}

// A marker with a count in its low half, or 0xF and the count as an integer after it.
void appendMarker(QByteArray& out, uchar marker, quint64 count) {
    // E.g. 20 items: the marker byte carries 0xF, and the count follows as the integer 10 14.
    if (count < 15) {
        out.append(char(marker | count));
        return;
    }
    out.append(char(marker | 0x0F));
    appendInteger(out, qint64(count));
}

// Empty strings count as ASCII; U+0000 is excluded so that strings holding it go out as UTF-16.
bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return false;
    return true;
}

class Writer {
public:
    Expected<QByteArray, QString> run(const PlistValue& top) {
        m_out = QByteArrayLiteral("bplist00");
        // Objects are numbered as they are first met; each is written before its children are
        // numbered, so the references of a container are known only later: containers are
        // written in a second step.
        auto root = add(top);
        if (!root)
            return Unexpected{root.error()};
        for (size_t i = 0; i < m_objects.size(); ++i)
            if (auto error = write(i); !error.isEmpty())
                return Unexpected{error};
        // Every offset is below tableStart, so this width fits all entries.
        const quint64 tableStart = quint64(m_out.size());
        const int offsetSize = byteSizeOf(tableStart);
        for (quint64 offset : m_offsets)
            appendBigEndian(m_out, offset, offsetSize);
        // Trailer: six zero bytes, offset width, reference width, then object count, root number
        // and table position as eight bytes each.
        m_out.append(6, '\0');
        m_out.append(char(offsetSize));
        m_out.append(char(refSize()));
        appendBigEndian(m_out, m_objects.size(), 8);
        appendBigEndian(m_out, root.value(), 8);
        appendBigEndian(m_out, tableStart, 8);
        return m_out;
    }

private:
    struct Object {
        const PlistValue* value;
        std::vector<quint64> refs; // of a container: keys then values, or items
    };

    // Reads the final count, so it is only meaningful once add has finished; e.g. 300 objects give
    // two-byte references.
    int refSize() const { return byteSizeOf(m_objects.size()); }

    // Returns the number given to value, or the error that stopped the walk. Containers are
    // reached again by index, not by reference, because the recursive calls grow m_objects and may
    // move its elements.
    Expected<quint64, QString> add(const PlistValue& value) {
        if (const QString* s = value.string()) {
            const auto found = m_strings.constFind(*s);
            if (found != m_strings.constEnd())
                return found.value();
            // Registered before the push, so the recorded number equals the index the string is
            // about to get.
            m_strings.insert(*s, m_objects.size());
        }
        const quint64 index = m_objects.size();
        m_objects.push_back({&value, {}});
        if (const PlistValue::Array* items = value.array()) {
            std::vector<quint64> refs;
            for (const PlistValue& item : *items) {
                auto ref = add(item);
                if (!ref)
                    return ref;
                refs.push_back(ref.value());
            }
            m_objects[index].refs = std::move(refs);
        } else if (const PlistValue::Dictionary* members = value.dictionary()) {
            std::vector<quint64> keys, values;
            std::vector<const PlistValue*> keyValues;
            // Keys are checked and copied in a first pass, so a NUL key fails before any key of
            // this dictionary is numbered; the second pass walks the same members in the same
            // order and pairs each with its copy.
            for (const auto& [key, item] : *members) {
                if (key.contains(QChar(0)))
                    return Unexpected{QStringLiteral("a key holds a NUL character")};
                keyValues.push_back(&m_keys.emplace_back(key));
            }
            auto key = keyValues.begin();
            for (const auto& [name, item] : *members) {
                // Keys and values are numbered alternately, key before value, but stored as all
                // keys followed by all values, the layout write emits.
                auto keyRef = add(**key++);
                auto valueRef = add(item);
                if (!keyRef)
                    return keyRef;
                if (!valueRef)
                    return valueRef;
                keys.push_back(keyRef.value());
                values.push_back(valueRef.value());
            }
            keys.insert(keys.end(), values.begin(), values.end());
            m_objects[index].refs = std::move(keys);
        }
        return index;
    }

    QString write(size_t index) {
        // Pushed first, so offset i belongs to object i as long as write is called in index order.
        m_offsets.push_back(quint64(m_out.size()));
        const Object& object = m_objects[index];
        const PlistValue& value = *object.value;
        switch (value.kind()) {
        case PlistValue::Kind::Boolean:
            m_out.append(char(*value.boolean() ? kTrue : kFalse));
            break;
        case PlistValue::Kind::Integer:
            appendInteger(m_out, *value.integer());
            break;
        case PlistValue::Kind::Real:
            m_out.append(char(kReal | 3));
            appendBigEndian(m_out, std::bit_cast<quint64>(*value.real()), 8);
            break;
        case PlistValue::Kind::Date: {
            const QDateTime& date = *value.date();
            // Seconds since 2001 as a double; e.g. 90 seconds past that start gives 90.0. Dates
            // outside the signed 32-bit range of seconds are refused.
            const double seconds = double(date.toMSecsSinceEpoch() - kDateEpochMSecs) / 1000.0;
            if (!date.isValid() || seconds < double(std::numeric_limits<int32_t>::min()) ||
                seconds >= double(std::numeric_limits<int32_t>::max()) + 1.0)
                return QStringLiteral("a date is out of range");
            m_out.append(char(kDate));
            appendBigEndian(m_out, std::bit_cast<quint64>(seconds), 8);
            break;
        }
        case PlistValue::Kind::Data:
            appendMarker(m_out, kData, quint64(value.data()->size()));
            m_out.append(*value.data());
            break;
        case PlistValue::Kind::String: {
            const QString& s = *value.string();
            if (isAscii(s)) {
                // The count is in characters for ASCII and in UTF-16 code units otherwise, so a
                // character outside the BMP counts as two.
                appendMarker(m_out, kAscii, quint64(s.size()));
                m_out.append(s.toLatin1());
            } else {
                appendMarker(m_out, kUtf16, quint64(s.size()));
                for (QChar c : s)
                    appendBigEndian(m_out, c.unicode(), 2);
            }
            break;
        }
        case PlistValue::Kind::Uid: {
            const quint64 uid = value.uid()->value;
            const int size = byteSizeOf(uid);
            // The low half is the size minus one: 1, 2, 4 and 8 bytes give 0, 1, 3 and 7.
            m_out.append(char(kUid | (size - 1)));
            appendBigEndian(m_out, uid, size);
            break;
        }
        case PlistValue::Kind::Array:
        case PlistValue::Kind::Dictionary: {
            const bool array = value.kind() == PlistValue::Kind::Array;
            appendMarker(m_out, array ? kArray : kDictionary,
                         array ? object.refs.size() : object.refs.size() / 2);
            for (quint64 ref : object.refs)
                appendBigEndian(m_out, ref, refSize());
            break;
        }
        }
        return {};
    }

    QByteArray m_out;
    std::vector<Object> m_objects;
    std::vector<quint64> m_offsets;
    QHash<QString, quint64> m_strings;
    // Keys as values of their own, so that objects can point at them; a deque's elements never
    // move.
    std::deque<PlistValue> m_keys;
};

} // namespace

Expected<QByteArray, QString> writeBinaryPropertyList(const PlistValue& value) {
    return Writer().run(value);
}

} // namespace pellwick

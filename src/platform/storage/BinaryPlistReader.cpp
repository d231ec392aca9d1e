/*
 * Turns the bytes of a binary property list into a `PlistValue` tree, or into a message saying why
 * they cannot be read. `Reader::run` reads the trailer in the last 32 bytes, checks the offset
 * table it points to, then reads the top object. `object` guards each read by depth, by a cache
 * indexed by object number and by a busy flag that catches cycles. `read` decodes one object by
 * the high half of its marker byte and calls back into `object` for the members of arrays and
 * dictionaries.
 */
#include "platform/storage/BinaryPlistReader.h"

#include "platform/storage/PropertyList.h"

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace pellwick {

namespace {

// Dates count seconds from the start of 2001 (UTC).
constexpr qint64 kDateEpochMSecs = 978307200000;
// Far beyond any date a person stores, and well inside what QDateTime and doubles hold exactly.
constexpr double kMaxDateSeconds = 1e11;
constexpr qsizetype kTrailerSize = 32;

// Every read checks its bounds, so the reader is safe on its own as well.
class Reader {
public:
    Reader(const QByteArray& bytes, const PlistLimits& limits)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(quint64(bytes.size()))
        , m_maxDepth(limits.maxDepth) {}

    Expected<PlistValue, QString> run() {
        // The smallest list is eight bytes before any object, as `read` also assumes, plus the
        // trailer.
        if (m_size < quint64(8 + kTrailerSize))
            return fail(QStringLiteral("binary property list is too short"));
        const uchar* t = m_data + m_size - kTrailerSize;
        m_offsetSize = t[6];
        m_refSize = t[7];
        // Trailer fields are big-endian. For a 100-byte input the trailer starts at 68, and the
        // object count is read from bytes 76 to 83.
        const quint64 count = readUnsigned(t + 8, 8);
        const quint64 top = readUnsigned(t + 16, 8);
        m_tableStart = readUnsigned(t + 24, 8);
        const quint64 end = m_size - kTrailerSize;
        // Bounding `count` by the room left before the trailer keeps every offset-table entry
        // `read` looks up inside the data, and `top` must name one of those entries.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 ||
            m_tableStart > end || count > (end - m_tableStart) / quint64(m_offsetSize) ||
            top >= count)
            return fail(QStringLiteral("not a valid binary property list"));
        m_objectCount = count;
        // One slot per object, so an object referred to many times is decoded once and then
        // copied.
        m_cache.resize(size_t(count));
        return object(top, 1);
    }

private:
    static Unexpected<QString> fail(QString why) { return Unexpected{std::move(why)}; }
    static quint64 readUnsigned(const uchar* p, int size) {
        quint64 v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    bool inBody(quint64 pos, quint64 length) const {
        // Written as a subtraction so that `pos + length` can never overflow. An object and its
        // payload must also end before the offset table, not just before the trailer.
        return pos <= m_tableStart && length <= m_tableStart - pos;
    }

    // The count in a marker's low half, or the integer after it; moves `pos` past it.
    std::optional<quint64> count(uchar marker, quint64& pos) const {
        const quint64 low = marker & 0x0F;
        if (low != 0x0F)
            return low;
        // A long count follows as an integer object of 1, 2, 4 or 8 bytes, so a marker of 0x1 with
        // a size exponent of at most 3 is required. For example, the bytes 0x11 0x01 0x2C give a
        // count of 300 and advance `pos` by 3.
        if (!inBody(pos, 1) || (m_data[pos] & 0xF0) != 0x10 || (m_data[pos] & 0x0F) > 3)
            return std::nullopt;
        const int size = 1 << (m_data[pos] & 0x0F);
        if (!inBody(pos + 1, quint64(size)))
            return std::nullopt;
        const quint64 value = readUnsigned(m_data + pos + 1, size);
        pos += 1 + quint64(size);
        return value;
    }

    Expected<PlistValue, QString> object(quint64 index, int depth) {
        // Checked before the cache, so an object already read at a shallow depth still fails when
        // it is reached again beyond the limit.
        if (depth > m_maxDepth)
            return fail(QStringLiteral("property list is nested too deeply"));
        if (m_cache[index])
            return *m_cache[index];
        // Sized lazily, on the first object read.
        if (m_busy.size() <= index)
            m_busy.resize(size_t(m_objectCount));
        if (m_busy[index])
            return fail(QStringLiteral("binary property list contains a reference cycle"));
        // The flag is cleared even when the read fails, but a failure then travels all the way up
        // and ends the whole read.
        m_busy[index] = true;
        auto value = read(index, depth);
        m_busy[index] = false;
        if (value)
            m_cache[index] = value.value();
        return value;
    }

    Expected<PlistValue, QString> read(quint64 index, int depth) {
        const quint64 offset =
            readUnsigned(m_data + m_tableStart + index * quint64(m_offsetSize), m_offsetSize);
        // Offsets below eight or inside the offset table are refused before the marker byte is
        // read.
        if (offset < 8 || offset >= m_tableStart)
            return fail(QStringLiteral("binary property list has an object outside its body"));
        const uchar marker = m_data[offset];
        quint64 pos = offset + 1;
        const auto bad = [] { return fail(QStringLiteral("binary property list is damaged")); };
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return PlistValue(marker == 0x09);
            break;
        case 0x1: {
            const int size = 1 << (marker & 0x0F);
            if (size > 16 || !inBody(pos, quint64(size)))
                return bad();
            // Sixteen-byte integers keep their low eight bytes; eight-byte ones are signed.
            const int used = std::min(size, 8);
            // Bytes are taken from the end, so a 16-byte value keeps its low half. The cast makes
            // an 8-byte value with its top bit set negative.
            return PlistValue(qint64(readUnsigned(m_data + pos + size - used, used)));
        }
        case 0x2: {
            const int size = 1 << (marker & 0x0F);
            if ((size != 4 && size != 8) || !inBody(pos, quint64(size)))
                return bad();
            const quint64 bits = readUnsigned(m_data + pos, size);
            // A 4-byte value is read as a float and widened to double.
            return PlistValue(size == 4 ? double(std::bit_cast<float>(quint32(bits)))
                                        : std::bit_cast<double>(bits));
        }
        case 0x3: {
            if (marker != 0x33 || !inBody(pos, 8))
                return bad();
            const double seconds = std::bit_cast<double>(readUnsigned(m_data + pos, 8));
            // The negated form also rejects NaN. The limit times 1000 fits easily in a qint64.
            if (!(std::fabs(seconds) <= kMaxDateSeconds))
                return fail(QStringLiteral("a date is out of range"));
            // For example, 0.5 seconds gives 978307200500 ms, half a second into 2001.
            const qint64 ms = kDateEpochMSecs + qint64(std::llround(seconds * 1000.0));
            return PlistValue(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        }
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x7: {
            const auto length = count(marker, pos);
            const int unit = (marker >> 4) == 0x6 ? 2 : 1;
            // Capping the length at `m_tableStart` keeps `*length * unit` from overflowing before
            // the bounds check.
            if (!length || *length > m_tableStart || !inBody(pos, *length * unit))
                return bad();
            const char* p = reinterpret_cast<const char*>(m_data + pos);
            switch (marker >> 4) {
            case 0x4:
                return PlistValue(QByteArray(p, qsizetype(*length)));
            case 0x6: {
                QString text(qsizetype(*length), Qt::Uninitialized);
                for (quint64 i = 0; i < *length; ++i)
                    text[qsizetype(i)] = QChar(char16_t(readUnsigned(m_data + pos + 2 * i, 2)));
                return PlistValue(std::move(text));
            }
            default:
                return PlistValue(QString::fromUtf8(p, qsizetype(*length)));
            }
        }
        case 0x8: {
            const int size = (marker & 0x0F) + 1;
            if (size > 8 || !inBody(pos, quint64(size)))
                return bad();
            return PlistValue(PlistUid{readUnsigned(m_data + pos, size)});
        }
        case 0xA:
        case 0xD: {
            const bool dictionary = (marker >> 4) == 0xD;
            const auto length = count(marker, pos);
            const quint64 refs = length ? *length * (dictionary ? 2 : 1) : 0;
            // With the length capped, even `refs * m_refSize` (up to 16 times the length) cannot
            // overflow.
            if (!length || *length > m_tableStart || !inBody(pos, refs * quint64(m_refSize)))
                return bad();
            auto ref = [&](quint64 i) -> std::optional<quint64> {
                const quint64 r = readUnsigned(m_data + pos + i * quint64(m_refSize), m_refSize);
                // A reference past the last object is refused here rather than indexing the cache.
                return r < m_objectCount ? std::optional(r) : std::nullopt;
            };
            if (!dictionary) {
                PlistValue::Array items;
                items.reserve(size_t(*length));
                for (quint64 i = 0; i < *length; ++i) {
                    const auto r = ref(i);
                    if (!r)
                        return fail(QStringLiteral("binary property list refers to a missing "
                                                   "object"));
                    auto item = object(*r, depth + 1);
                    if (!item)
                        return item;
                    items.push_back(std::move(item).value());
                }
                return PlistValue(std::move(items));
            }
            PlistValue::Dictionary members;
            for (quint64 i = 0; i < *length; ++i) {
                // All keys come first, then all values: pair `i` is `ref(i)` and `ref(length +
                // i)`.
                const auto k = ref(i), v = ref(*length + i);
                if (!k || !v)
                    return fail(QStringLiteral("binary property list refers to a missing "
                                               "object"));
                auto key = object(*k, depth + 1);
                if (!key)
                    return key;
                if (!key.value().string())
                    return fail(QStringLiteral("binary property list has a dictionary key that "
                                               "is not a string"));
                auto value = object(*v, depth + 1);
                if (!value)
                    return value;
                // A key that repeats keeps the last value read for it.
                members.insert_or_assign(*key.value().string(), std::move(value).value());
            }
            return uidOrDictionary(std::move(members));
        }
        default:
            break;
        }
        return fail(QStringLiteral("property list holds a value of an unknown kind"));
    }

    // A UID written as a dictionary of one integer, "CF$UID", reads as the UID it stands for,
    // as in XML lists.
    static PlistValue uidOrDictionary(PlistValue::Dictionary members) {
        if (members.size() == 1) {
            const auto& [key, value] = *members.begin();
            // A negative integer, another key or more members leave it an ordinary dictionary.
            if (key == QLatin1String("CF$UID") && value.integer() && *value.integer() >= 0)
                return PlistValue(PlistUid{quint64(*value.integer())});
        }
        return PlistValue(std::move(members));
    }

    const uchar* m_data;
    const quint64 m_size;
    const int m_maxDepth;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_tableStart = 0;
    quint64 m_objectCount = 0;
    std::vector<std::optional<PlistValue>> m_cache;
    std::vector<bool> m_busy;
};

} // namespace

Expected<PlistValue, QString> readBinaryPropertyList(const QByteArray& bytes,
                                                     const PlistLimits& limits) {
    // Each call uses a fresh `Reader`, so no cache or busy flag carries over between inputs.
    return Reader(bytes, limits).run();
}

} // namespace pellwick

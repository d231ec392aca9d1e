/*
 * Checks property-list bytes before they are parsed, returning an error message, or an empty
 * string when the input may go on. Binary input goes through BinaryScan: readTrailer validates the
 * 32-byte trailer and the offset table, shapeOf bounds each object's length by the space before
 * the offset table, and run walks references depth first with an explicit stack. That walk finds
 * cycles and sums values and content bytes as if every shared object were copied in place. XML
 * input is scanned tag by tag for NUL characters, nesting depth, matching closing tags and the
 * number of tags.
 */
#include "platform/storage/PlistInputCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pellwick {

namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

// Reads `size` bytes as an unsigned big-endian number; callers keep size within 1..8 so it fits,
// e.g. bytes 01 02 give 258.
quint64 readBigEndian(const uchar* p, int size) {
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Clamps at the largest quint64 instead of wrapping, so a total that has passed a limit stays past
// it however often shared objects add to it.
quint64 saturatingAdd(quint64 a, quint64 b) {
    return a > ~quint64(0) - b ? ~quint64(0) : a + b;
}

// The layout of one object of a binary list, as far as the checks need it.
struct ObjectShape {
    int type = 0;          // the high half of the marker byte
    quint64 bodyStart = 0; // where the references of a container or the contents begin
    quint64 refCount = 0;  // references held (a dictionary holds its keys, then its values)
    quint64 content = 0;   // bytes of string or data contents
};

class BinaryScan {
public:
    BinaryScan(const QByteArray& bytes, const PlistLimits& limits)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(quint64(bytes.size()))
        , m_limits(limits) {}

    QString run();

private:
    QString readTrailer();
    QString shapeOf(quint64 object, ObjectShape& shape) const;
    QString checkKey(quint64 object) const;
    quint64 refAt(quint64 pos) const { return readBigEndian(m_data + pos, m_refSize); }

    const uchar* m_data;
    quint64 m_size;
    const PlistLimits& m_limits;
    // Byte widths from the trailer, each 1..8 once readTrailer succeeds; m_top is the root
    // object's index and m_tableStart the offset table's position, which also serves as the end of
    // the object bodies.
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_tableStart = 0;
};

QString BinaryScan::readTrailer() {
    // Needs at least the header, the trailer and one byte of object data, 41 bytes; the trailer is
    // the last 32 bytes.
    if (m_size < quint64(kHeaderSize + kTrailerSize + 1))
        return QStringLiteral("binary property list is too short");
    const uchar* t = m_data + m_size - kTrailerSize;
    m_offsetSize = t[6];
    m_refSize = t[7];
    m_objectCount = readBigEndian(t + 8, 8);
    m_top = readBigEndian(t + 16, 8);
    m_tableStart = readBigEndian(t + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        return QStringLiteral("binary property list has a bad offset or reference size");
    if (m_objectCount == 0 || m_top >= m_objectCount)
        return QStringLiteral("binary property list has no top object");
    // Checked before run allocates vectors of m_objectCount entries.
    if (m_objectCount > quint64(m_limits.maxValues))
        return QStringLiteral("binary property list holds too many objects");
    const quint64 end = m_size - kTrailerSize;
    // Division keeps this bound free of overflow: objectCount entries of m_offsetSize bytes must
    // fit between m_tableStart and the trailer, so every offset shapeOf reads lies inside the
    // input.
    if (m_tableStart < quint64(kHeaderSize) || m_tableStart > end ||
        m_objectCount > (end - m_tableStart) / quint64(m_offsetSize))
        return QStringLiteral("binary property list has a bad offset table");
    return {};
}

QString BinaryScan::shapeOf(quint64 object, ObjectShape& shape) const {
    const quint64 offset =
        readBigEndian(m_data + m_tableStart + object * m_offsetSize, m_offsetSize);
    // Every object must start after the header and before the offset table, which also makes its
    // marker byte readable.
    if (offset < quint64(kHeaderSize) || offset >= m_tableStart)
        return QStringLiteral("binary property list has an object outside its body");
    const uchar marker = m_data[offset];
    const int type = marker >> 4;
    quint64 pos = offset + 1;
    quint64 length = marker & 0x0F;
    // Strings, data and collections keep their count in the low nibble; 0xF there means the count
    // follows as an integer object whose marker 0x1N gives 2^N bytes, N up to 3. E.g. 5F 10 20 is
    // an ASCII string of 32 bytes.
    const bool sized = type == 0x4 || type == 0x5 || type == 0x6 || type == 0x7 || type >= 0xA;
    if (sized && length == 0x0F) {
        if (pos >= m_tableStart || (m_data[pos] & 0xF0) != 0x10 || (m_data[pos] & 0x0F) > 3)
            return QStringLiteral("binary property list has a bad length");
        const int lengthSize = 1 << (m_data[pos] & 0x0F);
        if (pos + 1 + lengthSize > m_tableStart)
            return QStringLiteral("binary property list has a bad length");
        length = readBigEndian(m_data + pos + 1, lengthSize);
        pos += 1 + lengthSize;
    }
    // pos never passes m_tableStart here, so room is the space left for the body.
    const quint64 room = m_tableStart - pos;
    shape = {};
    shape.type = type;
    switch (type) {
    case 0x4: // data
    case 0x5: // ASCII string
    case 0x7: // UTF-8 string
        shape.content = length;
        break;
    case 0x6: // UTF-16 string: length counts code units
        // When length already exceeds room the doubling is skipped: the check below fails anyway,
        // and doubling a huge length could wrap to a small number that would pass.
        shape.content = length > room ? length : length * 2;
        break;
    case 0xA: // array
    case 0xB: // ordered set
    case 0xC: // set
        shape.refCount = length;
        break;
    case 0xD: // dictionary
        // A dictionary of n entries holds n key references followed by n value references.
        shape.refCount = length > room ? length : length * 2;
        break;
    // Any other type has no references to follow, so its shape keeps zero counts.
    default:
        return {};
    }
    // Comparing refCount with room divided by the reference size avoids multiplying a large count.
    if (shape.content > room || shape.refCount > room / quint64(m_refSize))
        return QStringLiteral("binary property list has an object longer than its body");
    shape.bodyStart = pos;
    return {};
}

// Keys with a NUL character are refused: the XML form cannot hold them, and readers elsewhere take
// keys as C strings.
QString BinaryScan::checkKey(quint64 object) const {
    // A key is measured through its own shape, so its length is bounded like any object's.
    ObjectShape shape;
    if (QString error = shapeOf(object, shape); !error.isEmpty())
        return error;
    const uchar* text = m_data + shape.bodyStart;
    bool nul = false;
    // UTF-16 text is scanned in byte pairs, so only a whole zero code unit counts; a zero byte
    // inside a unit such as 0x0041 does not.
    if (shape.type == 0x5 || shape.type == 0x7)
        nul = std::memchr(text, 0, shape.content) != nullptr;
    else if (shape.type == 0x6)
        for (quint64 i = 0; i + 1 < shape.content && !nul; i += 2)
            nul = text[i] == 0 && text[i + 1] == 0;
    else
        return QStringLiteral("binary property list has a dictionary key that is not a string");
    return nul ? QStringLiteral("binary property list has a key with a NUL character") : QString();
}

QString BinaryScan::run() {
    if (QString error = readTrailer(); !error.isEmpty())
        return error;

    // Unvisited objects were never entered, OnPath ones are on the current stack, so reaching one
    // again is a cycle, and Done ones have final totals that can be reused.
    enum : uchar { Unvisited, OnPath, Done };
    struct Totals {
        quint64 values = 0;
        quint64 content = 0;
    };
    // One entry per object, bounded because readTrailer capped m_objectCount at maxValues.
    std::vector<uchar> state(m_objectCount, Unvisited);
    std::vector<Totals> totals(m_objectCount);
    // A string that many dictionaries share as a key is scanned once.
    std::vector<bool> keyChecked(m_objectCount);
    struct Frame {
        quint64 object;
        ObjectShape shape;
        quint64 next = 0;
    };
    std::vector<Frame> path;
    // enter refuses to grow the path past maxDepth, so this reservation is never exceeded.
    path.reserve(size_t(m_limits.maxDepth));

    // Adds a finished child's totals to its owner and checks the owner at once, so a limit fails
    // as soon as a partial sum passes it.
    auto addTo = [&](Totals& owner, const Totals& part) -> QString {
        owner.values = saturatingAdd(owner.values, part.values);
        owner.content = saturatingAdd(owner.content, part.content);
        if (owner.values > quint64(m_limits.maxValues))
            return QStringLiteral("binary property list holds too many values");
        if (owner.content > quint64(m_limits.maxContentBytes))
            return QStringLiteral("binary property list holds too much content");
        return {};
    };
    auto enter = [&](quint64 object) -> QString {
        if (path.size() >= size_t(m_limits.maxDepth))
            return QStringLiteral("binary property list is nested too deeply");
        Frame frame{object, {}};
        if (QString error = shapeOf(object, frame.shape); !error.isEmpty())
            return error;
        state[object] = OnPath;
        // An object counts as one value plus its own string or data bytes; its children add to
        // this as they finish.
        totals[object] = {1, frame.shape.content};
        path.push_back(frame);
        return {};
    };

    if (QString error = enter(m_top); !error.isEmpty())
        return error;
    while (!path.empty()) {
        Frame& frame = path.back();
        // All references visited: the totals are final and go to the owner, now on top of the
        // stack.
        if (frame.next == frame.shape.refCount) {
            state[frame.object] = Done;
            const Totals done = totals[frame.object];
            path.pop_back();
            // The root has no owner, which ends the walk.
            if (path.empty())
                break;
            if (QString error = addTo(totals[path.back().object], done); !error.isEmpty())
                return error;
            continue;
        }
        // The reference lies inside the body because shapeOf bounded refCount by room.
        const quint64 child = refAt(frame.shape.bodyStart + frame.next * m_refSize);
        ++frame.next;
        if (child >= m_objectCount)
            return QStringLiteral("binary property list refers to a missing object");
        // After the increment next runs 1..refCount, so with refCount 4 (two entries) next values
        // 1 and 2 are keys and 3 and 4 are values.
        if (frame.shape.type == 0xD && frame.next <= frame.shape.refCount / 2 &&
            !keyChecked[child]) {
            if (QString error = checkKey(child); !error.isEmpty())
                return error;
            keyChecked[child] = true;
        }
        // Only an object still on the path can reach itself; a Done object reached again is
        // shared, not a cycle.
        if (state[child] == OnPath)
            return QStringLiteral("binary property list contains a reference cycle");
        // A finished object is shared: its values count again under every reference.
        const QString error =
            state[child] == Done ? addTo(totals[frame.object], totals[child]) : enter(child);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Finds `token` at or after `from`; returns the position after it, or -1.
qsizetype skipPast(const QByteArray& bytes, qsizetype from, const char* token) {
    const qsizetype at = bytes.indexOf(token, from);
    return at < 0 ? -1 : at + qsizetype(std::strlen(token));
}

// "&#0;", "&#x000;" and the like.
bool holdsNulReference(const QByteArray& bytes) {
    // Matches "&#", an optional x or X, one or more zeros and ';': "&#x000;" matches, while "&#;"
    // and "&#10;" do not, as no zero or a non-zero digit stops the scan before ';'.
    for (qsizetype pos = 0; (pos = bytes.indexOf("&#", pos)) >= 0;) {
        pos += 2;
        const bool hex = pos < bytes.size() && (bytes.at(pos) == 'x' || bytes.at(pos) == 'X');
        pos += hex;
        const qsizetype start = pos;
        while (pos < bytes.size() && bytes.at(pos) == '0')
            ++pos;
        if (pos > start && pos < bytes.size() && bytes.at(pos) == ';')
            return true;
    }
    return false;
}

} // namespace

QString checkBinaryPlist(const QByteArray& bytes, const PlistLimits& limits) {
    // The size limit is checked before BinaryScan reads anything.
    if (bytes.size() > limits.maxInputBytes)
        return QStringLiteral("property list is too large");
    return BinaryScan(bytes, limits).run();
}

QString checkXmlPlist(const QByteArray& bytes, const PlistLimits& limits) {
    if (bytes.size() > limits.maxInputBytes)
        return QStringLiteral("property list is too large");
    // Keys become C strings in the property-list library, which aborts on a NUL character;
    // XML allows none anyway, neither raw nor as a character reference.
    if (bytes.contains('\0') || holdsNulReference(bytes))
        return QStringLiteral("XML property list holds a NUL character");
    // Element nesting is counted over every element (plist, dict, array and the scalars), and
    // closing tags must match, so that no stray tag can hide depth from the count.
    static const struct {
        const char* open;
        const char* close;
    } skipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
    const QByteArrayView all(bytes);
    std::vector<QByteArrayView> open;
    qint64 elements = 0;
    qsizetype pos = 0;
    // Each '<' outside a skipped section starts a tag that runs to the next '>'.
    while ((pos = all.indexOf('<', pos)) >= 0) {
        const QByteArrayView rest = all.sliced(pos);
        const auto* skip = std::find_if(std::begin(skipped), std::end(skipped),
                                        [&](const auto& s) { return rest.startsWith(s.open); });
        if (skip != std::end(skipped)) {
            pos = skipPast(bytes, pos, skip->close);
            if (pos < 0)
                return QStringLiteral("XML property list has an unterminated section");
            continue;
        }
        const qsizetype end = all.indexOf('>', pos);
        if (end < 0)
            return QStringLiteral("XML property list has an unterminated tag");
        const bool closing = all.at(pos + 1) == '/';
        // The tag text between '<' or '</' and '>'; its name runs to the first blank or '/'.
        const QByteArrayView tag = all.sliced(pos + 1 + closing, end - pos - 1 - closing);
        qsizetype nameLength = 0;
        while (nameLength < tag.size() && !std::strchr(" \t\r\n/", tag.at(nameLength)))
            ++nameLength;
        const QByteArrayView name = tag.first(nameLength);
        // A closing tag must close the innermost open element by name, e.g. "<dict></array>" is
        // refused.
        if (closing) {
            if (open.empty() || open.back() != name)
                return QStringLiteral("XML property list has a mismatched closing tag");
            open.pop_back();
        } else if (!tag.endsWith('/')) {
            // The plist element itself adds one level.
            if (open.size() > size_t(limits.maxDepth))
                return QStringLiteral("XML property list is nested too deeply");
            // With the check above at most maxDepth + 1 elements are open at once, the plist
            // element taking the extra one; empty tags such as "<true/>" are never pushed.
            open.push_back(name);
        }
        // Every tag, opening, closing or empty, adds one to the count.
        if (++elements > limits.maxValues)
            return QStringLiteral("XML property list holds too many values");
        pos = end + 1;
    }
    return {};
}

} // namespace pellwick

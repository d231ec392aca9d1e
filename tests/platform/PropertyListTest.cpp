/*
 * Tests writing and parsing property lists in the binary and the XML format. The cases cover round
 * trips of every value kind, binary size fields that grow past their smallest form, values the
 * writer refuses, and damaged or hostile input the parser must refuse with a message naming the
 * cause. Helpers build binary lists byte by byte so that malformed lists can be made on purpose:
 * objects come first, then an offset table, then the trailer that locates it.
 */
#include "platform/storage/PropertyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellwick {
namespace {

// One dictionary holds each value kind, nested one level, and is rebuilt on every call so each
// comparison has a fresh value to compare with ==.
PlistValue everyKind() {
    PlistValue::Dictionary inner;
    inner.insert_or_assign("uid", PlistValue(PlistUid{7}));
    inner.insert_or_assign("date", PlistValue(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));
    inner.insert_or_assign("empty", PlistValue(PlistValue::Array{}));
    PlistValue::Dictionary top;
    top.insert_or_assign("yes", PlistValue(true));
    top.insert_or_assign("no", PlistValue(false));
    top.insert_or_assign("negative", PlistValue(qint64(-5)));
    top.insert_or_assign("big", PlistValue(qint64(1) << 40));
    top.insert_or_assign("real", PlistValue(-2.5));
    top.insert_or_assign("ascii", PlistValue("plain"));
    top.insert_or_assign("unicode", PlistValue(QStringLiteral("√2 ≤ ∞ 🥰 <&>")));
    top.insert_or_assign("data", PlistValue(QByteArray("\0\xff<", 3)));
    top.insert_or_assign("list", PlistValue(PlistValue::Array{PlistValue(1), PlistValue("two")}));
    top.insert_or_assign("inner", PlistValue(std::move(inner)));
    return PlistValue(std::move(top));
}

TEST(PropertyList, EveryKindRoundTripsInBothFormats) {
    for (PlistFormat format : {PlistFormat::Binary, PlistFormat::Xml}) {
        auto bytes = writePropertyList(everyKind(), format);
        ASSERT_TRUE(bytes.hasValue()) << bytes.error().toStdString();
        // Binary output starts with the bplist00 header, and XML output must not.
        EXPECT_EQ(bytes.value().startsWith("bplist00"), format == PlistFormat::Binary);
        auto back = parsePropertyList(bytes.value());
        ASSERT_TRUE(back.hasValue()) << back.error().toStdString();
        EXPECT_TRUE(back.value() == everyKind()) << int(format);
    }
}

TEST(PropertyList, BinaryListsKeepStringsWithNulAndGrowTheirSizes) {
    // NUL characters, lengths past the marker's own nibble, more objects than one-byte
    // references reach, and a body past two-byte offsets.
    PlistValue::Array many;
    // 300 objects exceed the 255 a one-byte reference can name, and 70000 bytes of data push later
    // offsets past 65535.
    for (int i = 0; i < 300; ++i)
        many.emplace_back(qint64(i) * 1000003);
    PlistValue::Dictionary top;
    top.insert_or_assign("nul", PlistValue(QString::fromUtf8("a\0b", 3)));
    top.insert_or_assign("nul only", PlistValue(QString(1, QChar(0))));
    top.insert_or_assign("nul beyond ascii", PlistValue(QString::fromUtf8("\0√x\0", 6)));
    top.insert_or_assign("long", PlistValue(QStringLiteral("x").repeated(40)));
    top.insert_or_assign("many", PlistValue(std::move(many)));
    top.insert_or_assign("large", PlistValue(QByteArray(70000, 'd')));
    const PlistValue value(std::move(top));
    auto bytes = writePropertyList(value);
    ASSERT_TRUE(bytes.hasValue()) << bytes.error().toStdString();
    // Held as a UTF-16 string object of three code units.
    EXPECT_TRUE(bytes.value().contains(QByteArray("\x63\0a\0\0\0b", 7)));
    auto back = parsePropertyList(bytes.value());
    ASSERT_TRUE(back.hasValue()) << back.error().toStdString();
    EXPECT_TRUE(back.value() == value);
}

TEST(PropertyList, RefusesToWriteWhatItCouldNotReadBack) {
    const PlistValue nul(QString::fromUtf8("a\0b", 3));
    EXPECT_FALSE(writePropertyList(nul, PlistFormat::Xml).hasValue()) << "XML holds no NUL";
    PlistValue::Dictionary badKey;
    // A NUL in a key is refused in both formats, even in binary, which does hold NUL inside string
    // values.
    badKey.insert_or_assign(QString::fromUtf8("k\0", 2), PlistValue(1));
    for (PlistFormat format : {PlistFormat::Binary, PlistFormat::Xml})
        EXPECT_FALSE(writePropertyList(PlistValue(badKey), format).hasValue()) << int(format);
    const PlistValue farFuture(QDateTime(QDate(9999, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(writePropertyList(farFuture).hasValue());
}

// A binary property list assembled object by object, so that damaged ones can be made.
QByteArray bigEndian(quint64 value, int size) {
    // The most significant byte comes first: bigEndian(0x0102, 4) gives 00 00 01 02.
    QByteArray out;
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

// Counts below 15 go in the marker's low nibble. Larger counts set that nibble to all ones and
// follow it with an eight-byte integer. Each reference takes refSize bytes.
QByteArray arrayOf(const std::vector<quint64>& refs, int refSize) {
    QByteArray out;
    if (refs.size() < 15)
        out.append(char(0xA0 | refs.size()));
    else
        out.append(char(0xAF)).append(char(0x13)).append(bigEndian(refs.size(), 8));
    for (quint64 ref : refs)
        out.append(bigEndian(ref, refSize));
    return out;
}

// The length always follows as a four-byte integer, then that many 'd' bytes.
QByteArray dataOf(qsizetype size) {
    return QByteArray(1, char(0x4F)) + char(0x12) + bigEndian(quint64(size), 4) +
           QByteArray(size, 'd');
}

// Tests override these fields to damage a list: offset size, reference size, object count (the
// real count by default) and the top object's index.
struct Trailer {
    int offsetSize = 4;
    int refSize = 2;
    std::optional<quint64> count;
    quint64 top = 0;
};

// The layout is the header, then each object with its offset recorded, then the offset table, then
// a 32-byte trailer. The trailer holds six zero bytes, the two sizes, and then the count, the top
// index and the table offset in eight bytes each.
QByteArray binaryPlist(const std::vector<QByteArray>& objects, Trailer t = {}) {
    QByteArray out("bplist00");
    std::vector<quint64> offsets;
    for (const QByteArray& object : objects) {
        offsets.push_back(quint64(out.size()));
        out.append(object);
    }
    const quint64 table = quint64(out.size());
    for (quint64 offset : offsets)
        out.append(bigEndian(offset, t.offsetSize));
    out.append(QByteArray(6, '\0')).append(char(t.offsetSize)).append(char(t.refSize));
    out.append(bigEndian(t.count.value_or(objects.size()), 8));
    out.append(bigEndian(t.top, 8)).append(bigEndian(table, 8));
    return out;
}

// Each array refers to the next, ending in a leaf. With doubled, each array refers to the next
// twice, so the fully expanded chain holds 2^0 + 2^1 + ... + 2^(length-1) values, about 2^length.
std::vector<QByteArray> chain(int length, bool doubled) {
    std::vector<QByteArray> objects;
    for (int i = 0; i + 1 < length; ++i) {
        const quint64 next = quint64(i + 1);
        objects.push_back(arrayOf(doubled ? std::vector{next, next} : std::vector{next}, 2));
    }
    objects.push_back(QByteArray("\x51x"));
    return objects;
}

TEST(PropertyList, DamagedOrHostileBinaryInputIsRefused) {
    // This baseline is accepted, so shared references to one object are allowed as such.
    const QByteArray good = binaryPlist({arrayOf({1, 1}, 2), QByteArray("\x51x")});
    ASSERT_TRUE(parsePropertyList(good).hasValue());

    // This is 2 MiB of data; referred to 100 times it expands to 200 MiB, which must be refused
    // although the input is small.
    const QByteArray bigData = dataOf(2 << 20);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"truncated", good.left(good.size() - 1), "bad"},
        {"header only", "bplist00", "too short"},
        {"no top object", binaryPlist({arrayOf({}, 2)}, {.top = 1}), "no top object"},
        {"reference size zero", binaryPlist({arrayOf({}, 2)}, {.refSize = 0}), "reference size"},
        {"object count beyond the table", binaryPlist({arrayOf({}, 2)}, {.count = 1000}),
         "offset table"},
        {"reference to a missing object", binaryPlist({arrayOf({5}, 2)}), "missing object"},
        {"reference cycle", binaryPlist({arrayOf({1}, 2), arrayOf({0}, 2)}), "cycle"},
        {"count beyond the input", binaryPlist({QByteArray("\xAF\x13") + bigEndian(1ull << 60, 8)}),
         "longer than its body"},
        {"string beyond the input",
         binaryPlist({QByteArray("\x5F\x10\x7F"
                                 "abc")}),
         "longer than its body"},
        {"nested too deeply", binaryPlist(chain(1000, false)), "nested too deeply"},
        {"shared references expanding to 2^40 values", binaryPlist(chain(40, true)),
         "too many values"},
        {"a key with a NUL character",
         binaryPlist(
             {QByteArray("\xD1\x00\x01\x00\x02", 5), QByteArray("\x52k\0", 3), QByteArray("\x09")}),
         "NUL"},
        {"a key that is not a string",
         binaryPlist({QByteArray("\xD1\x00\x01\x00\x01", 5), QByteArray("\x09")}), "not a string"},
        {"one big data object referred to many times",
         binaryPlist({arrayOf(std::vector<quint64>(100, 1), 2), bigData}), "too much content"},
    };
    // Each case must fail, and its message must contain the expected words, which shows the
    // intended check caught it.
    for (const auto& c : cases) {
        auto result = parsePropertyList(c.bytes);
        ASSERT_FALSE(result.hasValue()) << c.name;
        EXPECT_TRUE(result.error().contains(c.error))
            << c.name << ": " << result.error().toStdString();
    }
}

TEST(PropertyList, DamagedOrHostileXmlInputIsRefused) {
    // 100,000 nested arrays must be refused by a depth limit.
    const QByteArray deep = "<plist>" + QByteArray("<array>").repeated(100000) +
                            QByteArray("</array>").repeated(100000) + "</plist>";
    // Stray closing tags must be errors, or each one could cancel an opening tag and hide the real
    // depth.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"not XML", "hello", "not a valid property list"},
        {"empty", "", "not a valid property list"},
        {"deep nesting", deep, "nested too deeply"},
        {"stray closing tags hiding depth",
         "<plist>" + QByteArray("<array></string>").repeated(1000) + "</plist>", "mismatched"},
        {"a NUL character in a key", "<plist><dict><key>a&#x00;</key><true/></dict></plist>",
         "NUL"},
        {"unterminated comment", "<plist><!-- <array>", "unterminated"},
        {"unterminated tag", "<plist><array", "unterminated"},
    };
    for (const auto& c : cases) {
        auto result = parsePropertyList(c.bytes);
        ASSERT_FALSE(result.hasValue()) << c.name;
        EXPECT_TRUE(result.error().contains(c.error))
            << c.name << ": " << result.error().toStdString();
    }

    // Comments and character data may hold anything.
    auto commented =
        parsePropertyList("<?xml version=\"1.0\"?><plist version=\"1.0\"><!-- </dict> <array> -->"
                          "<dict><key>k</key><string><![CDATA[<array>]]></string></dict></plist>");
    // Tags inside the comment and the CDATA section are text, not structure, so the dictionary
    // parses with key k.
    ASSERT_TRUE(commented.hasValue()) << commented.error().toStdString();
    ASSERT_TRUE(commented.value().member("k"));
}

} // namespace
} // namespace pellwick

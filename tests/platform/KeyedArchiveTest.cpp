/*
 * Tests the keyed archiver and unarchiver, which write and read NSKeyedArchiver-style binary
 * property lists. archiveRootObject takes a class description and an encoding callback.
 * unarchiveTopLevelObject returns a KeyedDecoder whose decode calls return a value plus a
 * KeyedStatus, so a missing member, a null one, one of the wrong kind and a broken one can be told
 * apart. The uid, dict, list and archiveOf helpers build raw PlistValue trees, used both to
 * compare the archiver's exact output and to feed hand-made damaged archives to the reader.
 */
#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/KeyedUnarchiver.h"
#include "platform/storage/PropertyList.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// The class name, followed by its class chain from most specific to NSObject.
const ArchiveClass kThing{"App.Thing", {"App.Thing", "NSObject"}};

TEST(KeyedArchive, RoundTripsMembersOfEveryKind) {
    auto bytes = archiveRootObject(kThing, [](KeyedEncoder& e) {
        e.encodeString("text", QStringLiteral("x^{2} = √2 ±"));
        e.encodeString("empty", QString());
        // The explicit length of 3 keeps the embedded NUL, which must survive the round trip.
        e.encodeString("nul", QString::fromUtf8("x\0y", 3));
        // Encoding nullopt stores a null, which decodes as Null status, unlike a key that was
        // never written, which decodes as Missing.
        e.encodeString("absent", std::nullopt);
        e.encodeData("bytes", QByteArray("\0\1\2", 3));
        e.encodeInteger("count", -42);
        e.encodeBool("flag", true);
        e.encodeDouble("ratio", 0.25);
        // A member key that starts with "$", like the format's own keys, must still round-trip as
        // an ordinary member.
        e.encodeString("$dollar", QStringLiteral("escaped"));
        e.encodeObject("child", {"App.Part", {"App.Part", "NSObject"}},
                       [](KeyedEncoder& c) { c.encodeString("name", QStringLiteral("inner")); });
    });
    ASSERT_TRUE(bytes.hasValue()) << bytes.error().toStdString();

    auto root = unarchiveTopLevelObject(bytes.value());
    ASSERT_TRUE(root.hasValue()) << root.error().toStdString();
    const KeyedDecoder& d = root.value();
    EXPECT_EQ(d.className(), "App.Thing");
    EXPECT_EQ(d.classes(), QStringList({"App.Thing", "NSObject"}));
    EXPECT_EQ(d.decodeString("text").value, QStringLiteral("x^{2} = √2 ±"));
    EXPECT_EQ(d.decodeString("empty").value, QString());
    EXPECT_EQ(d.decodeString("nul").value, QString::fromUtf8("x\0y", 3));
    EXPECT_EQ(d.decodeString("absent").status, KeyedStatus::Null);
    EXPECT_EQ(d.decodeString("nowhere").status, KeyedStatus::Missing);
    // Decoding a string from an integer or data member reports WrongKind rather than converting
    // the value.
    EXPECT_EQ(d.decodeString("count").status, KeyedStatus::WrongKind);
    EXPECT_EQ(d.decodeString("bytes").status, KeyedStatus::WrongKind);
    EXPECT_EQ(d.decodeData("bytes").value, QByteArray("\0\1\2", 3));
    EXPECT_EQ(d.decodeInteger("count").value, -42);
    EXPECT_EQ(d.decodeBool("flag").value, true);
    EXPECT_EQ(d.decodeDouble("ratio").value, 0.25);
    EXPECT_EQ(d.decodeString("$dollar").value, QStringLiteral("escaped"));
    auto child = d.decodeObject("child");
    ASSERT_TRUE(child.present());
    EXPECT_EQ(child.value->className(), "App.Part");
    EXPECT_EQ(child.value->decodeString("name").value, QStringLiteral("inner"));
}

// Object references in an archive are UIDs holding an index into "$objects".
PlistValue uid(quint64 n) {
    return PlistValue(PlistUid{n});
}

PlistValue dict(std::initializer_list<std::pair<const QString, PlistValue>> members) {
    return PlistValue(PlistValue::Dictionary(members));
}

PlistValue list(std::initializer_list<PlistValue> items) {
    return PlistValue(PlistValue::Array(items));
}

// Builds the top-level dictionary with version 100000, the archiver name and a "$top" root
// reference. The root defaults to 1 because index 0 holds "$null".
PlistValue archiveOf(std::initializer_list<PlistValue> objects, quint64 root = 1) {
    return dict({{"$version", PlistValue(100000)},
                 {"$archiver", PlistValue("NSKeyedArchiver")},
                 {"$top", dict({{"root", uid(root)}})},
                 {"$objects", list(objects)}});
}

// One class record, shared by every SolutionModel object in the archives built below.
const PlistValue kModelClass =
    dict({{"$classname", PlistValue("Vorlane.SolutionModel")},
          {"$classes", list({PlistValue("Vorlane.SolutionModel"), PlistValue("NSObject")})}});

TEST(KeyedArchive, WritesTheFormatsOwnLayout) {
    // Objects are numbered as the format's own writer numbers them: "$null", the root record,
    // its members in the order written, its class record last; absent members refer to "$null";
    // one class record serves every object of that class.
    const ArchiveClass model{"Vorlane.SolutionModel", {"Vorlane.SolutionModel", "NSObject"}};
    auto bytes = archiveRootObject(model, [&](KeyedEncoder& e) {
        e.encodeString("input", QStringLiteral("x^2=4"));
        e.encodeString("output", std::nullopt);
        e.encodeObject("next", model, [](KeyedEncoder& c) { c.encodeString("input", "y"); });
        e.encodeString("stepbystep", QStringLiteral("x^2=4"));
    });
    ASSERT_TRUE(bytes.hasValue());
    ASSERT_TRUE(bytes.value().startsWith("bplist00"));
    auto plist = parsePropertyList(bytes.value());
    ASSERT_TRUE(plist.hasValue());
    // Traced: 0 is "$null" and 1 is the root. Its members give 2 for "input", 0 for the null
    // "output", 3 for the nested object and 4 for that object's "y". The shared class record is 5,
    // and the repeated "x^2=4" is stored again at 6 rather than reusing 2.
    const PlistValue expected = archiveOf({
        PlistValue("$null"),
        dict({{"$class", uid(5)},
              {"input", uid(2)},
              {"output", uid(0)},
              {"next", uid(3)},
              {"stepbystep", uid(6)}}),
        PlistValue("x^2=4"),
        dict({{"$class", uid(5)}, {"input", uid(4)}}),
        PlistValue("y"),
        kModelClass,
        PlistValue("x^2=4"),
    });
    // On a mismatch, prints the XML form of the actual archive, which is easier to read than
    // binary.
    EXPECT_TRUE(plist.value() == expected)
        << writePropertyList(plist.value(), PlistFormat::Xml).value().toStdString();
}

TEST(KeyedArchive, ReadsArchivesWrittenElsewhere) {
    const struct {
        const char* file;
        std::optional<QString> input, output, stepbystep;
    } cases[] = {
        {"archive-plain-strings.bplist", "\\frac{1}{2}+x", QStringLiteral("x=½±√3"),
         "Step 1\nStep 2"},
        {"archive-string-records.bplist", "x^{2}=4", "x=\\pm 2", std::nullopt},
        {"archive-nul-strings.bplist", QString::fromUtf8("x\0=1", 4),
         QString::fromUtf8("\0√2\0", 6), std::nullopt},
    };
    for (const auto& c : cases) {
        QFile file(test::fixturePath(PELLWICK_TEST_DATA, QStringLiteral("fixtures/") + c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        auto root = unarchiveTopLevelObject(file.readAll());
        ASSERT_TRUE(root.hasValue()) << c.file << ": " << root.error().toStdString();
        EXPECT_EQ(root.value().className(), "Vorlane.SolutionModel");
        EXPECT_EQ(root.value().decodeString("input").value, c.input) << c.file;
        EXPECT_EQ(root.value().decodeString("output").value, c.output) << c.file;
        auto steps = root.value().decodeString("stepbystep");
        EXPECT_EQ(steps.value, c.stepbystep) << c.file;
        // A null "stepbystep" in a fixture reads as Null status with no value.
        EXPECT_EQ(steps.status, c.stepbystep ? KeyedStatus::Present : KeyedStatus::Null);
    }
}

// Each case must fail, with an error text that contains the given fragment. A missing class
// reference counts as wrong kind, while a class record lacking a name counts as a broken
// reference.
TEST(KeyedArchive, DamagedArchivesGiveClearErrors) {
    const struct {
        const char* name;
        PlistValue archive;
        const char* error;
    } cases[] = {
        {"another archiver", dict({{"$archiver", PlistValue("Other")}}), "archiver"},
        {"another version",
         dict({{"$archiver", PlistValue("NSKeyedArchiver")}, {"$version", PlistValue(99)}}),
         "version"},
        {"no objects", archiveOf({}), "without objects"},
        {"root beyond the objects", archiveOf({PlistValue("$null")}, 4), "broken reference"},
        {"root without a class", archiveOf({PlistValue("$null"), dict({})}), "wrong kind"},
        {"class beyond the objects", archiveOf({PlistValue("$null"), dict({{"$class", uid(9)}})}),
         "broken reference"},
        {"class record without a name",
         archiveOf({PlistValue("$null"), dict({{"$class", uid(2)}}), dict({})}),
         "broken reference"},
        {"root is an array", archiveOf({PlistValue("$null"), list({})}), "wrong kind"},
    };
    for (const auto& c : cases) {
        auto root = unarchiveTopLevelObject(writePropertyList(c.archive).value());
        ASSERT_FALSE(root.hasValue()) << c.name;
        EXPECT_TRUE(root.error().contains(c.error)) << c.name << ": " << root.error().toStdString();
    }
    EXPECT_FALSE(unarchiveTopLevelObject("not a property list").hasValue());

    // A root that refers to index 0 gives a null decoder, from which every member reads as
    // Missing.
    auto nullRoot =
        unarchiveTopLevelObject(writePropertyList(archiveOf({PlistValue("$null")}, 0)).value());
    ASSERT_TRUE(nullRoot.hasValue());
    EXPECT_TRUE(nullRoot.value().isNull());
    EXPECT_EQ(nullRoot.value().decodeString("input").status, KeyedStatus::Missing);
}

TEST(KeyedArchive, DamagedMembersAreReportedOneByOne) {
    // Indexes: 1 is the root and 2 its class. 3 holds "fine" and 4 the integer 12. 5 is a record
    // with an "NS.string" member but class 6, NSNumber. 7 and 8 refer to each other.
    const PlistValue archive = archiveOf({
        PlistValue("$null"),
        dict({{"$class", uid(2)},
              {"ok", uid(3)},
              {"dangling", uid(99)},
              {"inline", PlistValue("not a reference")},
              {"self", uid(1)},
              {"number", uid(4)},
              {"fakeString", uid(5)},
              {"chain", uid(7)}}),
        kModelClass,
        PlistValue("fine"),
        PlistValue(12),
        dict({{"$class", uid(6)}, {"NS.string", PlistValue("x")}}),
        dict(
            {{"$classname", PlistValue("NSNumber")}, {"$classes", list({PlistValue("NSNumber")})}}),
        dict({{"$class", uid(2)}, {"chain", uid(8)}}),
        dict({{"$class", uid(2)}, {"chain", uid(7)}}),
    });
    auto root = unarchiveTopLevelObject(writePropertyList(archive).value());
    ASSERT_TRUE(root.hasValue()) << root.error().toStdString();
    const KeyedDecoder& d = root.value();
    EXPECT_EQ(d.decodeString("ok").value, QString("fine"));
    const struct {
        const char* key;
        KeyedStatus status;
    } cases[] = {
        {"dangling", KeyedStatus::Broken},  {"inline", KeyedStatus::WrongKind},
        {"number", KeyedStatus::WrongKind}, {"fakeString", KeyedStatus::WrongKind},
        {"absent", KeyedStatus::Missing},
    };
    // A reference past the end is Broken. An inline value, a plain number and a record whose class
    // is not a string class are all WrongKind.
    for (const auto& c : cases)
        EXPECT_EQ(d.decodeString(c.key).status, c.status) << c.key;

    // An object that contains itself, directly or through others, is not entered again.
    EXPECT_EQ(d.decodeObject("self").status, KeyedStatus::Broken);
    auto first = d.decodeObject("chain");
    ASSERT_TRUE(first.present());
    auto second = first.value->decodeObject("chain");
    ASSERT_TRUE(second.present());
    // The chain goes 7 to 8 and back to 7, which is already on the decoding path, so the third
    // step reports Broken.
    EXPECT_EQ(second.value->decodeObject("chain").status, KeyedStatus::Broken);
}

} // namespace
} // namespace pellwick

#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/KeyedUnarchiver.h"
#include "platform/storage/PropertyList.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

const ArchiveClass kThing{"App.Thing", {"App.Thing", "NSObject"}};

TEST(KeyedArchive, RoundTripsMembersOfEveryKind) {
    auto bytes = archiveRootObject(kThing, [](KeyedEncoder& e) {
        e.encodeString("text", QStringLiteral("x^{2} = √2 ±"));
        e.encodeString("empty", QString());
        e.encodeString("absent", std::nullopt);
        e.encodeData("bytes", QByteArray("\0\1\2", 3));
        e.encodeInteger("count", -42);
        e.encodeBool("flag", true);
        e.encodeDouble("ratio", 0.25);
        e.encodeString("$dollar", QStringLiteral("escaped"));
        e.encodeObject("child", {"App.Part", {"App.Part", "NSObject"}},
                       [](KeyedEncoder& c) { c.encodeString("name", QStringLiteral("inner")); });
    });
    ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();

    auto root = unarchiveTopLevelObject(bytes.value());
    ASSERT_TRUE(root.ok()) << root.error().toStdString();
    const KeyedDecoder& d = root.value();
    EXPECT_EQ(d.className(), "App.Thing");
    EXPECT_EQ(d.classes(), QStringList({"App.Thing", "NSObject"}));
    EXPECT_EQ(d.decodeString("text").value, QStringLiteral("x^{2} = √2 ±"));
    EXPECT_EQ(d.decodeString("empty").value, QString());
    EXPECT_EQ(d.decodeString("absent").status, KeyedStatus::Null);
    EXPECT_EQ(d.decodeString("nowhere").status, KeyedStatus::Missing);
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

} // namespace
} // namespace pellwick

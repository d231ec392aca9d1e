#include "platform/storage/Preferences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

TEST(Preferences, TypedValuesSurviveAReopen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs/preferences.plist");
    {
        Preferences prefs(path);
        EXPECT_TRUE(prefs.setString("ns_rateme", "1"));
        EXPECT_TRUE(prefs.setBoolean("user_rated", true));
        EXPECT_TRUE(prefs.setDataArray("LIST", {QByteArray("a"), QByteArray("\0b", 2)}));
        EXPECT_TRUE(prefs.setData("blob", QByteArray("xyz")));
        EXPECT_TRUE(prefs.remove("blob"));
    }
    Preferences prefs(path);
    EXPECT_EQ(prefs.string("ns_rateme"), QString("1"));
    EXPECT_TRUE(prefs.boolean("user_rated"));
    EXPECT_FALSE(prefs.boolean("absent"));
    EXPECT_EQ(prefs.dataArray("LIST"), QList<QByteArray>({QByteArray("a"), QByteArray("\0b", 2)}));
    EXPECT_FALSE(prefs.data("blob"));
    EXPECT_FALSE(prefs.string("user_rated")) << "a Boolean is not a string";
    EXPECT_FALSE(prefs.dataArray("ns_rateme"));
}

} // namespace
} // namespace pellwick

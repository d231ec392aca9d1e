/*
 * Tests Fonts. Registering a font file returns its PostScript name, and registering it again
 * returns the same name. Fonts::named then gives a font of that face at the asked pixel size.
 * Files that are not fonts, and paths that do not exist, are refused. A name that was never
 * registered is turned into a family plus a weight and italic style.
 */
#include "platform/ui/Fonts.h"

#include <QFontInfo>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

const QString fontFile =
    QStringLiteral("/usr/share/texmf/fonts/opentype/public/lm/lmroman10-bolditalic.otf");

TEST(FontsTest, RegisteredFilesAreFoundByTheirPostScriptName) {
    const auto name = Fonts::registerFile(fontFile);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "LMRoman10-BoldItalic");
    // A second registration of the same file yields the same name.
    EXPECT_EQ(Fonts::registerFile(fontFile), name);

    const QFont font = Fonts::named(*name, 22);
    const QFontInfo info(font);
    EXPECT_TRUE(info.family().startsWith("Latin Modern Roman")) << info.family().toStdString();
    EXPECT_TRUE(info.italic());
    EXPECT_EQ(font.pixelSize(), 22);
}

TEST(FontsTest, FilesThatAreNotFontsAreRefused) {
    QTemporaryFile junk;
    ASSERT_TRUE(junk.open());
    junk.write("not a font");
    junk.close();
    EXPECT_FALSE(Fonts::registerFile(junk.fileName()));
    EXPECT_FALSE(Fonts::registerFile("/nonexistent/font.otf"));
}

TEST(FontsTest, UnregisteredNamesGiveTheirFamilyAndStyle) {
    const QFont light = Fonts::named("HelveticaNeue-Light", 20);
    EXPECT_EQ(light.families().first(), "Helvetica Neue");
    EXPECT_EQ(light.weight(), QFont::Light);
    EXPECT_FALSE(light.italic());
    EXPECT_EQ(light.pixelSize(), 20);
    const QFont boldItalic = Fonts::named("Avenir-BoldItalic", 9.6);
    EXPECT_EQ(boldItalic.weight(), QFont::Bold);
    EXPECT_TRUE(boldItalic.italic());
    // A size of 9.6 becomes a pixel size of 10.
    EXPECT_EQ(boldItalic.pixelSize(), 10);
}

} // namespace
} // namespace pellwick

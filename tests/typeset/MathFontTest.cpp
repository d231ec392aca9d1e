/*
 * Checks the maths font layer: constants read from the font scale with the pixel size except the
 * percentages, the characters the editor types map to glyphs, and delimiters offer growing
 * variants and assemblies. It also checks that a missing file or font name produces an error
 * naming it, and that drawing fonts derived from one shared font match fonts read afresh.
 * standardFont loads the standard face and reports any load error with the face's message.
 */
#include "typeset/MathFont.h"
#include "typeset/FontLocator.h"

#include <QFile>
#include <QImage>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in void functions;
// callers check the result with isValid.
MathFont standardFont(double size) {
    QString error;
    auto face = MathFontFace::standard(&error);
    EXPECT_TRUE(face) << error.toStdString();
    return MathFont(face, size);
}

} // namespace

TEST(MathFont, ReadsConstantsAndScalesThemWithTheSize) {
    const MathFont small = standardFont(10), large = standardFont(40);
    ASSERT_TRUE(small.isValid());
    EXPECT_GT(small.axisHeight(), 0);
    // Size 40 is four times size 10, so every length constant, the axis height included, must be
    // exactly four times as large.
    EXPECT_DOUBLE_EQ(large.axisHeight(), 4 * small.axisHeight());
    // Percentages are not lengths: they stay the same at every size.
    EXPECT_EQ(small.constant(MathConstant::ScriptPercentScaleDown),
              large.constant(MathConstant::ScriptPercentScaleDown));
    // The script scale is more than half of full size, and script-script sits below it.
    EXPECT_GT(small.constant(MathConstant::ScriptPercentScaleDown), 50);
    EXPECT_LT(small.constant(MathConstant::ScriptScriptPercentScaleDown),
              small.constant(MathConstant::ScriptPercentScaleDown));
}

TEST(MathFont, MapsTheCharactersTheEditorUses) {
    const MathFont font = standardFont(20);
    for (char32_t c : {U'x', U'1', U'+', U'=', U'\u00D7', U'\u00F7', U'\u221A', U'\u221E',
                       U'\u00B0', U'\u2220', U'\u2265', U'\u2264', U'\u25A1', U'\u25A0', U'\u2044',
                       U'\U0001D465', U'\u2211', U'\u222B'})
        EXPECT_NE(font.glyphFor(c), 0u) << std::hex << static_cast<unsigned>(c);
    // U+E000 is a private-use character the font leaves unmapped, so the lookup gives glyph 0.
    EXPECT_EQ(font.glyphFor(U'\uE000'), 0u);
}

TEST(MathFont, OffersLargerFormsAndAssembliesOfDelimiters) {
    const MathFont font = standardFont(20);
    const auto& face = *font.face();
    const GlyphId paren = font.glyphFor(U'(');
    const auto variants = face.variants(paren, false);
    // More than three variants are needed, so the order check below compares at least three
    // neighbouring pairs.
    ASSERT_GT(variants.size(), 3u);
    for (std::size_t i = 1; i < variants.size(); ++i)
        EXPECT_GE(variants[i].advance, variants[i - 1].advance);
    const GlyphAssembly assembly = face.assembly(paren, false);
    // A stretchable assembly needs at least three parts, and one of them must be an extender that
    // can repeat.
    ASSERT_GE(assembly.parts.size(), 3u);
    EXPECT_TRUE(std::any_of(assembly.parts.begin(), assembly.parts.end(),
                            [](const GlyphPart& p) { return p.extender; }));
    // An italic letter leans out to the right.
    EXPECT_GT(font.italicCorrection(font.glyphFor(U'\U0001D453')), 0); // italic f
}

TEST(MathFont, MissingFontFileGivesAClearError) {
    QString error;
    EXPECT_FALSE(MathFontFace::load("/nonexistent/font.otf", &error));
    EXPECT_TRUE(error.contains("/nonexistent/font.otf"));
    // Pointing the resource variable at a missing directory makes the lookup fail, so the error
    // must name the requested font.
    qputenv("PELLWICK_RESOURCES", "/nonexistent");
    EXPECT_TRUE(FontLocator::locate("nothing-like-this", &error).isEmpty());
    EXPECT_TRUE(error.contains("nothing-like-this"));
}

TEST(MathFont, ASizeMadeFromAnotherDrawsAsOneReadAfresh) {
    // Every size shares the face's first drawing font; each must draw exactly as a font read
    // for that size alone.
    const QString path = FontLocator::locate("math");
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const auto face = MathFontFace::load(path);
    ASSERT_TRUE(face);
    // Asking for size 30 first creates the face's shared drawing font. The loop then derives 17.5,
    // 30 again and 64 from it, covering a fractional size, the same size and a larger one.
    face->rawFont(30);
    for (double size : {17.5, 30.0, 64.0}) {
        const QRawFont made = face->rawFont(size), read(data, size);
        EXPECT_EQ(made.pixelSize(), size);
        EXPECT_EQ(made.ascent(), read.ascent()) << size;
        const QList<quint32> glyphs = read.glyphIndexesForString(QStringLiteral("fx+\u222B"));
        ASSERT_FALSE(glyphs.isEmpty());
        EXPECT_EQ(made.advancesForGlyphIndexes(glyphs), read.advancesForGlyphIndexes(glyphs));
        for (quint32 glyph : glyphs)
            EXPECT_EQ(made.alphaMapForGlyph(glyph), read.alphaMapForGlyph(glyph))
                << size << " glyph " << glyph;
    }
}

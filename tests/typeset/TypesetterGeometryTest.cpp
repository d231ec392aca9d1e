#include "LayoutFixtures.h"

#include "typeset/CompositeDisplay.h"
#include "typeset/GlyphDisplay.h"
#include "typeset/GlyphStretcher.h"
#include "typeset/LatexParser.h"
#include "typeset/LineDisplay.h"
#include "typeset/MathAlphabet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace pellwick;
using namespace pellwick::test;
using MC = MathConstant;

namespace {

template <class T>
const T* only(const MathListDisplay& list, Display::Kind kind) {
    for (const auto& d : list.subDisplays())
        if (d->kind() == kind)
            return static_cast<const T*>(d.get());
    return nullptr;
}

// The ink of a glyph display, y up, in its parent's space.
std::pair<double, double> inkSpan(const GlyphDisplay& d) {
    double low = 1e9, high = -1e9;
    for (const auto& p : d.pieces()) {
        const double y = d.position().y() + p.offset.y();
        low = std::min(low, y - d.font().descent(p.glyph));
        high = std::max(high, y + d.font().ascent(p.glyph));
    }
    return {low, high};
}

} // namespace

TEST(TypesetterGeometry, FractionBarSitsOnTheAxisWithTheFontsGaps) {
    struct Case {
        LineStyle style;
        MC numShift, denShift, numGap, denGap;
    };
    const Case cases[] = {
        {LineStyle::Display, MC::FractionNumeratorDisplayStyleShiftUp,
         MC::FractionDenominatorDisplayStyleShiftDown, MC::FractionNumDisplayStyleGapMin,
         MC::FractionDenomDisplayStyleGapMin},
        {LineStyle::Text, MC::FractionNumeratorShiftUp, MC::FractionDenominatorShiftDown,
         MC::FractionNumeratorGapMin, MC::FractionDenominatorGapMin},
    };
    const MathFont font = mathFont(30);
    for (const Case& c : cases) {
        // A deep numerator (y has a descender) and a tall denominator (a nested fraction) push
        // against the gaps.
        MathList den;
        den.append(fraction(charsList(u"1"), charsList(u"2")));
        const auto root =
            Typesetter::layout(listOf(fraction(charsList(u"y"), std::move(den))), font, c.style);
        const auto* frac = only<FractionDisplay>(*root, Display::Kind::Fraction);
        ASSERT_TRUE(frac);
        const double t = font.constant(MC::FractionRuleThickness);
        EXPECT_DOUBLE_EQ(frac->linePosition(), font.axisHeight());
        EXPECT_DOUBLE_EQ(frac->lineThickness(), t);
        ASSERT_EQ(frac->rules().size(), 1u);
        EXPECT_NEAR(frac->rules()[0].y() + t / 2, font.axisHeight(), 1e-9);
        // The bar spans the wider part.
        EXPECT_NEAR(frac->rules()[0].width(),
                    std::max(frac->numerator()->width(), frac->denominator()->width()), 1e-9);

        const double numShift = frac->numerator()->position().y() - frac->position().y();
        const double denShift = frac->position().y() - frac->denominator()->position().y();
        EXPECT_GE(numShift, font.constant(c.numShift) - 1e-9);
        EXPECT_GE(denShift, font.constant(c.denShift) - 1e-9);
        const double numBottom = numShift - frac->numerator()->descent();
        const double denTop = -denShift + frac->denominator()->ascent();
        EXPECT_GE(numBottom - (font.axisHeight() + t / 2), font.constant(c.numGap) - 1e-9);
        EXPECT_GE((font.axisHeight() - t / 2) - denTop, font.constant(c.denGap) - 1e-9);
        // The denominator is pushed down by its height, so exactly to the gap.
        EXPECT_NEAR((font.axisHeight() - t / 2) - denTop, font.constant(c.denGap), 1e-9);
        // Both parts are centred over each other.
        const double numCentre = frac->numerator()->position().x() + frac->numerator()->width() / 2;
        const double denCentre =
            frac->denominator()->position().x() + frac->denominator()->width() / 2;
        EXPECT_NEAR(numCentre, denCentre, 1e-9);
    }
}

TEST(TypesetterGeometry, ScriptsKeepTheirShiftsAndClearances) {
    const MathFont font = mathFont(30);
    const double scriptSize = 30 * font.constant(MC::ScriptPercentScaleDown) / 100.0;
    struct Case {
        bool sup, sub;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        auto x = MathAtomFactory::atomForCharacter('f');
        if (c.sup)
            x->setSuperscript(charsList(u"2"));
        if (c.sub)
            x->setSubscript(charsList(u"n"));
        const auto root = Typesetter::layout(listOf(std::move(x)), font, LineStyle::Text);
        const MathListDisplay* sup = nullptr;
        const MathListDisplay* sub = nullptr;
        const LineDisplay* base = nullptr;
        for (const auto& d : root->subDisplays()) {
            if (d->kind() == Display::Kind::Line)
                base = static_cast<const LineDisplay*>(d.get());
            if (d->kind() != Display::Kind::MathList)
                continue;
            const auto* s = static_cast<const MathListDisplay*>(d.get());
            EXPECT_EQ(s->index(), 0);
            (s->lineType() == MathListDisplay::LineType::Superscript ? sup : sub) = s;
        }
        ASSERT_TRUE(base);
        EXPECT_TRUE(base->hasScript());
        ASSERT_EQ(sup != nullptr, c.sup);
        ASSERT_EQ(sub != nullptr, c.sub);
        if (sup) {
            const auto* digit = static_cast<const LineDisplay*>(sup->subDisplays().front().get());
            EXPECT_DOUBLE_EQ(digit->font().size(), scriptSize);
            EXPECT_GE(sup->position().y(), font.constant(MC::SuperscriptShiftUp) - 1e-9);
            EXPECT_GE(sup->position().y() - sup->descent(),
                      font.constant(MC::SuperscriptBottomMin) - 1e-9);
            // The superscript clears the slant of the italic f.
            EXPECT_GE(sup->position().x(), base->position().x() + base->width());
        }
        if (sub) {
            EXPECT_LE(sub->position().y(), -font.constant(MC::SubscriptShiftDown) + 1e-9);
            if (!sup) {
                EXPECT_LE(sub->position().y() + sub->ascent(),
                          font.constant(MC::SubscriptTopMax) + 1e-9);
            }
        }
        if (sup && sub) {
            const double gap =
                (sup->position().y() - sup->descent()) - (sub->position().y() + sub->ascent());
            EXPECT_GE(gap, font.constant(MC::SubSuperscriptGapMin) - 1e-9);
            EXPECT_LT(sub->position().x(), sup->position().x());
        }
        // What follows the scripts starts after them and the space after scripts.
        double right = 0;
        for (const auto* s : {sup, sub})
            if (s)
                right = std::max(right, s->position().x() + s->width());
        EXPECT_NEAR(root->width(), right + font.constant(MC::SpaceAfterScript), 1e-9);
    }
}

TEST(TypesetterGeometry, RadicalKeepsItsGapRuleAndDegree) {
    const MathFont font = mathFont(30);
    for (bool withDegree : {false, true}) {
        auto radical = std::make_unique<RadicalAtom>();
        radical->setRadicand(charsList(u"x"));
        if (withDegree)
            radical->setDegree(charsList(u"3"));
        const auto root = Typesetter::layout(listOf(std::move(radical)), font, LineStyle::Text);
        const auto* r = only<RadicalDisplay>(*root, Display::Kind::Radical);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->rules().size(), 1u);
        const QRectF bar = r->rules()[0];
        const double t = font.constant(MC::RadicalRuleThickness);
        EXPECT_DOUBLE_EQ(bar.height(), t);
        const MathListDisplay* radicand = r->radicand();
        EXPECT_GE(bar.y() - radicand->ascent(), font.constant(MC::RadicalVerticalGap) - 1e-9);
        // The bar covers the radicand and starts where the sign ends.
        const auto* sign = static_cast<const GlyphDisplay*>(r->radicalSign());
        EXPECT_NEAR(r->position().x() + bar.x(), sign->position().x() + sign->width(), 1e-9);
        EXPECT_NEAR(bar.width(), radicand->width(), 1e-9);
        // The sign reaches the bar's top and covers the radicand's depth.
        const auto [low, high] = inkSpan(*sign);
        EXPECT_NEAR(high, r->position().y() + bar.y() + t, 0.02 * font.size());
        EXPECT_LE(low, radicand->position().y() - radicand->descent() + 1e-9);
        EXPECT_GE(r->ascent(), bar.y() + t + font.constant(MC::RadicalExtraAscender) - 1e-9);

        ASSERT_EQ(r->degree() != nullptr, withDegree);
        if (withDegree) {
            const MathListDisplay* degree = r->degree();
            // Set small, left of the sign, its bottom raised by the font's share of the sign.
            EXPECT_NEAR(degree->position().x() - r->position().x(),
                        font.constant(MC::RadicalKernBeforeDegree), 1e-9);
            EXPECT_LT(degree->position().x() + degree->width(),
                      sign->position().x() + sign->width());
            const double raise =
                (high - low) * font.constant(MC::RadicalDegreeBottomRaisePercent) / 100;
            EXPECT_NEAR(degree->position().y() - degree->descent(), low + raise, 1e-9);
        }
    }
}

TEST(TypesetterGeometry, LeftRightDelimitersCoverTheirContent) {
    const MathFont font = mathFont(20);
    // Content of growing height: one letter, a fraction, a tower of fractions.
    for (int depth : {0, 1, 4}) {
        MathList content = charsList(u"x");
        for (int i = 0; i < depth; ++i) {
            MathList num = std::move(content);
            content = listOf(fraction(std::move(num), charsList(u"2")));
        }
        auto inner = std::make_unique<InnerAtom>();
        inner->setInnerList(std::move(content));
        inner->setBoundaries(QStringLiteral("("), QStringLiteral(")"));
        const auto root = Typesetter::layout(listOf(std::move(inner)), font, LineStyle::Display);
        const auto* d = only<InnerDisplay>(*root, Display::Kind::Inner);
        ASSERT_TRUE(d);
        const MathListDisplay* body = d->inner();
        for (const Display* delimiter : {d->leftDelimiter(), d->rightDelimiter()}) {
            const auto* g = static_cast<const GlyphDisplay*>(delimiter);
            const auto [low, high] = inkSpan(*g);
            // TeX lets the delimiter fall short of the content by at most a little.
            const double top = body->position().y() + body->ascent();
            const double bottom = body->position().y() - body->descent();
            const double shortfall = 0.5 * font.size();
            EXPECT_GE(high - low, (top - bottom) * 0.901 - 1e-9);
            EXPECT_GE(high - low, (top - bottom) - shortfall - 1e-9);
            // Centred on the axis.
            EXPECT_NEAR((high + low) / 2, font.axisHeight(), 0.05 * font.size());
            const GlyphId plain = font.glyphFor(delimiter == d->leftDelimiter() ? '(' : ')');
            if (depth == 0) {
                EXPECT_EQ(g->pieces().front().glyph, plain);
            } else if (depth == 1) {
                EXPECT_FALSE(g->isAssembly());
            } else {
                EXPECT_TRUE(g->isAssembly());
            }
            if (depth > 0) {
                EXPECT_NE(g->pieces().front().glyph, plain);
            }
        }
        // Left delimiter, content and right delimiter follow each other.
        EXPECT_NEAR(d->leftDelimiter()->position().x() + d->leftDelimiter()->width(),
                    body->position().x(), 1e-9);
        EXPECT_NEAR(body->position().x() + body->width(), d->rightDelimiter()->position().x(),
                    1e-9);
    }
}

TEST(TypesetterGeometry, LimitsGoAboveAndBelowLargeOperatorsInDisplayStyle) {
    const MathFont font = mathFont(20);
    for (LineStyle style : {LineStyle::Display, LineStyle::Text}) {
        auto sum = MathAtomFactory::atomForLatexSymbolName(u"sum");
        ASSERT_TRUE(sum);
        sum->setSubscript(charsList(u"i=1"));
        sum->setSuperscript(charsList(u"n"));
        const auto root = Typesetter::layout(listOf(std::move(sum)), font, style);
        const auto* op = only<LargeOperatorDisplay>(*root, Display::Kind::LargeOperator);
        if (style == LineStyle::Text) {
            // Beside the operator, as scripts.
            EXPECT_FALSE(op);
            EXPECT_EQ(root->subDisplays().size(), 3u);
            continue;
        }
        ASSERT_TRUE(op);
        const auto* glyph = static_cast<const GlyphDisplay*>(op->nucleus());
        const auto [low, high] = inkSpan(*glyph);
        EXPECT_GE(high - low, font.constant(MC::DisplayOperatorMinHeight) - 1e-9);
        const MathListDisplay* upper = op->upperLimit();
        const MathListDisplay* lower = op->lowerLimit();
        ASSERT_TRUE(upper && lower);
        EXPECT_GE(upper->position().y() - upper->descent() -
                      (glyph->position().y() + glyph->ascent()),
                  font.constant(MC::UpperLimitGapMin) - 1e-9);
        EXPECT_GE(upper->position().y() - (glyph->position().y() + glyph->ascent()),
                  font.constant(MC::UpperLimitBaselineRiseMin) - 1e-9);
        EXPECT_GE((glyph->position().y() - glyph->descent()) -
                      (lower->position().y() + lower->ascent()),
                  font.constant(MC::LowerLimitGapMin) - 1e-9);
        EXPECT_GE((glyph->position().y() - glyph->descent()) - lower->position().y(),
                  font.constant(MC::LowerLimitBaselineDropMin) - 1e-9);
        // All three centred on one another (the sum is upright: no italic correction).
        const double centre = glyph->position().x() + glyph->width() / 2;
        EXPECT_NEAR(upper->position().x() + upper->width() / 2, centre, 1e-6);
        EXPECT_NEAR(lower->position().x() + lower->width() / 2, centre, 1e-6);
    }
}

namespace {

std::unique_ptr<MathListDisplay> layoutLatex(QStringView latex, const MathFont& font) {
    const auto list = LatexParser::parse(latex);
    EXPECT_TRUE(list) << latex.toString().toStdString();
    return Typesetter::layout(list ? *list : MathList(), font, LineStyle::Display);
}

// The table of a formula that is a table, or a delimited one.
const TableDisplay* tableOf(const MathListDisplay& root) {
    if (const auto* table = only<TableDisplay>(root, Display::Kind::Table))
        return table;
    const auto* inner = only<InnerDisplay>(root, Display::Kind::Inner);
    return inner ? only<TableDisplay>(*inner->inner(), Display::Kind::Table) : nullptr;
}

} // namespace

TEST(TypesetterGeometry, TablesSpaceColumnsAndRowsAsLatexDoes) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    // Between one pair of an alignment and the next: 2em in aligned and split, none in
    // alignedat.
    const std::pair<QStringView, double> pairs[] = {
        {u"\\begin{aligned}a&=1&b&=2\\end{aligned}", 2 * em},
        {u"\\begin{alignedat}{2}a&=1&b&=2\\end{alignedat}", 0},
    };
    for (const auto& [latex, gap] : pairs) {
        const auto root = layoutLatex(latex, font);
        const TableDisplay* table = tableOf(*root);
        ASSERT_TRUE(table);
        const MathListDisplay* right = table->cell(0, 1);
        const MathListDisplay* next = table->cell(0, 2);
        EXPECT_NEAR(next->position().x() - (right->position().x() + right->width()), gap, 1e-6)
            << latex.toString().toStdString();
    }

    // Plain rows: a baseline skip and a jot apart in amsmath's displays, the array strut
    // (stretched by 1.2 in cases) in arrays.
    const std::pair<QStringView, double> pitches[] = {
        {u"\\begin{gathered}a\\\\b\\end{gathered}", 1.5 * em},
        {u"\\begin{matrix}a\\\\b\\end{matrix}", 1.2 * em},
        {u"\\begin{cases}a\\\\b\\end{cases}", 1.44 * em},
    };
    for (const auto& [latex, pitch] : pitches) {
        const auto root = layoutLatex(latex, font);
        const TableDisplay* table = tableOf(*root);
        ASSERT_TRUE(table);
        EXPECT_NEAR(table->cell(0, 0)->position().y() - table->cell(1, 0)->position().y(), pitch,
                    1e-6)
            << latex.toString().toStdString();
    }

    // Tall rows never touch: a fraction over a sum with limits keeps a gap.
    for (QStringView latex : {u"\\begin{matrix}\\dfrac{a}{b}\\\\\\displaystyle\\sum_{i=1}^{n}"
                              u"\\end{matrix}",
                              u"\\begin{aligned}\\frac{a}{b}\\\\\\sum_{i=1}^{n}i\\end{aligned}"}) {
        const auto root = layoutLatex(latex, font);
        const TableDisplay* table = tableOf(*root);
        ASSERT_TRUE(table);
        const QRectF upper = table->cell(0, 0)->inkBounds();
        const QRectF lower = table->cell(1, 0)->inkBounds();
        EXPECT_GE(upper.y() - (lower.y() + lower.height()), 0.1 * em - 1e-6)
            << latex.toString().toStdString();
    }

    // array keeps its outer padding; the matrices sit right inside their delimiters.
    const std::pair<QStringView, double> paddings[] = {
        {u"\\begin{array}{c}x\\end{array}", em / 2},
        {u"\\begin{bmatrix}x\\end{bmatrix}", 0},
        {u"\\begin{pmatrix}x\\end{pmatrix}", 0},
    };
    for (const auto& [latex, padding] : paddings) {
        const auto root = layoutLatex(latex, font);
        const TableDisplay* table = tableOf(*root);
        ASSERT_TRUE(table);
        EXPECT_NEAR(table->cell(0, 0)->position().x() - table->position().x(), padding, 1e-6)
            << latex.toString().toStdString();
        EXPECT_NEAR(table->width(), table->cell(0, 0)->width() + 2 * padding, 1e-6);
    }
}

TEST(TypesetterGeometry, NarrowAccentsKeepTheirGlyphAndEllipsesTheirSpaces) {
    const MathFont font = mathFont(20);
    const auto accentGlyph = [&](QStringView latex) {
        const auto root = layoutLatex(latex, font);
        const auto* accent = only<AccentDisplay>(*root, Display::Kind::Accent);
        EXPECT_TRUE(accent);
        const auto* glyph = static_cast<const GlyphDisplay*>(accent->accent());
        return glyph->pieces().front().glyph;
    };
    EXPECT_EQ(accentGlyph(u"\\hat{xyz}"), font.glyphFor(0x0302));
    EXPECT_EQ(accentGlyph(u"\\tilde{xyz}"), font.glyphFor(0x0303));
    EXPECT_NE(accentGlyph(u"\\widehat{xyz}"), font.glyphFor(0x0302));

    // 1,\ldots,n: three dots a thin space apart, and a thin space after the comma and before
    // the next one, as TeX's inner formula of punctuation dots has.
    const auto root = layoutLatex(u"1,\\ldots,n", font);
    const auto* line = only<LineDisplay>(*root, Display::Kind::Line);
    ASSERT_TRUE(line);
    const GlyphId comma = font.glyphFor(',');
    const GlyphId dot = font.glyphFor('.');
    const auto& glyphs = line->glyphs();
    const auto& x = line->glyphX();
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_EQ(glyphs[1], comma);
    EXPECT_EQ(glyphs[2], dot);
    EXPECT_EQ(glyphs[4], dot);
    const double thin = 3 * font.mu();
    EXPECT_NEAR(x[2] - (x[1] + font.advance(comma)), thin, 1e-6);
    EXPECT_NEAR(x[3] - (x[2] + font.advance(dot)), thin, 1e-6);
    EXPECT_NEAR(x[5] - (x[4] + font.advance(dot)), thin, 1e-6);
}

TEST(TypesetterGeometry, BigDelimitersTakeTheFourSizesTexGivesThem) {
    // \big to \Bigg stand for 1.2, 1.8, 2.4 and 3 em. The font draws its parentheses a hair
    // under those and other delimiters at sizes of their own (a slash, a bar): each size sets
    // every delimiter as tall as its parentheses, centred on the axis.
    const MathFont font = mathFont(20);
    const double em = font.size();
    const std::pair<QStringView, double> sizes[] = {
        {u"big", 1.2}, {u"Big", 1.8}, {u"bigg", 2.4}, {u"Bigg", 3.0}};
    for (const auto& [command, target] : sizes) {
        std::optional<double> parentheses;
        for (QStringView delimiter : {u"(", u")", u"[", u"\\}", u"\\langle", u"|", u"\\|", u"/",
                                      u"\\backslash", u"\\uparrow"}) {
            const QString latex = QStringLiteral("\\%1%2").arg(command, delimiter);
            const auto root = layoutLatex(latex, font);
            const Display& shown = *root->subDisplays().front();
            ASSERT_TRUE(shown.kind() == Display::Kind::Glyph ||
                        shown.kind() == Display::Kind::GlyphAssembly)
                << latex.toStdString();
            const auto [low, high] = inkSpan(static_cast<const GlyphDisplay&>(shown));
            const double height = (high - low) / em;
            EXPECT_NEAR(height, target, 0.02) << latex.toStdString();
            EXPECT_NEAR(height, parentheses.value_or(height), 0.02) << latex.toStdString();
            EXPECT_NEAR((high + low) / 2, font.axisHeight(), 0.01 * em) << latex.toStdString();
            parentheses = parentheses.value_or(height);
        }
    }
}

TEST(TypesetterGeometry, DoubleOverArrowsSitAsCloseAsTheArrowAccent) {
    // \Overrightarrow's arrow clears its base's ink by as little as \overrightarrow's does,
    // a few hundredths of an em, over capitals and small letters alike.
    const MathFont font = mathFont(20);
    const double em = font.size();
    const double arrowHeight = font.inkRect(font.glyphFor(0x21D2)).height();
    for (QStringView base : {u"AB", u"x"}) {
        const auto single = layoutLatex(QStringLiteral("\\overrightarrow{%1}").arg(base), font);
        const auto* accent = only<AccentDisplay>(*single, Display::Kind::Accent);
        ASSERT_TRUE(accent);
        const double accentGap =
            accent->accent()->inkBounds().y() - accent->accentee()->inkBounds().bottom();
        const auto doubled = layoutLatex(QStringLiteral("\\Overrightarrow{%1}").arg(base), font);
        const auto* stack = only<InnerDisplay>(*doubled, Display::Kind::Inner);
        ASSERT_TRUE(stack);
        const double gap =
            stack->inkBounds().bottom() - arrowHeight - stack->inner()->inkBounds().bottom();
        EXPECT_GT(accentGap, 0.04 * em) << base.toString().toStdString();
        EXPECT_LT(accentGap, 0.1 * em) << base.toString().toStdString();
        EXPECT_NEAR(gap, accentGap, 0.01 * em) << base.toString().toStdString();
    }
}

namespace {

// The superscript and subscript displays of a formula's first atom.
struct Scripts {
    const MathListDisplay *sup = nullptr, *sub = nullptr;
};
Scripts scriptsOf(const MathListDisplay& root) {
    Scripts out;
    for (const auto& d : root.subDisplays()) {
        if (d->kind() != Display::Kind::MathList)
            continue;
        const auto* s = static_cast<const MathListDisplay*>(d.get());
        (s->lineType() == MathListDisplay::LineType::Superscript ? out.sup : out.sub) = s;
    }
    return out;
}

} // namespace

TEST(TypesetterGeometry, PrimesAreSuperscripts) {
    const MathFont font = mathFont(30);
    const double em = font.size();
    const MathFont script = font.withSize(em * font.constant(MC::ScriptPercentScaleDown) / 100);
    const GlyphId prime = script.scriptForm(font.glyphFor(0x2032), 1);
    ASSERT_NE(prime, font.glyphFor(0x2032)) << "the font has script forms of the prime";

    // f': the font's script prime at script size, a superscript's shift up, close to the f.
    const auto alone = layoutLatex(u"f'", font);
    const Scripts s = scriptsOf(*alone);
    ASSERT_TRUE(s.sup && !s.sub);
    const auto* line = only<LineDisplay>(*s.sup, Display::Kind::Line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->glyphs(), std::vector<GlyphId>{prime});
    EXPECT_DOUBLE_EQ(line->font().size(), script.size());
    EXPECT_NEAR(s.sup->position().y(), font.constant(MC::SuperscriptShiftUp), 1e-9);
    const auto* f = only<LineDisplay>(*alone, Display::Kind::Line);
    ASSERT_TRUE(f);
    EXPECT_LT(s.sup->inkBounds().left() - f->inkBounds().right(), 0.1 * em);

    // f'' draws its primes as close as the font's double prime, and x'^2 sets the 2 on the
    // prime's baseline right after it.
    const auto twice = layoutLatex(u"f''", font);
    const auto doubled = layoutLatex(u"f^{\u2033}", font);
    ASSERT_TRUE(scriptsOf(*twice).sup && scriptsOf(*doubled).sup);
    EXPECT_NEAR(scriptsOf(*twice).sup->inkBounds().width(),
                scriptsOf(*doubled).sup->inkBounds().width(), 1e-6);
    const auto squared = layoutLatex(u"x'^2", font);
    const Scripts x = scriptsOf(*squared);
    ASSERT_TRUE(x.sup && !x.sub);
    const auto* primeAndTwo = only<LineDisplay>(*x.sup, Display::Kind::Line);
    ASSERT_TRUE(primeAndTwo);
    ASSERT_EQ(primeAndTwo->glyphs().size(), 2u);
    EXPECT_EQ(primeAndTwo->glyphs()[0], prime);
    EXPECT_DOUBLE_EQ(primeAndTwo->glyphX()[1], script.advance(prime));

    // A subscript goes under the prime and leaves it where it was.
    for (QStringView latex : {u"f'_n", u"f_{n}^{\\prime}"}) {
        const auto root = layoutLatex(latex, font);
        const Scripts both = scriptsOf(*root);
        ASSERT_TRUE(both.sup && both.sub) << latex.toString().toStdString();
        EXPECT_EQ(both.sup->position(), s.sup->position());
        EXPECT_LE(both.sub->position().y(), -font.constant(MC::SubscriptShiftDown) + 1e-9);
    }
}

TEST(TypesetterGeometry, ModuloIsUprightWithAmsmathsSpacing) {
    // a \bmod b: "mod" upright, 5mu from each neighbour in text and in scripts alike.
    const MathFont font = mathFont(20);
    const MathFont script = font.withSize(20 * font.constant(MC::ScriptPercentScaleDown) / 100);
    for (const bool inScript : {false, true}) {
        const auto root = layoutLatex(inScript ? u"x^{a\\bmod b}" : u"a\\bmod b", font);
        const MathListDisplay* list = inScript ? scriptsOf(*root).sup : root.get();
        ASSERT_TRUE(list);
        const auto* line = only<LineDisplay>(*list, Display::Kind::Line);
        ASSERT_TRUE(line);
        const MathFont& f = inScript ? script : font;
        const std::vector<GlyphId> expected{f.glyphFor(styledCodePoint('a', FontStyle::Default)),
                                            f.glyphFor('m'), f.glyphFor('o'), f.glyphFor('d'),
                                            f.glyphFor(styledCodePoint('b', FontStyle::Default))};
        ASSERT_EQ(line->glyphs(), expected);
        const auto& x = line->glyphX();
        const double aEnd =
            f.advance(expected[0]) + f.italicCorrection(expected[0]); // before an upright word
        EXPECT_NEAR(x[1] - aEnd, 5 * f.mu(), 1e-9) << inScript;
        EXPECT_NEAR(x[4] - (x[3] + f.advance(expected[3])), 5 * f.mu(), 1e-9) << inScript;
    }
}

TEST(TypesetterGeometry, PodAndItsKinAreSetOffAsAmsmathSetsThem) {
    // Off by 18mu in a display and by 8mu (\mod 12mu) in text; "mod" upright and 6mu before the
    // argument.
    const MathFont font = mathFont(20);
    const double mu = font.mu();
    auto advances = [&](QStringView text) {
        double width = 0;
        for (QChar c : text)
            width += font.advance(font.glyphFor(c.unicode()));
        return width;
    };
    struct Case {
        QStringView latex;
        LineStyle style;
        double space; // mu
        QStringView before, after;
        double gap; // mu
    };
    const Case cases[] = {
        {u"\\pmod{n}", LineStyle::Display, 18, u"(mod", u")", 6},
        {u"\\pmod{n}", LineStyle::Text, 8, u"(mod", u")", 6},
        {u"\\pod{n}", LineStyle::Text, 8, u"(", u")", 0},
        {u"\\mod{n}", LineStyle::Display, 18, u"mod", u"", 6},
        {u"\\mod{n}", LineStyle::Text, 12, u"mod", u"", 6},
    };
    for (const Case& c : cases) {
        const auto list = LatexParser::parse(c.latex);
        ASSERT_TRUE(list);
        const auto root = Typesetter::layout(*list, font, c.style);
        const auto* enclosure = only<InnerDisplay>(*root, Display::Kind::Inner);
        ASSERT_TRUE(enclosure) << c.latex.toString().toStdString();
        const MathListDisplay* argument = enclosure->inner();
        const double argumentX = c.space * mu + advances(c.before) + c.gap * mu;
        EXPECT_NEAR(enclosure->offsetOf(argument).x(), argumentX, 1e-9)
            << c.latex.toString().toStdString() << " " << int(c.style);
        EXPECT_NEAR(enclosure->width(), argumentX + argument->width() + advances(c.after), 1e-9)
            << c.latex.toString().toStdString() << " " << int(c.style);
    }
}

namespace {

// The size of the first line of glyphs in a display.
double firstLineSize(const Display& d) {
    switch (d.kind()) {
    case Display::Kind::Line:
        return static_cast<const LineDisplay&>(d).font().size();
    case Display::Kind::MathList:
        for (const auto& sub : static_cast<const MathListDisplay&>(d).subDisplays()) {
            if (const double size = firstLineSize(*sub); size > 0)
                return size;
        }
        return 0;
    case Display::Kind::Inner:
        return firstLineSize(*static_cast<const InnerDisplay&>(d).inner());
    default:
        return 0;
    }
}

} // namespace

TEST(TypesetterGeometry, SizeCommandsScaleFromTheLabelsSize) {
    // LaTeX's sizes at 10pt, relative to the label's size however they nest.
    const MathFont font = mathFont(20);
    const std::pair<QStringView, double> cases[] = {
        {u"{\\tiny x}", 5},
        {u"{\\scriptsize x}", 7},
        {u"{\\footnotesize x}", 8},
        {u"{\\small x}", 9},
        {u"{\\normalsize x}", 10},
        {u"{\\large x}", 12},
        {u"{\\Large x}", 14.4},
        {u"{\\LARGE x}", 17.28},
        {u"{\\huge x}", 20.74},
        {u"{\\Huge x}", 24.88},
        {u"{\\large{\\tiny x}}", 5},
        // In text too, for the rest of the text's group.
        {u"\\text{\\large x}", 12},
        {u"\\textbf{\\small x}", 9},
        {u"\\text{{\\tiny\\Huge x} y}", 24.88},
    };
    for (const auto& [latex, points] : cases) {
        EXPECT_NEAR(firstLineSize(*layoutLatex(latex, font)), 20 * points / 10, 0.02)
            << latex.toString().toStdString();
    }
    // In a script, the script size of the size asked for.
    const auto scripted = layoutLatex(u"y^{\\large x}", font);
    ASSERT_TRUE(scriptsOf(*scripted).sup);
    EXPECT_NEAR(firstLineSize(*scriptsOf(*scripted).sup),
                24 * font.constant(MC::ScriptPercentScaleDown) / 100, 1e-9);
    // What follows the group keeps the label's size.
    const auto root = layoutLatex(u"{\\Huge x}x", font);
    const auto* after = only<LineDisplay>(*root, Display::Kind::Line);
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->font().size(), 20);
}

TEST(TypesetterGeometry, TextKeepsItsFacesAndSizes) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    // Each face draws the letters of its alphabet; the switches start from upright roman,
    // emphasis turns italic text upright.
    const std::pair<QStringView, char32_t> faces[] = {
        {u"\\text{a}", 'a'},
        {u"\\textbf{a}", 0x1D41A},
        {u"\\textit{a}", 0x1D44E},
        {u"\\emph{a}", 0x1D44E},
        {u"\\textit{\\emph{a}}", 'a'},
        {u"\\textbf{\\textit{a}}", 0x1D482},
        {u"\\textsf{a}", 0x1D5BA},
        {u"\\textsf{\\textbf{a}}", 0x1D5EE},
        {u"\\texttt{a}", 0x1D68A},
        {u"\\text{\\bf a}", 0x1D41A},
        {u"\\textit{\\bf a}", 0x1D41A},
        {u"\\text{\\it a}", 0x1D44E},
        {u"\\text{{\\bf b} a}", 'a'},
        {u"\\textbf{1}", 0x1D7CF},
    };
    for (const auto& [latex, character] : faces) {
        const auto root = layoutLatex(latex, font);
        const LineDisplay* line = nullptr;
        for (const auto& d : root->subDisplays()) {
            if (d->kind() == Display::Kind::Line)
                line = static_cast<const LineDisplay*>(d.get());
        }
        ASSERT_TRUE(line) << latex.toString().toStdString();
        EXPECT_EQ(line->glyphs().back(), font.glyphFor(character))
            << latex.toString().toStdString();
    }
    // Bold text is wider than roman and taller; typewriter letters and spaces are all one width.
    const auto width = [&](QStringView latex) { return layoutLatex(latex, font)->width(); };
    EXPECT_GT(width(u"\\textbf{Note: it holds}"), 1.05 * width(u"\\text{Note: it holds}"));
    EXPECT_GT(layoutLatex(u"\\textbf{x}", font)->ascent(),
              layoutLatex(u"\\text{x}", font)->ascent());
    EXPECT_NEAR(width(u"\\texttt{i m}"), 3 * 0.525 * em, 0.01 * em);
    EXPECT_NEAR(width(u"\\texttt{iii}"), width(u"\\texttt{mmm}"), 1e-9);
    // A size inside text scales the rest of its group, and the group only.
    const auto high = [&](QStringView latex) {
        const auto root = layoutLatex(latex, font);
        return root->ascent() + root->descent();
    };
    EXPECT_NEAR(high(u"\\text{\\Large H}"), 1.44 * high(u"\\text{H}"), 0.01 * em);
    EXPECT_NEAR(high(u"\\text{{\\tiny H} H}"), high(u"\\text{H}"), 1e-9);
    EXPECT_NEAR(width(u"\\text{a \\small b}"), width(u"\\text{a }") + 0.9 * width(u"\\text{b}"),
                1e-6);
}

TEST(TypesetterGeometry, OperatorNamesKeepTheirSpacesAndSymbols) {
    // \operatorname{arg\,max} is "arg" and "max" a thin space apart; \operatorname{\Gamma} an
    // upright capital gamma.
    const MathFont font = mathFont(20);
    const auto width = [&](QStringView latex) { return layoutLatex(latex, font)->width(); };
    EXPECT_NEAR(width(u"\\operatorname{arg\\,max}"),
                width(u"\\operatorname{argmax}") + 3 * font.mu(), 1e-9);
    EXPECT_NEAR(width(u"\\operatorname{a\\quad b}"), width(u"\\operatorname{ab}") + font.size(),
                1e-9);
    const auto gamma = layoutLatex(u"\\operatorname{\\Gamma}", font);
    const auto* line = only<LineDisplay>(*gamma, Display::Kind::Line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->glyphs(), std::vector<GlyphId>{font.glyphFor(0x0393)});

    // A name's "*" and "-" are text's asterisk and hyphen, as amsmath sets them.
    const auto signs = layoutLatex(u"\\operatorname{x*y-z}", font);
    const auto* name = only<LineDisplay>(*signs, Display::Kind::Line);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->glyphs(),
              (std::vector<GlyphId>{font.glyphFor('x'), font.glyphFor('*'), font.glyphFor('y'),
                                    font.glyphFor('-'), font.glyphFor('z')}));

    // \mathop keeps its letters in the maths italic they were written in.
    for (QStringView latex : {u"\\mathop{x}\\limits^{a}_{b}", u"a\\mathop{x}b"}) {
        const auto root = layoutLatex(latex, font);
        const MathListDisplay* body = nullptr;
        if (const auto* op = only<LargeOperatorDisplay>(*root, Display::Kind::LargeOperator))
            body = static_cast<const InnerDisplay*>(op->nucleus())->inner();
        else if (const auto* inner = only<InnerDisplay>(*root, Display::Kind::Inner))
            body = inner->inner();
        ASSERT_TRUE(body) << latex.toString().toStdString();
        const auto* letter = only<LineDisplay>(*body, Display::Kind::Line);
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->glyphs(),
                  std::vector<GlyphId>{font.glyphFor(styledCodePoint(U'x', FontStyle::Default))});
    }

    // A colour box holds text: upright, its spaces kept.
    const auto boxed = layoutLatex(u"\\colorbox{yellow}{a b}", font);
    const auto* box = only<InnerDisplay>(*boxed, Display::Kind::Inner);
    ASSERT_TRUE(box);
    const auto* text = only<LineDisplay>(*box->inner(), Display::Kind::Line);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->glyphs().front(), font.glyphFor('a'));
    EXPECT_NEAR(box->inner()->width(),
                font.advance(font.glyphFor('a')) + font.size() / 3 +
                    font.advance(font.glyphFor('b')),
                1e-9);
}

TEST(TypesetterGeometry, VerticalAndDiagonalDotsStandAsTallAsTexSetsThem) {
    // Periods raised as plain TeX and the mathdots package raise them, in a box 1.4 em above a
    // period's height so that matrix rows around them stand apart.
    const MathFont font = mathFont(20);
    const double em = font.size(), mu = font.mu();
    const GlyphId dot = font.glyphFor('.');
    const double period = font.advance(dot);
    struct Case {
        QStringView latex;
        std::vector<double> x, raise; // in em, x from the symbol's start
        double width;
    };
    const double step = (period + 2 * mu) / em, side = mu / em;
    const Case cases[] = {
        {u"\\vdots", {0, 0, 0}, {0.8, 0.4, 0}, period},
        {u"\\ddots", {side, side + step, side + 2 * step}, {0.7, 0.4, 0.1}, 3 * period + 6 * mu},
        {u"\\iddots", {side, side + step, side + 2 * step}, {0.1, 0.4, 0.7}, 3 * period + 6 * mu},
    };
    for (const Case& c : cases) {
        const auto root = layoutLatex(c.latex, font);
        const auto* line = only<LineDisplay>(*root, Display::Kind::Line);
        ASSERT_TRUE(line) << c.latex.toString().toStdString();
        ASSERT_EQ(line->glyphs(), std::vector<GlyphId>(3, dot));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(line->glyphX()[i], c.x[i] * em, 1e-9) << c.latex.toString().toStdString();
            EXPECT_NEAR(line->glyphRaise(i), c.raise[i] * em, 1e-9)
                << c.latex.toString().toStdString();
        }
        EXPECT_NEAR(root->width(), c.width, 1e-9) << c.latex.toString().toStdString();
        EXPECT_NEAR(root->ascent(), 1.4 * em + font.ascent(dot), 1e-9);
        EXPECT_NEAR(root->descent(), 0, 1e-9);
        const auto [lowest, highest] = std::minmax_element(c.raise.begin(), c.raise.end());
        EXPECT_NEAR(root->inkBounds().height(),
                    (*highest - *lowest) * em + font.inkRect(dot).height(), 1e-9);
    }
}

TEST(TypesetterGeometry, ColouringACharacterReachesEveryGlyphItDraws) {
    // An ellipsis draws three dots for one character, and \not a combining mark over its
    // symbol: colouring the character colours them all, and nothing of the letter after it.
    const MathFont font = mathFont(40);
    for (QStringView latex : {u"\\ldots x", u"\\cdots x", u"\\not\\alpha x"}) {
        const auto root = layoutLatex(latex, font);
        auto* line = const_cast<LineDisplay*>(only<LineDisplay>(*root, Display::Kind::Line));
        ASSERT_TRUE(line);
        const qsizetype symbol = line->atomNucleus(0).size();
        line->setCharacterColor(0, symbol, Qt::red);
        QImage image(QSize(int(root->width()) + 20, 80), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            root->draw(painter, {10, 60});
        }
        // Up to the letter's ink everything drawn is red; the letter is black.
        const double letterX = 10 + root->position().x() + line->position().x() +
                               line->glyphX().back() + font.inkRect(line->glyphs().back()).left();
        int red = 0, black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() > 200)
                    continue;
                if (x < letterX - 1) {
                    EXPECT_GT(c.red() - c.green(), 40)
                        << latex.toString().toStdString() << " at " << x << "," << y;
                    ++red;
                } else {
                    ++black;
                }
            }
        }
        EXPECT_GT(red, 0);
        EXPECT_GT(black, 0);
    }
}

TEST(TypesetterGeometry, ArrayRulesFrameTheCells) {
    const MathFont font = mathFont(20);
    const auto root = layoutLatex(
        u"\\begin{array}{|c:c|}\\hline a&b\\\\\\hdashline c&\\dfrac{1}{2}\\\\\\hline\\end{array}",
        font);
    const TableDisplay* table = tableOf(*root);
    ASSERT_TRUE(table);
    const QRectF box = table->bounds().translated(-table->position());
    int across = 0, down = 0, dashes = 0;
    for (const QRectF& rule : table->rules()) {
        if (std::abs(rule.width() - box.width()) < 1e-9)
            ++across;
        else if (std::abs(rule.height() - box.height()) < 1e-9)
            ++down;
        else
            ++dashes;
    }
    // \hline above and below, | on each side; the dashed ones in pieces.
    EXPECT_EQ(across, 2);
    EXPECT_EQ(down, 2);
    EXPECT_GT(dashes, 4);
    // The cells lie inside the frame, and the dashed rule between the rows clears both.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRectF ink = table->cell(row, column)->inkBounds().translated(-table->position());
            EXPECT_TRUE(box.contains(ink)) << row << " " << column;
        }
    }
    const double upperInk = table->cell(0, 0)->inkBounds().y() - table->position().y();
    const double lowerInk = table->cell(1, 1)->inkBounds().bottom() - table->position().y();
    QRectF dashedAcross, dashedDown;
    for (const QRectF& rule : table->rules()) {
        if (rule.height() < rule.width() && rule.width() < box.width()) {
            EXPECT_LT(rule.bottom(), upperInk);
            EXPECT_GT(rule.y(), lowerInk);
            dashedAcross |= rule;
        } else if (rule.width() < rule.height() && rule.height() < box.height()) {
            dashedDown |= rule;
        }
    }
    // Dashed rules start and end with a dash, so they meet the frame at both ends.
    EXPECT_NEAR(dashedAcross.left(), box.left(), 1e-9);
    EXPECT_NEAR(dashedAcross.right(), box.right(), 1e-9);
    EXPECT_NEAR(dashedDown.top(), box.top(), 1e-9);
    EXPECT_NEAR(dashedDown.bottom(), box.bottom(), 1e-9);
}

TEST(TypesetterGeometry, EnclosuresAndStacksKeepTheirContentInPlace) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    const auto x = layoutLatex(u"x", font);
    // \boxed pads and frames; \phantom keeps the room and draws nothing; \smash draws and takes
    // no height.
    struct Case {
        QStringView latex;
        double width, ascent;
        bool ink;
    };
    const double framed = 2 * (0.3 + 0.04) * em;
    const Case cases[] = {
        {u"\\boxed{x}", x->width() + framed, x->ascent() + framed / 2, true},
        {u"\\phantom{x}", x->width(), x->ascent(), false},
        {u"\\smash{x}", x->width(), 0, true},
        {u"\\cancel{x}", x->width(), x->ascent(), true},
    };
    for (const Case& c : cases) {
        const auto root = layoutLatex(c.latex, font);
        EXPECT_NEAR(root->width(), c.width, 1e-6) << c.latex.toString().toStdString();
        EXPECT_NEAR(root->ascent(), c.ascent, 1e-6) << c.latex.toString().toStdString();
        EXPECT_EQ(!root->inkBounds().isNull(), c.ink) << c.latex.toString().toStdString();
    }

    // A phasor's angle: a rule under the list and a side at its left, both clear of it.
    const auto phase = layoutLatex(u"\\phase{x}", font);
    const QRectF angle = phase->inkBounds();
    EXPECT_LT(angle.y(), -x->descent() - 0.05 * em);
    EXPECT_GT(angle.bottom(), x->ascent() + 0.05 * em);
    EXPECT_GT(phase->width(), x->width() + 0.3 * em);

    // A cancelling stroke reaches past a single letter's box above and below, steeper than the
    // letter's own diagonal, so that it shows.
    const auto cancelled = layoutLatex(u"\\cancel{x}", font);
    const QRectF struck = cancelled->inkBounds();
    EXPECT_GT(struck.bottom(), x->ascent() + 0.15 * em);
    EXPECT_LT(struck.top(), -x->descent() - 0.15 * em);
    EXPECT_LT(struck.width(), x->width() + 0.05 * em);

    // \xrightarrow and its kin grow with their label, which sits above the arrow; \overset
    // centres its script over the base and above it.
    for (QStringView arrowCommand : {u"xrightarrow", u"xrightleftharpoons"}) {
        const QString command = QStringLiteral("\\%1").arg(arrowCommand);
        const auto shortArrow = layoutLatex(QString(command + QStringLiteral("{f}")), font);
        const auto longArrow =
            layoutLatex(QString(command + QStringLiteral("{f\\circ g\\circ h}")), font);
        EXPECT_GT(longArrow->width(), shortArrow->width() + 0.5 * em) << command.toStdString();
        for (const auto* root : {shortArrow.get(), longArrow.get()}) {
            const auto* stack = only<InnerDisplay>(*root, Display::Kind::Inner);
            ASSERT_TRUE(stack);
            const QRectF arrow = stack->inner()->inkBounds(), all = stack->inkBounds();
            EXPECT_GT(arrow.width(), 0.9 * all.width()) << command.toStdString();
            EXPECT_GT(all.bottom(), arrow.bottom() + 0.3 * em) << command.toStdString();
        }
    }
    const auto over = layoutLatex(u"\\overset{!}{=}", font);
    const auto* set = only<InnerDisplay>(*over, Display::Kind::Inner);
    ASSERT_TRUE(set);
    const QRectF base = set->inner()->inkBounds(), all = set->inkBounds();
    EXPECT_NEAR(base.center().x(), all.center().x(), 0.05 * em);
    EXPECT_GT(all.bottom(), base.bottom() + 0.3 * em);
}

TEST(TypesetterGeometry, TagsStandFlushRightBesideTheirRows) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    const auto root =
        layoutLatex(u"\\begin{gather}a\\tag{1}\\\\bbbbbbbb\\\\c\\tag{22}\\end{gather}", font);
    const auto* table = tableOf(*root);
    ASSERT_TRUE(table);
    const MathListDisplay *first = table->tag(0), *last = table->tag(2);
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(table->tag(1));
    // On their rows' baselines, flush right together, a qquad clear of the widest row, and
    // inside the formula's width.
    EXPECT_NEAR(first->position().y(), table->cell(0, 0)->position().y(), 1e-6);
    EXPECT_NEAR(last->position().y(), table->cell(2, 0)->position().y(), 1e-6);
    EXPECT_NEAR(first->bounds().right(), last->bounds().right(), 1e-6);
    EXPECT_GE(last->bounds().left(), table->cell(1, 0)->bounds().right() + 2 * em - 1e-6);
    EXPECT_NEAR(root->width(), last->bounds().right(), 1e-6);
}

TEST(TypesetterGeometry, BracesSpanTheirBaseWithTheLabelBeyond) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    // Short bases take one of the brace's sizes, long ones an assembly: either way the brace
    // spans the base and reaches at most a little past it (the next size up), on the side it is
    // written for, with the label centred beyond it.
    for (QStringView latex : {u"\\overbrace{a+b}^{n}", u"\\underbrace{a+b+c+d+e+f+g+h+i+j}_{n}",
                              u"\\overgroup{a+b+c+d}^{n}"}) {
        const bool over = latex.startsWith(u"\\over");
        const auto root = layoutLatex(latex, font);
        const auto* stack = only<InnerDisplay>(*root, Display::Kind::Inner);
        ASSERT_TRUE(stack) << latex.toString().toStdString();
        const QRectF base = stack->inner()->inkBounds(), all = stack->inkBounds();
        EXPECT_GT(all.width(), base.width() - 0.05 * em) << latex.toString().toStdString();
        EXPECT_LT(all.width(), stack->inner()->width() + 0.4 * em)
            << latex.toString().toStdString();
        EXPECT_NEAR(base.center().x(), all.center().x(), 0.1 * em)
            << latex.toString().toStdString();
        // Brace and label add more than a label alone would.
        const double beyond = over ? all.bottom() - base.bottom() : base.y() - all.y();
        EXPECT_GT(beyond, 0.8 * em) << latex.toString().toStdString();
        EXPECT_LT(beyond, 2 * em) << latex.toString().toStdString();
    }
    // A label wider than its base widens the atom and sits centred over the brace.
    const auto wide = layoutLatex(u"\\overbrace{x}^{\\text{a long label}}", font);
    const auto* stack = only<InnerDisplay>(*wide, Display::Kind::Inner);
    ASSERT_TRUE(stack);
    EXPECT_GT(stack->width(), stack->inner()->width() + 2 * em);
    EXPECT_NEAR(stack->inner()->inkBounds().center().x(), stack->inkBounds().center().x(),
                0.1 * em);
}

TEST(TypesetterGeometry, BoxesOfTheCommonPackagesSitWhereLatexPutsThem) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    // Laps take no room: what they hold overlaps what follows, what precedes, or both alike.
    const auto x = layoutLatex(u"x", font);
    const std::pair<QStringView, double> laps[] = {
        {u"\\mathrlap{x}", 0}, {u"\\mathllap{x}", -1}, {u"\\mathclap{x}", -0.5}};
    for (const auto& [latex, shift] : laps) {
        const auto root = layoutLatex(latex, font);
        EXPECT_NEAR(root->width(), 0, 1e-9) << latex.toString().toStdString();
        EXPECT_NEAR(root->inkBounds().x(), x->inkBounds().x() + shift * x->width(), 1e-6)
            << latex.toString().toStdString();
    }
    // \rule is the box it asks for, raised as asked; \raisebox lifts its text and keeps its
    // width; \vcenter puts the middle of what it holds on the axis.
    const auto rule = layoutLatex(u"\\rule[-0.25em]{0.5em}{1em}", font);
    EXPECT_NEAR(rule->width(), 0.5 * em, 1e-9);
    EXPECT_NEAR(rule->ascent(), 0.75 * em, 1e-9);
    EXPECT_NEAR(rule->descent(), 0.25 * em, 1e-9);
    EXPECT_EQ(rule->inkBounds(), QRectF(0, -0.25 * em, 0.5 * em, em));
    const auto text = layoutLatex(u"\\text{up}", font);
    const auto raised = layoutLatex(u"\\raisebox{0.5em}{up}", font);
    EXPECT_NEAR(raised->inkBounds().y(), text->inkBounds().y() + 0.5 * em, 1e-6);
    EXPECT_NEAR(raised->width(), text->width(), 1e-9);
    const auto centred = layoutLatex(u"\\vcenter{\\rule{1em}{2em}}", font);
    EXPECT_NEAR(centred->inkBounds().center().y(), font.axisHeight(), 1e-6);
    // \mathinner is spaced as an inner formula: a thin space from ordinary neighbours.
    const auto plain = layoutLatex(u"123", font);
    const auto inner = layoutLatex(u"1\\mathinner{2}3", font);
    EXPECT_NEAR(inner->width() - plain->width(), 2 * 3 * font.mu(), 1e-6);

    // \sout strikes 0.55ex up; \underbar's bar lies as deep under any letter, crossing a
    // descender, which \underline would pass below.
    auto barOf = [&](QStringView latex) {
        const auto root = layoutLatex(latex, font);
        const auto* box = only<InnerDisplay>(*root, Display::Kind::Inner);
        return box && !box->rules().empty() ? box->rules().front() : QRectF();
    };
    EXPECT_NEAR(barOf(u"\\sout{ab}").center().y(), 0.55 * 0.431 * em, 1e-6);
    const QRectF underX = barOf(u"\\underbar{x}"), underG = barOf(u"\\underbar{g}");
    EXPECT_NEAR(underX.y(), underG.y(), 1e-9);
    EXPECT_LT(layoutLatex(u"\\text{g}", font)->inkBounds().y(), underG.y());
}

TEST(TypesetterGeometry, DisplayLinesSubstacksAndClinesAreRowsOfTables) {
    const MathFont font = mathFont(20);
    const double em = font.size();
    // Lines broken by \\ or \newline stack as gathered's rows, each centred.
    const auto lines = layoutLatex(u"a=b\\newline c+d=e", font);
    const auto gathered = layoutLatex(u"\\begin{gathered}a=b\\\\c+d=e\\end{gathered}", font);
    const TableDisplay* table = tableOf(*lines);
    const TableDisplay* reference = tableOf(*gathered);
    ASSERT_TRUE(table && reference);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->bounds(), reference->bounds());
    EXPECT_NEAR(table->cell(0, 0)->bounds().center().x(), table->cell(1, 0)->bounds().center().x(),
                1e-9);

    // \substack's lines are a lower limit's rows, centred under the operator.
    const auto sum = layoutLatex(u"\\sum_{\\substack{i<m\\\\0<j<n}}", font);
    const auto* op = only<LargeOperatorDisplay>(*sum, Display::Kind::LargeOperator);
    ASSERT_TRUE(op && op->lowerLimit());
    const TableDisplay* stack = tableOf(*op->lowerLimit());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->rowCount(), 2);
    EXPECT_NEAR(stack->cell(0, 0)->bounds().center().x(), stack->cell(1, 0)->bounds().center().x(),
                1e-9);
    EXPECT_LT(stack->cell(0, 0)->position().y() - stack->cell(1, 0)->position().y(), em);

    // \cline rules its columns only, between the rows.
    const auto array = layoutLatex(u"\\begin{array}{cc}a&b\\\\\\cline{2-2}c&d\\end{array}", font);
    const TableDisplay* ruled = tableOf(*array);
    ASSERT_TRUE(ruled);
    ASSERT_EQ(ruled->rules().size(), 1u);
    const QRectF rule = ruled->rules().front().translated(ruled->position());
    EXPECT_GT(rule.x(), ruled->cell(0, 0)->bounds().right());
    EXPECT_LT(rule.x(), ruled->cell(0, 1)->bounds().x());
    EXPECT_GE(rule.right(), ruled->cell(0, 1)->bounds().right());
    EXPECT_LT(rule.bottom(), ruled->cell(0, 1)->inkBounds().y());
    EXPECT_GT(rule.y(), ruled->cell(1, 1)->inkBounds().bottom());
}

TEST(TypesetterGeometry, OperatorNamesFractionsAndMarksDrawWhatTheyAsk) {
    const MathFont font = mathFont(20);
    // \varlimsup's bar lies over "lim", \varinjlim's arrow under it, inside the operator's box.
    auto op = [&](QStringView latex) {
        const auto list = LatexParser::parse(latex);
        return Typesetter::layout(*list, font, LineStyle::Text);
    };
    const auto lim = op(u"\\lim"), sup = op(u"\\varlimsup"), inj = op(u"\\varinjlim");
    EXPECT_NEAR(sup->width(), lim->width(), 1e-9);
    EXPECT_GT(sup->ascent(), lim->ascent() + font.constant(MC::OverbarVerticalGap));
    EXPECT_GT(inj->descent(), lim->descent() + font.constant(MC::LowerLimitGapMin));
    EXPECT_LE(sup->inkBounds().bottom(), sup->ascent() + 1e-9);
    EXPECT_GE(inj->inkBounds().y(), -inj->descent() - 1e-9);

    // \genfrac's thickness is its rule's; 0pt draws none.
    auto thickness = [&](QStringView latex) {
        const auto root = layoutLatex(latex, font);
        const auto* fraction = only<FractionDisplay>(*root, Display::Kind::Fraction);
        return fraction ? fraction->lineThickness() : -1;
    };
    EXPECT_NEAR(thickness(u"\\genfrac{}{}{1pt}{}{a}{b}"), 0.1 * font.size(), 1e-9);
    EXPECT_EQ(thickness(u"\\genfrac{}{}{0pt}{}{a}{b}"), 0);
    EXPECT_EQ(thickness(u"\\genfrac{}{}{}{}{a}{b}"), font.constant(MC::FractionRuleThickness));

    // A text accent below a letter in maths hangs under it; one above sits over it.
    for (const auto& [latex, below] : {std::pair{u"\\d{o}", true}, std::pair{u"\\'{o}", false}}) {
        const auto root = layoutLatex(latex, font);
        const auto* accent = only<AccentDisplay>(*root, Display::Kind::Accent);
        ASSERT_TRUE(accent);
        const QRectF mark = accent->accent()->inkBounds();
        const QRectF base = accent->accentee()->inkBounds();
        if (below)
            EXPECT_LT(mark.bottom(), base.y());
        else
            EXPECT_GT(mark.y(), base.bottom() - 0.05 * font.size());
    }
}

TEST(TypesetterGeometry, OperatorsMadeByMathopTakeLimitsAsAsked) {
    // \mathop of any formula is an operator: \limits sets its scripts above and below in text
    // style too, \nolimits beside it in display style; a name in roman is the named operator.
    const MathFont font = mathFont(20);
    struct Case {
        QStringView latex;
        LineStyle style;
        bool limits;
    };
    const Case cases[] = {
        {u"\\mathop{\\overline{\\mathrm{lim}}}\\limits_{n\\to\\infty}", LineStyle::Text, true},
        {u"\\mathop{\\rm lim}\\limits_{x\\to 0}", LineStyle::Text, true},
        {u"\\mathop{\\mathrm{ess\\,sup}}\\nolimits_{x}", LineStyle::Display, false},
        {u"\\operatorname*{\\frac{d}{dx}}_{x=0}", LineStyle::Display, true},
        {u"\\mathop{\\text{max}}_{x}", LineStyle::Text, false},
    };
    for (const Case& c : cases) {
        const auto list = LatexParser::parse(c.latex);
        ASSERT_TRUE(list) << c.latex.toString().toStdString();
        const auto root = Typesetter::layout(*list, font, c.style);
        const auto* op = only<LargeOperatorDisplay>(*root, Display::Kind::LargeOperator);
        EXPECT_EQ(op != nullptr, c.limits) << c.latex.toString().toStdString();
        if (!op)
            continue;
        const MathListDisplay* lower = op->lowerLimit();
        ASSERT_TRUE(lower);
        EXPECT_LT(lower->position().y() + lower->ascent(),
                  op->nucleus()->position().y() - op->nucleus()->descent());
        EXPECT_NEAR(lower->position().x() + lower->width() / 2,
                    op->nucleus()->position().x() + op->nucleus()->width() / 2, 1e-6);
    }
    // The named operator it spells: \mathop{\rm lim} is \lim, \mathop{\mathrm{ess\,sup}} as wide
    // as \operatorname{ess\,sup}.
    const auto width = [&](QStringView latex) { return layoutLatex(latex, font)->width(); };
    EXPECT_NEAR(width(u"\\mathop{\\rm lim}\\limits_{x}"), width(u"\\lim_{x}"), 1e-9);
    EXPECT_NEAR(width(u"\\mathop{\\mathrm{ess\\,sup}}\\nolimits_x"),
                width(u"\\operatorname{ess\\,sup}_x"), 1e-9);
}

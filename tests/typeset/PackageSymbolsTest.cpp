// The symbols that LaTeX's own fonts and the packages papers load document, read, drawn, spaced
// and written back.
#include "LayoutFixtures.h"

#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"
#include "typeset/LineDisplay.h"

#include <gtest/gtest.h>

using namespace pellwick;
using namespace pellwick::test;

namespace {

// A class as spacing sees it: letters, digits and the placeholder are ordinary symbols.
MathAtomType spacingClass(MathAtomType type) {
    // Letters, digits and the placeholder may read as Variable, Number or Placeholder, but spacing
    // treats them as Ordinary. Folding them lets the class check at 143 compare only what spacing
    // tells apart.
    switch (type) {
    case MathAtomType::Variable:
    case MathAtomType::Number:
    case MathAtomType::Placeholder:
        return MathAtomType::Ordinary;
    default:
        return type;
    }
}

// One row of a package's symbol table. source appears only in failure messages. names holds
// command names without backslashes, separated by spaces. type is the class each name must read as
// after spacingClass.
struct SymbolList {
    const char* source;
    MathAtomType type;
    // The view points into a string literal with static storage, so it stays valid for the whole
    // test run.
    QStringView names;
};

using T = MathAtomType;

// The symbol lists of each package's documentation, by class.
const SymbolList lists[] = {
    {"LaTeX", T::BinaryOperator,
     u"pm mp times div ast star circ bullet cdot cap cup uplus sqcap sqcup vee wedge setminus wr "
     u"diamond bigtriangleup bigtriangledown triangleleft triangleright oplus ominus otimes "
     u"oslash odot bigcirc dagger ddagger amalg"},
    {"LaTeX", T::Relation,
     u"leq prec preceq ll subset subseteq sqsubseteq in vdash geq succ succeq gg supset supseteq "
     u"sqsupseteq ni dashv equiv sim simeq asymp approx cong neq doteq propto models perp mid "
     u"parallel bowtie smile frown notin"},
    {"LaTeX", T::Relation,
     u"leftarrow Leftarrow rightarrow Rightarrow leftrightarrow Leftrightarrow mapsto "
     u"hookleftarrow leftharpoonup leftharpoondown rightleftharpoons longleftarrow Longleftarrow "
     u"longrightarrow Longrightarrow longleftrightarrow Longleftrightarrow longmapsto "
     u"hookrightarrow rightharpoonup rightharpoondown uparrow Uparrow downarrow Downarrow "
     u"updownarrow Updownarrow nearrow searrow swarrow nwarrow"},
    {"LaTeX", T::Ordinary,
     u"aleph prime forall infty hbar emptyset exists imath nabla neg jmath surd flat triangle ell "
     u"top natural clubsuit wp bot sharp diamondsuit Re backslash heartsuit Im angle partial "
     u"spadesuit S P dag ddag copyright pounds"},
    {"LaTeX", T::Open, u"lbrace langle lfloor lceil lgroup lmoustache"},
    {"LaTeX", T::Close, u"rbrace rangle rfloor rceil rgroup rmoustache"},
    {"LaTeX", T::LargeOperator,
     u"sum prod coprod int oint bigcap bigcup bigsqcup bigvee bigwedge bigodot bigotimes bigoplus "
     u"biguplus smallint arccos cos csc exp ker limsup arcsin cosh deg gcd lg ln Pr sup arctan cot "
     u"det hom lim log sec tan arg coth dim inf liminf max sin tanh min sinh"},
    {"latexsym", T::BinaryOperator, u"lhd unlhd rhd unrhd"},
    {"latexsym", T::Relation, u"Join sqsubset sqsupset leadsto"},
    {"latexsym", T::Ordinary, u"mho Box Diamond"},
    {"amssymb", T::BinaryOperator,
     u"dotplus smallsetminus Cap Cup doublecap doublecup barwedge veebar doublebarwedge boxminus "
     u"boxtimes boxdot boxplus divideontimes ltimes rtimes leftthreetimes rightthreetimes "
     u"curlywedge curlyvee circleddash circledast circledcirc centerdot intercal"},
    {"amssymb", T::Relation,
     u"leqq leqslant eqslantless lesssim lessapprox approxeq lessdot lll llless lessgtr lesseqgtr "
     u"lesseqqgtr doteqdot Doteq risingdotseq fallingdotseq backsim backsimeq subseteqq Subset "
     u"sqsubset preccurlyeq curlyeqprec precsim precapprox vartriangleleft trianglelefteq vDash "
     u"Vvdash smallsmile smallfrown bumpeq Bumpeq geqq geqslant eqslantgtr gtrsim gtrapprox gtrdot "
     u"ggg gggtr gtrless gtreqless gtreqqless eqcirc circeq triangleq thicksim thickapprox "
     u"supseteqq Supset sqsupset succcurlyeq curlyeqsucc succsim succapprox vartriangleright "
     u"trianglerighteq Vdash shortmid shortparallel between pitchfork varpropto "
     u"blacktriangleleft therefore backepsilon blacktriangleright because eqsim"},
    {"amssymb", T::Relation,
     u"nless nleq nleqslant nleqq lneq lneqq lvertneqq lnsim lnapprox nprec npreceq precneqq "
     u"precnsim precnapprox nsim nshortmid nmid nvdash nvDash ntriangleleft ntrianglelefteq "
     u"nsubseteq subsetneq varsubsetneq subsetneqq varsubsetneqq ngtr ngeq ngeqslant ngeqq gneq "
     u"gneqq gvertneqq gnsim gnapprox nsucc nsucceq succneqq succnsim succnapprox ncong "
     u"nshortparallel nparallel nVDash nVdash ntriangleright ntrianglerighteq nsupseteq "
     u"nsupseteqq supsetneq varsupsetneq supsetneqq varsupsetneqq"},
    {"amssymb", T::Relation,
     u"dashrightarrow dashleftarrow leftleftarrows leftrightarrows Lleftarrow twoheadleftarrow "
     u"leftarrowtail looparrowleft leftrightharpoons curvearrowleft circlearrowleft Lsh "
     u"upuparrows upharpoonleft downharpoonleft multimap leftrightsquigarrow rightrightarrows "
     u"rightleftarrows Rrightarrow twoheadrightarrow rightarrowtail looparrowright "
     u"rightleftharpoons curvearrowright circlearrowright Rsh downdownarrows upharpoonright "
     u"restriction downharpoonright rightsquigarrow nleftarrow nrightarrow nLeftarrow nRightarrow "
     u"nleftrightarrow nLeftrightarrow"},
    {"amssymb", T::Ordinary,
     u"hbar hslash vartriangle triangledown square lozenge circledS angle measuredangle nexists "
     u"mho Finv Game Bbbk backprime varnothing blacktriangle blacktriangledown blacksquare "
     u"blacklozenge bigstar sphericalangle complement eth diagup diagdown checkmark maltese yen "
     u"circledR beth gimel daleth digamma varkappa"},
    {"amssymb", T::Open, u"ulcorner llcorner"},
    {"amssymb", T::Close, u"urcorner lrcorner"},
    {"amsmath", T::LargeOperator,
     u"iint iiint iiiint idotsint injlim projlim varinjlim varprojlim varliminf varlimsup"},
    {"amsmath", T::Relation, u"implies impliedby iff"},
    {"amsmath", T::BinaryOperator, u"And"},
    {"amsmath", T::Ordinary, u"dotsc dotsb dotsm dotsi dotso"},
    {"amsmath", T::Open, u"lvert lVert"},
    {"amsmath", T::Close, u"rvert rVert"},
    {"amsmath", T::Punctuation, u"colon"},
    {"mathtools", T::Relation,
     u"vcentcolon dblcolon coloneqq Coloneqq coloneq Coloneq eqqcolon Eqqcolon eqcolon Eqcolon "
     u"colonapprox Colonapprox colonsim Colonsim"},
    {"mathtools", T::Open, u"lparen"},
    {"mathtools", T::Close, u"rparen"},
    {"stmaryrd", T::Open, u"llbracket lBrace"},
    {"stmaryrd", T::Close, u"rrbracket rBrace"},
    {"stmaryrd", T::Relation, u"mapsfrom longmapsfrom"},
    {"Russian names", T::LargeOperator, u"tg ctg arctg sh ch"},
};

// If parsing fails, a non-fatal failure is recorded and an empty MathList is laid out instead, so
// callers still get a display rather than dereferencing an empty result. Layout is in Text style.
std::unique_ptr<MathListDisplay> laidOut(QStringView latex, const MathFont& font) {
    const auto list = LatexParser::parse(latex);
    EXPECT_TRUE(list) << latex.toString().toStdString();
    return Typesetter::layout(list ? *list : MathList(), font, LineStyle::Text);
}

// What the maths font has no glyph for, which a system font draws.
const QString fromFallbackFont = QString::fromUcs4(U"\u03DD\u2132\u2141\u2605");

} // namespace

// Each command reads as one atom of its class, is drawn from the maths font, and reads back the
// same from what is written of it.
TEST(PackageSymbols, EveryDocumentedSymbolReadsDrawsAndWritesBack) {
    // Size 20 gives every width, ink and diagnostic check below a non-degenerate scale.
    const MathFont font = mathFont(20);
    for (const SymbolList& list : lists) {
        // SkipEmptyParts drops empty pieces that doubled or trailing spaces would produce, so no
        // empty name becomes a bare backslash command.
        for (QStringView name : list.names.split(u' ', Qt::SkipEmptyParts)) {
            const QString latex = u'\\' + name.toString();
            // The package name is included because some commands appear under two sources, such as
            // hbar, angle, mho and sqsubset, and a failure must say which row it came from.
            const std::string what = std::string(list.source) + " " + latex.toStdString();
            LatexError error;
            const auto read = LatexParser::parse(latex, &error);
            // ASSERT ends the whole test at the first command that fails to parse, not just this
            // name. The parser's error message is shown.
            ASSERT_TRUE(read) << what << ": " << error.message.toStdString();
            // Each command must read as a single atom. A command that expands to several atoms
            // fails here before its class is checked.
            ASSERT_EQ(read->size(), 1) << what;
            EXPECT_EQ(spacingClass(read->at(0)->type()), list.type) << what;

            LayoutDiagnostics diagnostics;
            const auto display = Typesetter::layout(*read, font, LineStyle::Text, &diagnostics);
            // Positive width and positive ink height together reject a symbol that lays out as an
            // empty box.
            EXPECT_GT(display->width(), 0) << what;
            EXPECT_TRUE(display->inkBounds().height() > 0) << what;
            // No character may be missing from both fonts. Characters drawn from a fallback font
            // are allowed only if they are among the four listed in fromFallbackFont.
            EXPECT_TRUE(diagnostics.missingCharacters.isEmpty()) << what;
            for (QChar c : diagnostics.fallbackCharacters)
                EXPECT_TRUE(fromFallbackFont.contains(c)) << what;

            // The written text does not have to match the original command. It only has to parse
            // back to a list equal to the first parse.
            const QString written = LatexWriter::write(*read);
            const auto again = LatexParser::parse(written);
            ASSERT_TRUE(again) << what << " written as " << written.toStdString();
            EXPECT_TRUE(*again == *read) << what << " written as " << written.toStdString();
        }
    }
}

// A symbol spaced by its class whichever way it comes: by name, typed as its character, or as
// the character and the variation selector its name stands for.
TEST(PackageSymbols, ACharacterTakesTheClassOfItsName) {
    // font.mu() depends on this size, so the thick-space check after the loop scales with it.
    const MathFont font = mathFont(20);
    const auto width = [&](QStringView latex) { return laidOut(latex, font)->width(); };
    // Each pair is a character typed directly and the command that names it. One typed form adds
    // the variation selector U+FE00 after U+228B to match \varsupsetneq.
    const std::pair<QStringView, QStringView> same[] = {
        {u"A\u2ACCB", u"A\\supsetneqq B"}, {u"A\u2ACBB", u"A\\subsetneqq B"},
        {u"A\u2268B", u"A\\lneqq B"},      {u"A\u228B\uFE00B", u"A\\varsupsetneq B"},
        {u"a\u2A74b", u"a\\Coloneqq b"},   {u"a\u2AC5b", u"a\\subseteqq b"},
    };
    // Widths within 1e-9 show that the typed character gets the same class spacing as its name.
    // The writer must also produce identical text for both.
    for (const auto& [typed, named] : same) {
        EXPECT_NEAR(width(typed), width(named), 1e-9) << typed.toString().toStdString();
        EXPECT_EQ(LatexWriter::write(*LatexParser::parse(typed)),
                  LatexWriter::write(*LatexParser::parse(named)));
    }
    // A relation is set a thick space from each side.
    EXPECT_NEAR(width(u"A\u2ACCB"), width(u"A{\u2ACC}B") + 2 * 5 * font.mu(), 1e-9);
}

// What the font lacks is drawn with the nearest shapes it has, never as nothing: ⩴ as ∷=, ⫅ as
// ⊆, ⋔ as ∩ struck through.
TEST(PackageSymbols, CharactersTheFontLacksBorrowItsNearestShapes) {
    // These glyph checks compare exact glyph ids, so the font size does not affect the outcome.
    const MathFont font = mathFont(20);
    // Each input lists, in order, the code points whose glyphs must stand in for it. For example,
    // \pitchfork must be U+2229 followed by the combining mark U+20D2.
    const std::pair<QStringView, std::vector<char32_t>> cases[] = {
        {u"\u2A74", {0x2237, U'='}},
        {u"\u2AC5", {0x2286}},
        {u"\u2AC6", {0x2287}},
        {u"\u2ACC", {0x228B}},
        {u"\\pitchfork", {0x2229, 0x20D2}},
        {u"\\nsupseteqq", {0x2287, 0x0338}},
    };
    for (const auto& [latex, pieces] : cases) {
        const auto root = laidOut(latex, font);
        // A single atom must lay out as exactly one sub-display, so front() is the symbol's line.
        ASSERT_EQ(root->subDisplays().size(), 1u);
        // The cast is used only after the assertion on the next line confirms the display really
        // is a Line.
        const auto* line = static_cast<const LineDisplay*>(root->subDisplays().front().get());
        ASSERT_EQ(line->kind(), Display::Kind::Line);
        // Expected glyph ids come from the same font through glyphFor, so the comparison does not
        // depend on the font's glyph numbering.
        std::vector<GlyphId> expected;
        for (char32_t c : pieces)
            expected.push_back(font.glyphFor(c));
        // The vector comparison checks count and order. For instance, ∷ followed by = must be two
        // glyphs in that order.
        EXPECT_EQ(line->glyphs(), expected) << latex.toString().toStdString();
        // Substitution changes only the glyphs drawn. The line's text stays the parsed atom's
        // nucleus.
        EXPECT_EQ(line->text(), LatexParser::parse(latex)->at(0)->nucleus());
    }
    // A delimiter the font lacks borrows the shape of the one it has, in every size.
    for (QStringView latex :
         {u"\\left\\lBrace x\\right\\rBrace", u"\\Bigl\\lBrace x\\Bigr\\rBrace"}) {
        // At size 20 the margin is 0.4 × 20 = 8 units over null delimiters. A delimiter drawn as
        // nothing adds no width and fails this check.
        EXPECT_GT(laidOut(latex, font)->width(),
                  laidOut(u"\\left. x\\right.", font)->width() + 0.4 * font.size())
            << latex.toString().toStdString();
    }
    // A shape the font keeps for a variation sequence: \smallint is smaller than \int.
    const auto small = laidOut(u"\\smallint", font), integral = laidOut(u"\\int", font);
    // Height here is ascent plus descent, so the check compares the whole vertical extent of
    // \smallint against \int, not only the part above the baseline.
    EXPECT_LT(small->ascent() + small->descent(), integral->ascent() + integral->descent());
}

/*
 * Tests the formula model: nested cursor indices and ranges, flat list edits and their bounds
 * errors, deep copy with value equality, and the factory that builds atoms from characters, LaTeX
 * names and placeholder structures.
 */
#include "typeset/MathAtomFactory.h"
#include "typeset/MathListIndex.h"
#include "typeset/MathSymbols.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pellwick {
namespace {

using I = MathListIndex;
using S = SubIndexType;

// Gives each UTF-16 unit to the factory on its own, so callers pass only characters from the basic
// plane.
MathList listOf(QStringView characters) {
    MathList list;
    for (QChar c : characters)
        list.append(MathAtomFactory::atomForCharacter(c.unicode()));
    return list;
}

// The index reads outside in: atom 2, into its superscript, atom 1 there, into its denominator,
// atom 0.
TEST(MathListIndexTest, NavigatesLevels) {
    // 2 : superscript [ 1 : denominator [ 0 ] ]
    const I index = I::at(2, S::Superscript, I::at(1, S::Denominator, I::at(0)));
    EXPECT_EQ(index.atomPosition(), 2);
    EXPECT_EQ(index.subIndexType(), S::Superscript);
    EXPECT_EQ(index.finalSubIndexType(), S::Denominator);
    EXPECT_EQ(*index.subIndex(), I::at(1, S::Denominator, I::at(0)));
    EXPECT_TRUE(index.hasSubIndexOfType(S::Denominator));
    EXPECT_FALSE(index.hasSubIndexOfType(S::Numerator));
    // The innermost position is 0, so the index is at the start of its line and has no previous
    // position.
    EXPECT_TRUE(index.isAtBeginningOfLine());
    EXPECT_FALSE(index.previous().has_value());
    // next changes only the innermost position, 0 to 1, and previous undoes it.
    EXPECT_EQ(index.next(), I::at(2, S::Superscript, I::at(1, S::Denominator, I::at(1))));
    EXPECT_EQ(*index.next().previous(), index);

    // levelOut drops the innermost level, leaving the atom that owns it. An index at top level has
    // no outer level.
    const auto out = index.levelOut();
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, I::at(2, S::Superscript, I::at(1)));
    EXPECT_EQ(out->levelIn(S::Denominator), index);
    EXPECT_EQ(*out->levelOut(), I::at(2));
    EXPECT_FALSE(I::at(2).levelOut().has_value());
    EXPECT_EQ(I::at(3).finalSubIndexType(), S::None);
    EXPECT_FALSE(I::at(3).subIndex().has_value());
    EXPECT_EQ(index.toString(), "2:sup[1:den[0]]");
}

TEST(MathListIndexTest, NucleusPlaceAndRanges) {
    // Position 1 inside a nucleus is past its start, so this index is not at the beginning of a
    // line.
    const I afterNucleus = I::at(4, S::Nucleus, I::at(1));
    EXPECT_EQ(afterNucleus.finalSubIndexType(), S::Nucleus);
    EXPECT_FALSE(afterNucleus.isAtBeginningOfLine());
    // Entering "none" is no level at all.
    EXPECT_EQ(I::at(4, S::None, I::at(7)), I::at(4));

    // The range starts inside a numerator and covers 3 atoms. subIndexRange keeps the length and
    // drops the outer level, and a range at top level has no inner range.
    const MathListRange range(I::at(1, S::Numerator, I::at(2)), 3);
    ASSERT_TRUE(range.subIndexRange());
    EXPECT_EQ(*range.subIndexRange(), MathListRange(I::at(2), 3));
    EXPECT_FALSE(MathListRange(I::at(2), 3).subIndexRange().has_value());
}

TEST(MathListTest, FlatOperationsAndBounds) {
    // Trace: a b c, then × appended at index 3 (equal to size is allowed), then □ at 0, giving □ a
    // b c ×. Removing 2 atoms from 1 leaves □ c ×, and removing 0 leaves c ×.
    MathList list = listOf(u"abc");
    list.insert(3, MathAtomFactory::times());
    list.insert(0, MathAtomFactory::placeholder());
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(0)->type(), MathAtomType::Placeholder);
    EXPECT_EQ(list.at(4)->nucleus(), MathSymbols::multiplication);
    list.removeRange(1, 2); // a, b
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1)->nucleus(), u"c");
    list.removeAt(0);
    EXPECT_EQ(list.at(0)->nucleus(), u"c");

    // Insert accepts indices up to size, here 2, so 4 throws with a message giving both numbers.
    try {
        list.insert(4, MathAtomFactory::times());
        FAIL() << "no range error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index 4 is out of bounds for list of size 2");
    }
    // Removing at index 2, which equals the size, and a range of 2 from 1 both reach past the end
    // and throw. The size staying at 2 shows a failed call leaves the list unchanged.
    EXPECT_THROW(list.removeAt(2), std::out_of_range);
    EXPECT_THROW(list.removeRange(1, 2), std::out_of_range);
    EXPECT_EQ(list.size(), 2);
}

TEST(MathListTest, CopiesAreDeepAndCompareByValue) {
    MathList list;
    auto fraction = MathAtomFactory::placeholderFraction();
    fraction->numerator().at(0)->setSuperscript(listOf(u"2"));
    list.append(std::move(fraction));
    auto radical = MathAtomFactory::placeholderRadical();
    list.append(std::move(radical));

    // The copy must be deep: changing the copy's nested superscript from 2 to 3 leaves the
    // original at 2.
    MathList copy = list;
    EXPECT_EQ(copy, list);
    auto* copied = copy.at(0)->as<FractionAtom>();
    ASSERT_TRUE(copied);
    copied->numerator().at(0)->superscript()->at(0)->setNucleus(u"3"_qs);
    EXPECT_NE(copy, list);
    EXPECT_EQ(list.at(0)->as<FractionAtom>()->numerator().at(0)->superscript()->at(0)->nucleus(),
              u"2");

    // Index ranges are layout data, not content.
    copy = list;
    copy.at(1)->setIndexRange({1, 1});
    EXPECT_EQ(copy, list);
    // An absent degree differs from an empty one.
    copy.at(1)->as<RadicalAtom>()->setDegree(MathList());
    EXPECT_NE(copy, list);
    // as returns null when the atom is not of the requested type, here a radical asked for as a
    // fraction.
    EXPECT_EQ(list.at(1)->as<FractionAtom>(), nullptr);
}

TEST(MathAtomFactoryTest, Characters) {
    struct Case {
        char32_t character;
        MathAtomType type;
        QStringView nucleus;
    };
    // The hyphen is stored as the minus sign U+2212, and the decimal point counts as part of a
    // number.
    const Case cases[] = {
        {U'7', MathAtomType::Number, u"7"},
        {U'.', MathAtomType::Number, u"."},
        {U'x', MathAtomType::Variable, u"x"},
        {U'\u03A9', MathAtomType::Variable, u"\u03A9"},
        {U'-', MathAtomType::BinaryOperator, u"\u2212"},
        {U'\u00D7', MathAtomType::BinaryOperator, u"\u00D7"},
        {U'=', MathAtomType::Relation, u"="},
        {U'\u2264', MathAtomType::Relation, u"\u2264"},
        {U'(', MathAtomType::Open, u"("},
        {U']', MathAtomType::Close, u"]"},
        {U',', MathAtomType::Punctuation, u","},
        {U'\u221E', MathAtomType::Ordinary, u"\u221E"},
        {U'\u25A1', MathAtomType::Placeholder, u"\u25A1"},
    };
    for (const Case& c : cases) {
        auto atom = MathAtomFactory::atomForCharacter(c.character);
        // Streaming the code point identifies which case failed.
        ASSERT_TRUE(atom) << int(c.character);
        EXPECT_EQ(atom->type(), c.type) << int(c.character);
        EXPECT_EQ(atom->nucleus(), c.nucleus) << int(c.character);
    }
    // Left to the editor, or meaningful to LaTeX.
    for (char32_t c : {U'\'', U' ', U'{', U'}', U'^', U'_', U'\\', U'\u221A', U'\u221B', U'\u2044',
                       U'\u00E9', U'\n'})
        EXPECT_FALSE(MathAtomFactory::atomForCharacter(c)) << int(c);
}

TEST(MathAtomFactoryTest, NamesAndStructures) {
    auto sin = MathAtomFactory::atomForLatexSymbolName(u"sin");
    ASSERT_TRUE(sin);
    EXPECT_EQ(sin->type(), MathAtomType::LargeOperator);
    // sin is a large operator that never takes limits, while sum takes them only in display style.
    EXPECT_EQ(sin->as<LargeOperatorAtom>()->limits(), OperatorLimits::Never);
    EXPECT_EQ(MathAtomFactory::atomForLatexSymbolName(u"sum")->as<LargeOperatorAtom>()->limits(),
              OperatorLimits::DisplayOnly);
    EXPECT_EQ(MathAtomFactory::atomForLatexSymbolName(u"le")->nucleus(), MathSymbols::lessEqual);
    // Going back from ≤ gives leq, although le also maps to it, so each symbol has one preferred
    // name.
    EXPECT_EQ(MathAtomFactory::latexSymbolName(*MathAtomFactory::atomForCharacter(U'\u2264')),
              u"leq");
    EXPECT_FALSE(MathAtomFactory::atomForLatexSymbolName(u"()"));
    // frac names a structure, not a symbol, so the symbol lookup refuses it.
    EXPECT_FALSE(MathAtomFactory::atomForLatexSymbolName(u"frac"));

    auto root = MathAtomFactory::placeholderSquareRoot();
    EXPECT_EQ(root->radicand().size(), 1);
    EXPECT_EQ(root->radicand().at(0)->type(), MathAtomType::Placeholder);
    // The square root comes with a placeholder radicand and no degree, while the general radical
    // also gets a placeholder degree.
    EXPECT_FALSE(root->degree());
    auto radical = MathAtomFactory::placeholderRadical();
    ASSERT_TRUE(radical->degree());
    EXPECT_EQ(radical->degree()->at(0)->nucleus(), MathSymbols::whiteSquare);
    auto fraction = MathAtomFactory::placeholderFraction();
    EXPECT_TRUE(fraction->hasRule());
    EXPECT_EQ(fraction->denominator().at(0)->type(), MathAtomType::Placeholder);
}

} // namespace
} // namespace pellwick

/*
 * Tests the nested-list editing functions. Each parameterised case parses a LaTeX string, applies
 * one insert or remove at a MathListIndex, and compares what LatexWriter writes back.
 * Index::at(position, type, inner) names a place inside the atom at position, such as its
 * denominator, degree or superscript; nucleus() names an atom's nucleus place, whose scripts need
 * special handling. Further tests check that out-of-range places raise MathListRangeError and
 * leave the list unchanged, and that atomAtListIndex returns null for places that do not exist.
 */
#include "EditorFixture.h"

#include "editor/MathListEditing.h"
#include "typeset/MathAtomFactory.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pellwick;
using namespace pellwick::test;

namespace {

using Index = MathListIndex;
using T = SubIndexType;

// Dereferences the parsed result into a value, so each case edits its own list.
MathList parse(const QString& latex) {
    return *LatexParser::parse(latex);
}

std::unique_ptr<MathAtom> atom(char c) {
    return MathAtomFactory::atomForCharacter(char32_t(c));
}

// Used by the cases that insert or remove at a nucleus place. For example, nucleus(1) in "ab^{2}"
// names b's nucleus.
Index nucleus(qsizetype position) {
    return Index::at(position, T::Nucleus, Index::at(1));
}

struct EditCase {
    const char* name;
    QString start;
    std::function<void(MathList&)> edit;
    QString latex; // the list afterwards
};

// Lets gtest show a failing parameter by its case name instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// The nucleus-removal cases pin one rule. A removed nucleus hands its scripts to the atom before
// it only when that atom is plain: "ab^{2}" becomes "a^{2}". After a scripted atom, an operator, a
// number before a function, a bar, or at the start of the list, the scripts stay on an empty
// nucleus, as in "a+{}^{2}".
std::vector<EditCase> editCases() {
    return {
        {"insert appends at the end", "xy",
         [](MathList& l) { insertAtomAtListIndex(l, atom('z'), Index::at(2)); }, "xyz"},
        {"insert into a denominator", "\\frac{1}{2}",
         [](MathList& l) {
             insertAtomAtListIndex(l, atom('x'), Index::at(0, T::Denominator, Index::at(1)));
         },
         "\\frac{1}{2x}"},
        {"insert into a degree", "\\sqrt[3]{x}",
         [](MathList& l) {
             // Inserting at degree place 0 puts the new atom before the existing degree, giving
             // "n3".
             insertAtomAtListIndex(l, atom('n'), Index::at(0, T::Degree, Index::at(0)));
         },
         "\\sqrt[n3]{x}"},
        {"insert at a nucleus place carries the scripts over", "x^{2}",
         [](MathList& l) { insertAtomAtListIndex(l, atom('y'), nucleus(0)); }, "xy^{2}"},
        {"insert into an absent degree does nothing", "\\sqrt{x}",
         [](MathList& l) {
             // \sqrt{x} has no degree, so the insert leaves the list as it was and raises no
             // error.
             insertAtomAtListIndex(l, atom('n'), Index::at(0, T::Degree, Index::at(0)));
         },
         "\\sqrt{x}"},
        {"insert into the numerator of a non-fraction does nothing", "x",
         [](MathList& l) {
             insertAtomAtListIndex(l, atom('n'), Index::at(0, T::Numerator, Index::at(0)));
         },
         "x"},
        {"remove a top-level atom", "xyz",
         [](MathList& l) { removeAtomAtListIndex(l, Index::at(1)); }, "xz"},
        {"remove inside a superscript", "x^{23}",
         [](MathList& l) { removeAtomAtListIndex(l, Index::at(0, T::Superscript, Index::at(0))); },
         "x^{3}"},
        {"removing a nucleus gives the scripts to the atom before", "ab^{2}",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(1)); }, "a^{2}"},
        {"removing the first nucleus keeps its scripts", "b^{2}",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(0)); }, "{}^{2}"},
        {"removing a nucleus after a scripted atom keeps its scripts", "a_{1}b^{2}",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(1)); }, "a_{1}{}^{2}"},
        {"removing a nucleus after an operator keeps its scripts", "a+b^{2}",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(2)); }, "a+{}^{2}"},
        {"removing a function's name after a number keeps its scripts", "2\\sin^{2}x",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(1)); }, "2\\mathop{}\\nolimits^{2}x"},
        {"removing a nucleus after a bar keeps its scripts off the bar", "|b^{2}|",
         [](MathList& l) { removeAtomAtListIndex(l, nucleus(1)); }, "|{}^{2}|"},
        {"remove a run", "abcd",
         [](MathList& l) { removeAtomsInListIndexRange(l, MathListRange(Index::at(1), 2)); }, "ad"},
        {"remove a run in a numerator", "\\frac{abc}{d}",
         [](MathList& l) {
             removeAtomsInListIndexRange(
                 l, MathListRange(Index::at(0, T::Numerator, Index::at(0)), 2));
         },
         "\\frac{c}{d}"},
        {"a run from a nucleus place removes nothing", "ab^{2}",
         [](MathList& l) { removeAtomsInListIndexRange(l, MathListRange(nucleus(1), 1)); },
         "ab^{2}"},
    };
}

class ListEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(ListEditing, ChangesTheNestedList) {
    MathList list = parse(GetParam().start);
    GetParam().edit(list);
    EXPECT_EQ(LatexWriter::write(list), GetParam().latex);
}

INSTANTIATE_TEST_SUITE_P(Editor, ListEditing, ::testing::ValuesIn(editCases()));

TEST(ListEditing, PositionsPastTheEndAreRangeErrorsThatChangeNothing) {
    const MathList before = parse("xyz");
    MathList list = before;
    // Returns the range error's text, or "no error" when the edit completes. Any other exception
    // escapes and fails the test.
    const auto reason = [&](const std::function<void()>& edit) -> std::string {
        try {
            edit();
        } catch (const MathListRangeError& error) {
            return error.what();
        }
        return "no error";
    };
    // Place 3 in a list of 3 would append; place 4 is the first that fails.
    EXPECT_EQ(reason([&] { insertAtomAtListIndex(list, atom('a'), Index::at(4)); }),
              "Index 4 is out of bounds for list of size 3");
    EXPECT_EQ(reason([&] { removeAtomAtListIndex(list, Index::at(3)); }),
              "Index 3 is out of bounds for list of size 3");
    // Appending is for top-level places only; a nested place must name an atom.
    EXPECT_EQ(reason([&] {
                  insertAtomAtListIndex(list, atom('a'),
                                        Index::at(3, T::Superscript, Index::at(0)));
              }),
              "Index 3 is out of bounds for list of size 3");
    EXPECT_EQ(
        reason([&] { removeAtomAtListIndex(list, Index::at(0, T::Superscript, Index::at(0))); }),
        "no error"); // x has no superscript: nothing to remove
    // A run of 2 starting at 2 ends at 4, and the error names that end, not the start.
    EXPECT_EQ(reason([&] { removeAtomsInListIndexRange(list, MathListRange(Index::at(2), 2)); }),
              "Index 4 is out of bounds for list of size 3");
    // None of the failing edits changed the list, and the superscript removal on x that found
    // nothing did not either.
    EXPECT_EQ(list, before);
}

TEST(ListEditing, LooksAtomsUpByNestedIndex) {
    MathList list = parse("x^{2}\\frac{a}{b}\\sqrt{c}");
    const auto nucleusOf = [&](const std::optional<Index>& index) {
        const MathAtom* a = atomAtListIndex(list, index);
        return a ? a->nucleus() : QStringLiteral("none");
    };
    EXPECT_EQ(nucleusOf(Index::at(0, T::Superscript, Index::at(0))), "2");
    EXPECT_EQ(nucleusOf(Index::at(1, T::Denominator, Index::at(0))), "b");
    EXPECT_EQ(nucleusOf(Index::at(2, T::Radicand, Index::at(0))), "c");
    EXPECT_EQ(nucleusOf(nucleus(0)), "x");
    // Places that do not exist give null: x is no fraction, \sqrt{c} has no degree, 3 is past the
    // end, and an absent index names no atom.
    EXPECT_EQ(nucleusOf(Index::at(0, T::Numerator, Index::at(0))), "none");
    EXPECT_EQ(nucleusOf(Index::at(2, T::Degree, Index::at(0))), "none");
    EXPECT_EQ(nucleusOf(Index::at(3)), "none");
    EXPECT_EQ(nucleusOf(std::nullopt), "none");
}

} // namespace

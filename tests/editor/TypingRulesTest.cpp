#include "EditorFixture.h"

#include <gtest/gtest.h>

using namespace pellwick;
using namespace pellwick::test;

namespace {

struct TypingCase {
    const char* name;
    QString start; // LaTeX of the formula before typing; the caret at its end
    QStringList keys;
    QString latex;
    QString index;
    QString marks; // placeholders in reading order: ■ under the caret, □ elsewhere
};

const QString backspace = QStringLiteral("\u232B");
const QString left = QStringLiteral("\u2190");
const QString right = QStringLiteral("\u2192");

std::vector<TypingCase> typingCases() {
    const QString sqrt(MathSymbols::squareRoot.toString());
    const QString cbrt(MathSymbols::cubeRoot.toString());
    return {
        {"digits", {}, {"1", "2"}, "12", "2", ""},
        {"slash takes the number before it",
         {},
         {"2", "/"},
         "\\frac{2}{\\square}",
         "0:den[0]",
         "■"},
        {"digit fills the denominator", {}, {"2", "/", "3"}, "\\frac{2}{3}", "0:den[1]", ""},
        {"slash on nothing makes one over", {}, {"/"}, "\\frac{1}{\\square}", "0:den[0]", "■"},
        {"slash takes letters and digits",
         {},
         {"+", "2", "x", "/"},
         "+\\frac{2x}{\\square}",
         "1:den[0]",
         "■"},
        {"right arrow in a denominator does nothing",
         {},
         {"1", "/", "2", right},
         "\\frac{1}{2}",
         "0:den[1]",
         ""},
        {"relation ends the fraction", {}, {"1", "/", "2", "="}, "\\frac{1}{2}=", "2", ""},
        {"slash after a fraction joins with times",
         "\\frac{1}{2}",
         {"/"},
         "\\frac{1}{2}\\times\\frac{1}{\\square}",
         "2:den[0]",
         "■"},
        {"slash inside a superscript",
         {},
         {"x", "^", "1", "2", "/"},
         "x^{\\frac{12}{\\square}}",
         "0:sup[0:den[0]]",
         "■"},
        {"square leaves the caret on the line", {}, {"x", "^2"}, "x^{2}", "1", ""},
        {"after a square the digit goes to the line", {}, {"x", "^2", "3"}, "x^{2}3", "2", ""},
        {"cube", {}, {"y", "^3"}, "y^{3}", "1", ""},
        {"caret raises the atom before it",
         {},
         {"x", "^", "2", "^"},
         "x^{2^{\\square}}",
         "0:sup[0:sup[0]]",
         "■"},
        {"caret enters an existing superscript at its end",
         "x^{2}",
         {"^"},
         "x^{2}",
         "0:sup[1]",
         ""},
        {"underscore leaves the subscript", {}, {"x", "_", "1", "_"}, "x_{1}", "1", ""},
        {"caret on nothing makes a placeholder base",
         {},
         {"^"},
         "\\square^{\\square}",
         "0:sup[0]",
         "□■"},
        {"root, digit, root leaves the radical", {}, {sqrt, "2", sqrt}, "\\sqrt{2}", "1", ""},
        {"root key", {}, {sqrt}, "\\sqrt{\\square}", "0:rad[0]", "■"},
        {"root with degree starts in the degree",
         {},
         {cbrt},
         "\\sqrt[\\square]{\\square}",
         "0:deg[0]",
         "■□"},
        {"root key moves from degree to radicand",
         {},
         {cbrt, "3", sqrt},
         "\\sqrt[3]{\\square}",
         "0:rad[0]",
         "■"},
        {"root with degree from the radicand enters the degree",
         {},
         {cbrt, "3", sqrt, "x", cbrt},
         "\\sqrt[3]{x}",
         "0:deg[0]",
         ""},
        {"root with degree from the degree leaves",
         {},
         {cbrt, "3", cbrt},
         "\\sqrt[3]{\\square}",
         "1",
         "□"},
        {"root with degree adds a degree to a square root",
         {},
         {sqrt, "x", cbrt},
         "\\sqrt[\\square]{x}",
         "0:deg[0]",
         "■"},
        {"trigonometric name brings its parentheses", {}, {"sin"}, "\\sin()", "2", ""},
        {"parentheses replace the placeholder", {}, {"/", "()"}, "\\frac{1}{()}", "0:den[1]", ""},
        {"absolute value bars", {}, {"x", "||"}, "x||", "2", ""},
        {"backspace in a denominator leaves a placeholder",
         {},
         {"1", "/", "2", backspace},
         "\\frac{1}{\\square}",
         "0:den[0]",
         "■"},
        {"backspace at the start of a denominator does nothing",
         {},
         {"1", "/", "2", backspace, backspace},
         "\\frac{1}{\\square}",
         "0:den[0]",
         "■"},
        {"backspace after a fraction removes it", "\\frac{1}{2}", {backspace}, "", "0", ""},
        {"backspace on an empty formula", {}, {backspace}, "", "0", ""},
        {"reset", {}, {"1", "+", "x", "reset"}, "", "0", ""},
        {"left arrow steps back and out", {}, {"1", "/", "2", left, left}, "\\frac{1}{2}", "0", ""},
        {"left arrow at the start stays", {}, {left}, "", "0", ""},
        {"right arrow at the end stays", "xy", {right}, "xy", "2", ""},
        {"right arrow steps on", "xy", {left, left, right}, "xy", "1", ""},
        {"caret behind a placeholder jumps onto it",
         {},
         {"/", left, "x"},
         "x\\frac{1}{\\square}",
         "1",
         "□"},
        {"apostrophe and space make nothing", {}, {"'", " "}, "", "0", ""},
        {"braces make open and close atoms", {}, {"{", "}"}, "\\{\\}", "2", ""},
        {"greek letters", {}, {"\u03B1", "\u03A9"}, "\\alpha\\Omega", "2", ""},
        {"keyboard symbols",
         {},
         {"\u00D7", "\u00F7", "\u221E", "\u2264"},
         "\\times\\div\\infty\\leq",
         "4",
         ""},
        {"fraction slash makes an empty fraction",
         {},
         {"\u2044"},
         "\\frac{\\square}{\\square}",
         "0:num[0]",
         "■□"},
        {"names the factory knows", {}, {"pi", "times", "2"}, "\\pi\\times2", "3", ""},
        // Backspace between a base and its scripts: the scripts keep an empty base to fill.
        {"backspace on a function name under its base",
         {},
         {"log", "_", "2", "_", "x", "tap 0:nuc[1]", backspace},
         "\\square_{2}x",
         "0",
         "■"},
        {"the next key fills the function's emptied place",
         {},
         {"log", "_", "2", "_", "x", "tap 0:nuc[1]", backspace, "7"},
         "7_{2}x",
         "1",
         ""},
        {"backspace on a squared function name",
         {},
         {"sin", "tap 1", "^2", "tap 0:nuc[1]", backspace},
         "\\square^{2}()",
         "0",
         "■"},
        {"a function typed between a base and its script",
         "x^{2}",
         {"tap 0:nuc[1]", "sin", "y"},
         "x\\sin(y)^{2}",
         "4",
         ""},
        {"parentheses typed between a base and its script",
         "x^{2}",
         {"tap 0:nuc[1]", "()"},
         "x()^{2}",
         "2",
         ""},
        {"backspace on an integral sign under its limits",
         {},
         {"int", "_", "0", "_", "^", "1", "tap 0:nuc[1]", backspace},
         "\\square_{0}^{1}",
         "0",
         "■"},
        {"backspace on a fraction under its script",
         "\\frac{1}{2}^{3}",
         {"tap 0:nuc[1]", backspace},
         "\\square^{3}",
         "0",
         "■"},
        {"backspace on a base after a scripted atom",
         "a_{1}b^{2}",
         {"tap 1:nuc[1]", backspace, "7"},
         "a_{1}7^{2}",
         "2",
         ""},
        {"backspace on a base moves its scripts to a plain atom before it",
         "ab^{2}",
         {"tap 1:nuc[1]", backspace},
         "a^{2}",
         "0:nuc[1]",
         ""},
        {"backspace on a base after an operator keeps its script on an empty slot",
         {},
         {"x", "+", "y", "^", "2", "key Left", "key Left", backspace},
         "x+\\square^{2}",
         "2",
         "■"},
        {"backspace on a base after a bracket keeps its script on an empty slot",
         "(y^{2}",
         {"tap 1:nuc[1]", backspace},
         "(\\square^{2}",
         "1",
         "■"},
        {"backspace on a function name after an operator",
         "x+\\sin^{2}y",
         {"tap 2:nuc[1]", backspace},
         "x+\\square^{2}y",
         "2",
         "■"},
        {"a function typed on an emptied function keeps its parentheses",
         {},
         {"sin", "tap 1", "^2", "tap 0:nuc[1]", backspace, "cos", "x"},
         "\\cos^{2}(x)",
         "3",
         ""},
        // Limits above and below leave no place between the sign and them: the caret goes past.
        {"a sum typed between a base and its subscript",
         {},
         {"x", "_", "1", "key Left", "key Left", "\u2211", "k"},
         "x\\sum_{1}k",
         "3",
         ""},
        {"a limit typed between a base and its subscript",
         {},
         {"x", "_", "1", "key Left", "key Left", "lim", "k"},
         "x\\lim_{1}k",
         "3",
         ""},
        // Structures typed on an empty slot take its place.
        {"slash on a placeholder",
         {},
         {"2", "/", "/", "3"},
         "\\frac{2}{\\frac{1}{3}}",
         "0:den[0:den[1]]",
         ""},
        {"root on a placeholder",
         {},
         {"1", "/", sqrt, "2"},
         "\\frac{1}{\\sqrt{2}}",
         "0:den[0:rad[1]]",
         ""},
        {"slashes in an exponent",
         {},
         {"x", "^", "/", "/", "2"},
         "x^{\\frac{1}{\\frac{1}{2}}}",
         "0:sup[0:den[0:den[1]]]",
         ""},
        {"root on a placeholder inside a root",
         {},
         {sqrt, "/", sqrt, "2"},
         "\\sqrt{\\frac{1}{\\sqrt{2}}}",
         "0:rad[0:den[0:rad[1]]]",
         ""},
        {"root on an empty radicand",
         {},
         {sqrt, sqrt},
         "\\sqrt{\\sqrt{\\square}}",
         "0:rad[0:rad[0]]",
         "■"},
        {"underscore on an empty subscript",
         {},
         {"x", "_", "_"},
         "x_{\\square_{\\square}}",
         "0:sub[0:sub[0]]",
         "□■"},
        {"root with degree on a placeholder",
         {},
         {"/", cbrt},
         "\\frac{1}{\\sqrt[\\square]{\\square}}",
         "0:den[0:deg[0]]",
         "■□"},
        {"slash on a placeholder base keeps its script",
         "2\\square^{3}",
         {"tap 1", "/"},
         "\\frac{2}{\\square}^{3}",
         "0:den[0]",
         "■"},
        {"parentheses on a placeholder base keep its script",
         "\\square^{2}",
         {"key Home", "()"},
         "()^{2}",
         "1",
         ""},
        // The physical keyboard.
        {"physical right arrow leaves an exponent",
         {},
         {"x", "^", "2", "key Right", "-", "5", "x", "+", "6", "=", "0"},
         "x^{2}-5x+6=0",
         "8",
         ""},
        {"physical right arrow leaves a denominator",
         {},
         {"3", "/", "4", "key Right", "+", "1", "/", "2"},
         "\\frac{3}{4}+\\frac{1}{2}",
         "2:den[1]",
         ""},
        {"physical left arrow enters a denominator",
         "\\frac{1}{2}",
         {"key Left"},
         "\\frac{1}{2}",
         "0:den[1]",
         ""},
        {"physical left arrow steps onto a placeholder",
         "\\frac{1}{\\square}",
         {"key Left"},
         "\\frac{1}{\\square}",
         "0:den[0]",
         "■"},
        {"home and end",
         "\\frac{1}{2}+x",
         {"key Home", "7", "key End", "8"},
         "7\\frac{1}{2}+x8",
         "5",
         ""},
        {"physical asterisk is times", {}, {"2", "key *", "3"}, "2\\times3", "3", ""},
        // Texts the keyboard never sends.
        {"unknown name", "x", {"notacommand"}, "x", "1", ""},
        {"empty text", "x", {""}, "x", "1", ""},
        {"very long text", "x", {QString(10000, 'a')}, "x", "1", ""},
        {"character outside the table", "x", {"\u4E2D"}, "x", "1", ""},
        {"unpaired surrogates",
         "x",
         {QString(QChar(0xD800)), QString(QChar(0xDC00))},
         "x",
         "1",
         ""},
        {"control character", "x", {"\t"}, "x", "1", ""},
    };
}

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

class TypingRules : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingRules, KeysGiveTheFormulaCaretAndPlaceholders) {
    const TypingCase& c = GetParam();
    EditorInWindow e;
    if (!c.start.isEmpty())
        e.start(c.start);
    e.type(c.keys);
    EXPECT_EQ(e.latex(), c.latex);
    EXPECT_EQ(e.index(), c.index);
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), c.marks);
}

INSTANTIATE_TEST_SUITE_P(Editor, TypingRules, ::testing::ValuesIn(typingCases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Right from the start of the formula stops at every place once, in reading order, and ends at
// its end; Left from the end stops at the same places backwards.
TEST(PhysicalCaretKeys, WalkEveryPlaceInReadingOrder) {
    const struct {
        QString latex;
        QStringList places;
    } formulas[] = {
        {"x^{2}+\\frac{a}{b}",
         {"0", "0:nuc[1]", "0:sup[0]", "0:sup[1]", "1", "2", "2:num[0]", "2:num[1]", "2:den[0]",
          "2:den[1]", "3"}},
        {"\\sqrt[3]{y}", {"0", "0:deg[0]", "0:deg[1]", "0:rad[0]", "0:rad[1]", "1"}},
        {"a_{1}^{2}", {"0", "0:nuc[1]", "0:sub[0]", "0:sub[1]", "0:sup[0]", "0:sup[1]", "1"}},
        {"\\frac{1}{\\square}", {"0", "0:num[0]", "0:num[1]", "0:den[0]", "1"}},
        {"\\square^{2}", {"0", "0:sup[0]", "0:sup[1]", "1"}},
        // Limits set above and below: no place between the sign and them.
        {"\\sum_{i}^{n}i", {"0", "0:sub[0]", "0:sub[1]", "0:sup[0]", "0:sup[1]", "1", "2"}},
        {"e^{\\frac{x}{2}}",
         {"0", "0:nuc[1]", "0:sup[0]", "0:sup[0:num[0]]", "0:sup[0:num[1]]", "0:sup[0:den[0]]",
          "0:sup[0:den[1]]", "0:sup[1]", "1"}},
    };
    for (const auto& [latex, places] : formulas) {
        SCOPED_TRACE(latex.toStdString());
        EditorInWindow e;
        e.start(latex);
        // The caret's places from pressing `first` and then `then` as often as there are places.
        const auto walk = [&e, count = places.size()](const QString& first, const QString& then) {
            e.type({first});
            QStringList visited{e.index()};
            for (qsizetype step = 0; step < count; ++step) {
                e.type({then});
                visited << e.index();
            }
            return visited;
        };
        EXPECT_EQ(walk("key Home", "key Right"), places + QStringList{places.back()})
            << "and stays at the end";
        const QStringList backwards(places.rbegin(), places.rend());
        EXPECT_EQ(walk("key End", "key Left"), backwards + QStringList{places.front()})
            << "and stays at the start";
        EXPECT_EQ(e.latex(), latex);
    }
}

} // namespace

/*
 * Runs each typing rule, written as a table row, through an EditorInWindow and checks the
 * resulting LaTeX, caret index and placeholder marks. typingCases lists the rows, and contexts
 * lists nine places a formula can sit. ContextCase wraps a row's start and result LaTeX in a
 * context and rewrites every caret place that its keys and result name; placeIn does the index
 * arithmetic. contextCases forms every row-and-context pair except those a row's notIn rules out,
 * and the TypingRules suite runs each pair. A separate test walks the physical arrow keys across
 * whole formulas and checks every stop.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <array>

using namespace pellwick;
using namespace pellwick::test;

namespace {

// One rule, given as keys typed on a start formula. Indices give atom numbers, with nested parts
// in brackets; for example, 0:den[1] is place 1 in the denominator of atom 0. Keys that begin with
// "tap " or "at " name a caret place, and every other entry is sent to the editor as it stands.
struct TypingCase {
    const char* name;
    QString start; // LaTeX of the formula before typing; the caret at its end
    QStringList keys;
    // The LaTeX expected after all the keys.
    QString latex;
    // The caret index expected after all the keys, in the notation above.
    QString index;
    QString marks; // placeholders in reading order: ■ under the caret, □ elsewhere
    // Contexts whose own rule the row meets, so that it gives something else there by design:
    // "index" (a root key there moves on to the radicand), "radicand" (a root with a degree on an
    // empty radicand gives it a degree), "subscript" (the subscript key leaves the subscript),
    // "denominator" (a relation ends it), "inner" (every context but the top level: the keys
    // reach the formula's ends).
    QStringList notIn = {};
};

// These are single-character key texts for backspace and the arrows. Rows that drive the physical
// keyboard use "key Left" and "key Right" instead.
const QString backspace = QStringLiteral("\u232B");
const QString left = QStringLiteral("\u2190");
const QString right = QStringLiteral("\u2192");

std::vector<TypingCase> typingCases() {
    const QString sqrt(MathSymbols::squareRoot.toString());
    const QString cbrt(MathSymbols::cubeRoot.toString());
    // These are short names for the notIn lists, each named after the kind of key whose own rule
    // clashes with the listed contexts.
    const QStringList roots{"index"};
    const QStringList rootsWithDegree{"index", "radicand"};
    const QStringList subscriptKey{"subscript"};
    const QStringList relation{"denominator"};
    const QStringList topLevel{"inner"};
    // Each row holds name, start, keys, latex, index, marks and, optionally, notIn. For example,
    // "2" then "/" on nothing gives \frac{2}{\square} with the caret on the denominator's
    // placeholder. The index is therefore 0:den[0] and the marks are ■.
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
        {"slash takes a letter with its script",
         "x^{2}",
         {"/"},
         "\\frac{x^{2}}{\\square}",
         "0:den[0]",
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
        {"square in an exponent leaves only the inner one",
         {},
         {"x", "^", "y", "^2"},
         "x^{y^{2}}",
         "0:sup[1]",
         ""},
        {"caret enters an existing superscript at its end",
         "x^{2}",
         {"^"},
         "x^{2}",
         "0:sup[1]",
         ""},
        {"underscore leaves the subscript",
         {},
         {"x", "_", "1", "_"},
         "x_{1}",
         "1",
         "",
         subscriptKey},
        {"caret on nothing makes a placeholder base",
         {},
         {"^"},
         "\\square^{\\square}",
         "0:sup[0]",
         "□■"},
        {"caret after an opening bar makes a placeholder base",
         {},
         {"||", "^"},
         "|\\square^{\\square}|",
         "1:sup[0]",
         "□■"},
        {"caret after a plus sign makes a placeholder base",
         {},
         {"x", "+", "^"},
         "x+\\square^{\\square}",
         "2:sup[0]",
         "□■"},
        {"caret after a closing bar raises the pair",
         {},
         {"||", "x", "key Right", "^", "2"},
         "|x|^{2}",
         "2:sup[1]",
         ""},
        {"root, digit, root leaves the radical",
         {},
         {sqrt, "2", sqrt},
         "\\sqrt{2}",
         "1",
         "",
         roots},
        {"root key", {}, {sqrt}, "\\sqrt{\\square}", "0:rad[0]", "■", roots},
        {"root with degree starts in the degree",
         {},
         {cbrt},
         "\\sqrt[\\square]{\\square}",
         "0:deg[0]",
         "■□",
         rootsWithDegree},
        {"root key moves from degree to radicand",
         {},
         {cbrt, "3", sqrt},
         "\\sqrt[3]{\\square}",
         "0:rad[0]",
         "■",
         rootsWithDegree},
        {"root with degree from the radicand enters the degree",
         {},
         {cbrt, "3", sqrt, "x", cbrt},
         "\\sqrt[3]{x}",
         "0:deg[0]",
         "",
         rootsWithDegree},
        {"root with degree from the degree leaves",
         {},
         {cbrt, "3", cbrt},
         "\\sqrt[3]{\\square}",
         "1",
         "□",
         rootsWithDegree},
        {"root with degree adds a degree to a square root",
         {},
         {sqrt, "x", cbrt},
         "\\sqrt[\\square]{x}",
         "0:deg[0]",
         "■",
         roots},
        // No root in a root's degree: the root keys there move on as they do from a filled one.
        {"square root on an empty degree goes to the radicand",
         {},
         {cbrt, sqrt},
         "\\sqrt[\\square]{\\square}",
         "0:rad[0]",
         "□■",
         rootsWithDegree},
        {"root with degree on an empty degree leaves",
         {},
         {cbrt, cbrt},
         "\\sqrt[\\square]{\\square}",
         "1",
         "□□",
         rootsWithDegree},
        {"root with degree on an empty radicand enters the degree",
         {},
         {cbrt, "3", sqrt, cbrt},
         "\\sqrt[3]{\\square}",
         "0:deg[0]",
         "□",
         rootsWithDegree},
        {"square root on an empty slot in a degree goes to the radicand",
         {},
         {cbrt, "/", sqrt},
         "\\sqrt[\\frac{1}{\\square}]{\\square}",
         "0:rad[0]",
         "□■",
         rootsWithDegree},
        {"trigonometric name brings its parentheses", {}, {"sin"}, "\\sin()", "2", ""},
        {"parentheses replace the placeholder", {}, {"/", "()"}, "\\frac{1}{()}", "0:den[1]", ""},
        {"absolute value bars", {}, {"x", "||"}, "x||", "2", ""},
        {"backspace in a denominator leaves a placeholder",
         {},
         {"1", "/", "2", backspace},
         "\\frac{1}{\\square}",
         "0:den[0]",
         "■"},
        // Every backspace with something before the caret changes the formula or lets the caret
        // out of an emptied part; a structure holding nothing typed goes.
        {"backspace in an emptied denominator goes to the numerator",
         {},
         {"1", "/", "2", backspace, backspace},
         "\\frac{1}{\\square}",
         "0:num[1]",
         "□"},
        {"backspace empties a fraction and then removes it",
         {},
         {"/", backspace, backspace, backspace},
         "",
         "0",
         ""},
        {"backspace before a filled denominator removes what stands before it",
         {},
         {"/", sqrt, sqrt, left, left, backspace},
         "\\frac{\\square}{\\sqrt{\\sqrt{\\square}}}",
         "0:num[0]",
         "■□",
         roots},
        {"backspace in an empty exponent removes it", {}, {"x", "^", backspace}, "x", "1", ""},
        {"backspace in an exponent's empty exponent removes it and then the first",
         {},
         {"x", "^", "^", backspace, backspace},
         "x",
         "1",
         ""},
        {"subscript key on an empty subscript takes it back",
         {},
         {"x", "_", "_"},
         "x",
         "1",
         "",
         subscriptKey},
        {"backspace after a subscript taken back removes the base",
         {},
         {"x", "_", "_", backspace},
         "",
         "0",
         "",
         subscriptKey},
        {"backspace in an empty root removes it",
         {},
         {cbrt, backspace},
         "",
         "0",
         "",
         rootsWithDegree},
        {"backspace in an empty degree removes the degree",
         {},
         {sqrt, "x", cbrt, backspace},
         "\\sqrt{x}",
         "0:rad[0]",
         "",
         roots},
        {"backspace after a square removes what was squared by",
         {},
         {"x", "^2", backspace},
         "x^{\\square}",
         "0:sup[0]",
         "■"},
        {"backspace at the start of an exponent removes its base",
         "x^{2}",
         {"at 0:sup[0]", backspace},
         "\\square^{2}",
         "0",
         "■"},
        {"backspace after a fraction removes it", "\\frac{1}{2}", {backspace}, "", "0", ""},
        {"backspace on an empty formula", {}, {backspace}, "", "0", "", topLevel},
        {"reset", {}, {"1", "+", "x", "reset"}, "", "0", "", topLevel},
        {"left arrow steps back and out", {}, {"1", "/", "2", left, left}, "\\frac{1}{2}", "0", ""},
        {"left arrow at the start stays", {}, {left}, "", "0", "", topLevel},
        {"right arrow at the end stays", "xy", {right}, "xy", "2", "", topLevel},
        {"right arrow steps on", "xy", {left, left, right}, "xy", "1", "", topLevel},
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
         "",
         relation},
        {"fraction slash makes an empty fraction",
         {},
         {"\u2044"},
         "\\frac{\\square}{\\square}",
         "0:num[0]",
         "■□"},
        {"names the factory knows", {}, {"pi", "times", "2"}, "\\pi\\times2", "3", ""},
        // Backspace between a base and its scripts: the scripts keep an empty base to fill, or
        // pass to an ordinary atom before an ordinary base.
        {"backspace on a function name under its base",
         "\\log_{2}x",
         {"tap 0:nuc[1]", backspace},
         "\\square_{2}x",
         "0",
         "■"},
        {"the next key fills the function's emptied place",
         "\\log_{2}x",
         {"tap 0:nuc[1]", backspace, "7"},
         "7_{2}x",
         "1",
         ""},
        {"backspace on a squared function name",
         {},
         {"sin", "tap 1", "^2", "tap 0:nuc[1]", backspace},
         "\\square^{2}()",
         "0",
         "■"},
        {"a function typed between a base and its script takes it",
         "x^{2}",
         {"tap 0:nuc[1]", "sin", "y"},
         "x\\sin^{2}(y)",
         "4",
         ""},
        {"parentheses typed between a base and its script",
         "x^{2}",
         {"tap 0:nuc[1]", "()"},
         "x()^{2}",
         "2",
         ""},
        {"backspace on an integral sign under its limits",
         "\\int_{0}^{1}",
         {"tap 0:nuc[1]", backspace},
         "\\square_{0}^{1}",
         "0",
         "■"},
        {"backspace after an operator's limits keeps them for a new sign",
         "\\sum_{i}^{n}",
         {backspace, "\u222B"},
         "\\int_{i}^{n}",
         "1",
         ""},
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
        {"backspace on a base inside bars keeps its script off the bar",
         {},
         {"||", "y", "^2", "at 1:nuc[1]", backspace},
         "|\\square^{2}|",
         "1",
         "■"},
        {"backspace on a function name after an operator",
         "x+\\sin^{2}y",
         {"tap 2:nuc[1]", backspace},
         "x+\\square^{2}y",
         "2",
         "■"},
        {"backspace on a function name after a number keeps its exponent off the number",
         "2\\sin^{2}x",
         {"at 1:nuc[1]", backspace},
         "2\\square^{2}x",
         "1",
         "■"},
        {"a function typed in place of one takes its argument without parentheses",
         "2\\sin^{2}x",
         {"at 1:nuc[1]", backspace, "cos"},
         "2\\cos^{2}x",
         "2",
         ""},
        {"a function typed on a slot that held no function brings its parentheses",
         "2\\square^{2}x",
         {"at 1", "cos"},
         "2\\cos^{2}()x",
         "3",
         ""},
        {"a function typed in place of one after a number takes its exponent",
         "2\\sin^{2}()",
         {"at 1:nuc[1]", backspace, "cos", "x"},
         "2\\cos^{2}(x)",
         "4",
         ""},
        {"a function typed in place of one after a letter takes its exponent",
         "y\\sin^{2}()",
         {"at 1:nuc[1]", backspace, "cos", "x"},
         "y\\cos^{2}(x)",
         "4",
         ""},
        {"backspace on a logarithm after a number keeps its base off the number",
         "2\\log_{2}8",
         {"at 1:nuc[1]", backspace},
         "2\\square_{2}8",
         "1",
         "■"},
        {"backspace on a root after a letter keeps its script off the letter",
         "x\\sqrt{2}^{3}",
         {"at 1:nuc[1]", backspace},
         "x\\square^{3}",
         "1",
         "■"},
        {"backspace on a fraction after a letter keeps its script off the letter",
         "x\\frac{1}{2}^{3}",
         {"at 1:nuc[1]", backspace},
         "x\\square^{3}",
         "1",
         "■"},
        {"a function typed on an emptied function keeps its parentheses",
         {},
         {"sin", "tap 1", "^2", "tap 0:nuc[1]", backspace, "cos", "x"},
         "\\cos^{2}(x)",
         "3",
         ""},
        // An operator typed between a base and its scripts takes them as its own, and the caret
        // goes past them; what is typed at an operator's own nucleus place goes past them too.
        {"a sum typed between a base and its subscript",
         "x_{1}",
         {"at 0:nuc[1]", "\u2211", "k"},
         "x\\sum_{1}k",
         "3",
         ""},
        {"an integral typed between a base and its subscript",
         "x_{1}",
         {"at 0:nuc[1]", "\u222B", "k"},
         "x\\int_{1}k",
         "3",
         ""},
        {"a limit typed between a base and its subscript",
         "x_{1}",
         {"at 0:nuc[1]", "lim", "k"},
         "x\\lim_{1}k",
         "3",
         ""},
        // Deleted right away, it gives them back to the base they were typed on.
        {"backspace on a sum typed between a base and its subscript gives the subscript back",
         "x_{1}",
         {"at 0:nuc[1]", "\u2211", backspace},
         "x_{1}",
         "0:nuc[1]",
         ""},
        {"backspace on an integral typed between a base and its subscript gives it back",
         "x_{1}",
         {"at 0:nuc[1]", "\u222B", backspace},
         "x_{1}",
         "0:nuc[1]",
         ""},
        {"backspace on a sum whose base went keeps the subscript on an empty slot",
         "ax_{1}",
         {"at 1:nuc[1]", "\u2211", "at 2", backspace, "at 2", backspace},
         "a\\square_{1}",
         "1",
         "■"},
        {"a letter typed at an integral's nucleus place goes past its limits",
         "\\int_{0}^{1}",
         {"at 0:nuc[1]", "x"},
         "\\int_{0}^{1}x",
         "2",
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
         "",
         roots},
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
         "",
         roots},
        {"root on an empty radicand",
         {},
         {sqrt, sqrt},
         "\\sqrt{\\sqrt{\\square}}",
         "0:rad[0:rad[0]]",
         "■",
         roots},
        {"root with degree on a placeholder",
         {},
         {"/", cbrt},
         "\\frac{1}{\\sqrt[\\square]{\\square}}",
         "0:den[0:deg[0]]",
         "■□",
         roots},
        {"slash on a placeholder base keeps its script",
         "2\\square^{3}",
         {"tap 1", "/"},
         "\\frac{2}{\\square}^{3}",
         "0:den[0]",
         "■"},
        {"parentheses on a placeholder base keep its script",
         "\\square^{2}",
         {"at 0", "()"},
         "()^{2}",
         "1",
         ""},
        // The physical keyboard.
        {"physical right arrow leaves an exponent",
         {},
         {"x", "^", "2", "key Right", "-", "5", "x", "+", "6", "=", "0"},
         "x^{2}-5x+6=0",
         "8",
         "",
         relation},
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
         "",
         topLevel},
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

// A place a formula can be typed at: the whole formula, or a part of a structure around it.
struct Context {
    // Used for filtering by notIn, in the printed parameter and in test names.
    const char* name;
    QString before, after; // LaTeX around the formula
    // Each '#' is replaced by the formula's own index, rewritten by placeIn.
    QString path;          // the index of a place in the formula, "#" for the place inside
    // Parentheses and bars put one atom before the formula in the same list, so the formula's atom
    // numbers rise by one there.
    int shift = 0;         // atoms before the formula in its list
    // Top, parentheses and bars keep the formula in an ordinary list, so an empty result stays
    // empty there instead of turning into a slot.
    bool part = true;      // the formula is a part of a structure: empty, it is an empty slot
};

// Only "top" has a shift of 0 with part false, and that pair is what ContextCase::top tests. Every
// other context changes the LaTeX, the indices or both.
const std::array<Context, 9> contexts{{
    {"top", "", "", "#", 0, false},
    {"numerator", "\\frac{", "}{2}", "0:num[#]"},
    {"denominator", "\\frac{1}{", "}", "0:den[#]"},
    {"exponent", "y^{", "}", "0:sup[#]"},
    {"subscript", "y_{", "}", "0:sub[#]"},
    {"radicand", "\\sqrt{", "}", "0:rad[#]"},
    {"index", "\\sqrt[", "]{2}", "0:deg[#]"},
    {"parentheses", "(", ")", "#", 1, false},
    {"bars", "|", "|", "#", 1, false},
}};

// The index that `inner` names in the formula, as an index of the whole list.
QString placeIn(const Context& context, const QString& inner) {
    // Splits inner into its leading atom number and the rest, adds the context's shift to the
    // number, and puts the result where the path has '#'. Example: in "denominator" (path
    // 0:den[#], shift 0), 2:sup[1] becomes 0:den[2:sup[1]]. In "bars" (path #, shift 1), 0:sup[0]
    // becomes 1:sup[0]. With no leading digits the atom number counts as 0, since toInt of an
    // empty string gives 0.
    qsizetype digits = 0;
    while (digits < inner.size() && inner[digits].isDigit())
        ++digits;
    const QString shifted = QString::number(inner.left(digits).toInt() + context.shift);
    return QString(context.path).replace("#", shifted + inner.mid(digits));
}

// A row run in a context: the formula around it, the caret put at the row's start place, and
// the places its keys and result name moved into the context.
struct ContextCase {
    // The table row, unchanged; every accessor below derives from it and the context.
    TypingCase row;
    Context context;

    // This is true only for the "top" context; parentheses and bars also have part false, but
    // their shift is 1.
    bool top() const { return context.shift == 0 && !context.part; }
    // Inside a structure an empty formula is written as \square, because that part has a slot. At
    // the top level, or between parentheses or bars, empty stays empty.
    QString wrap(const QString& latex) const {
        return context.before + (latex.isEmpty() && context.part ? "\\square" : latex) +
               context.after;
    }
    // The row's start in this context; the test only loads it when it is not empty.
    QString start() const { return wrap(row.start); }
    QStringList keys() const {
        if (top())
            return row.keys;
        // A row's start leaves the caret at the formula's end, and in a context that end lies
        // inside the structure, so a first key moves the caret there. The end index is the atom
        // count of the list read from start. Example: start x^{2} has one atom, so in the
        // numerator the first key is "at 0:num[1]". An empty start gives 0, which is the place of
        // the \square slot.
        const qsizetype atoms = row.start.isEmpty() ? 0 : listOf(row.start)->size();
        QStringList keys{"at " + placeIn(context, QString::number(atoms))};
        for (const QString& key : row.keys) {
            // Taps deep in a small formula are tested elsewhere; here the caret keys go there.
            const bool place = key.startsWith(u"tap ") || key.startsWith(u"at ");
            // section(' ', 1) is the index after the first space, so "tap 0:nuc[1]" in the
            // exponent context becomes "at 0:sup[0:nuc[1]]".
            keys << (place ? "at " + placeIn(context, key.section(' ', 1)) : key);
        }
        return keys;
    }
    // At the top level the row's own LaTeX and index stand as written.
    QString latex() const { return top() ? row.latex : wrap(row.latex); }
    QString index() const { return top() ? row.index : placeIn(context, row.index); }
    // A row that ends with an empty formula inside a structure leaves the \square from wrap with
    // the caret on it, since index then names place 0 of that part.
    QString marks() const { return row.latex.isEmpty() && context.part ? "■" : row.marks; }
};

// Each row runs in every context except those named in its notIn. "inner" stands for all of them
// but top, so such a row runs only at the top level.
std::vector<ContextCase> contextCases() {
    std::vector<ContextCase> cases;
    for (const TypingCase& row : typingCases())
        for (const Context& context : contexts)
            if (!row.notIn.contains(QString(context.name)) &&
                !(row.notIn.contains("inner") && QString(context.name) != "top"))
                cases.push_back({row, context});
    return cases;
}

// gtest calls this to print a parameter as "row in context" instead of printing its raw bytes.
void PrintTo(const ContextCase& c, std::ostream* out) {
    *out << c.row.name << " in " << c.context.name;
}

// Each typing rule holds wherever the caret can be: at the top level and inside every kind of
// structure, with the caret keys and taps naming the same places in it.
class TypingRules : public ::testing::TestWithParam<ContextCase> {};

TEST_P(TypingRules, KeysGiveTheFormulaCaretAndPlaceholders) {
    const ContextCase& c = GetParam();
    EditorInWindow e;
    // The top context with an empty start types on a fresh editor; in every other context wrap
    // makes the start non-empty.
    if (!c.start().isEmpty())
        e.start(c.start());
    e.type(c.keys());
    EXPECT_EQ(e.latex(), c.latex());
    EXPECT_EQ(e.index(), c.index());
    // The marks are read from the editor's whole list, so the context's own slots count too.
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), c.marks());
}

// gtest test names may hold only letters, digits and underscores, so every other character of "row
// in context" becomes '_'. For example, "cube in top" becomes cube_in_top.
INSTANTIATE_TEST_SUITE_P(Editor, TypingRules, ::testing::ValuesIn(contextCases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.row.name) + " in " +
                                                      info.param.context.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Right from the start of the formula stops at every place once, in reading order, and ends at
// its end; Left from the end stops at the same places backwards.
TEST(PhysicalCaretKeys, WalkEveryPlaceInReadingOrder) {
    // Each formula lists every caret place in reading order, from 0 at the start to the place
    // after the last atom.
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
    // Each formula gets its own editor, and both walks then run on it, one after the other.
    for (const auto& [latex, places] : formulas) {
        SCOPED_TRACE(latex.toStdString());
        EditorInWindow e;
        e.start(latex);
        // The caret's places from pressing `first` and then `then` as often as there are places.
        const auto walk = [&e, count = places.size()](const QString& first, const QString& then) {
            e.type({first});
            // The place reached by `first` comes first, so visited holds count + 1 indices.
            QStringList visited{e.index()};
            for (qsizetype step = 0; step < count; ++step) {
                e.type({then});
                visited << e.index();
            }
            return visited;
        };
        // Home then Right must give the places in order, with the end repeated once.
        EXPECT_EQ(walk("key Home", "key Right"), places + QStringList{places.back()})
            << "and stays at the end";
        const QStringList backwards(places.rbegin(), places.rend());
        // End then Left must give the same places reversed, with the start repeated once.
        EXPECT_EQ(walk("key End", "key Left"), backwards + QStringList{places.front()})
            << "and stays at the start";
        // Moving the caret both ways must leave the formula unchanged.
        EXPECT_EQ(e.latex(), latex);
    }
}

} // namespace

// Every key of every page, tapped once: what reaches the editor. A key whose wiring or title
// is wrong, or a key that is not in this table, fails here.
#include "KeyboardScene.h"

#include <gtest/gtest.h>

#include <set>

namespace pellwick {
namespace {

using test::KeyboardScene;

// One row per key per page. All three tests walk this same array, so a key added to a page needs a
// row here or EveryKeyIsInTheTable fails. Its sent, latex and pageAfter are then checked by the
// two tap tests.
struct KeyCase {
    // Page index from 0 to 3, the same numbering scene.page and scene.showPage take.
    int page;
    const char* key; // title, or titleStr for key views
    QStringList sent;
    // Compared with scene.latex() after one tap on an empty formula. An empty string means the tap
    // leaves the list empty, as arrows, backspace, enter, page switches and send do.
    const char* latex = "?"; // of the formula editor's list after the tap
    // Checked against currentTab(). For example, {0, "special", {}, "", 1} expects page 0's
    // special key to leave tab 1 showing.
    int pageAfter = -1;      // -1: the same page
};

// Matches the "<del>" that RecordingEditor::deleteBackward records, so every backspace row expects
// {del}.
const QString del = QStringLiteral("<del>");

const KeyCase keyCases[] = {
    // Numbers
    {0, "0", {"0"}, "0"},
    {0, "1", {"1"}, "1"},
    {0, "2", {"2"}, "2"},
    {0, "3", {"3"}, "3"},
    {0, "4", {"4"}, "4"},
    {0, "5", {"5"}, "5"},
    {0, "6", {"6"}, "6"},
    {0, "7", {"7"}, "7"},
    {0, "8", {"8"}, "8"},
    {0, "9", {"9"}, "9"},
    {0, ".", {"."}, "."},
    {0, "+", {"+"}, "+"},
    {0, "\u2212", {"\u2212"}, "-"},
    {0, "\u00D7", {"\u00D7"}, "\\times"},
    {0, "\u00F7", {"\u00F7"}, "\\div"},
    {0, "=", {"="}, "="},
    {0, "(", {"("}, "("},
    {0, ")", {")"}, ")"},
    {0, "( )", {"()"}, "()"},
    {0, "exponent", {"^"}, "\\square^{\\square}"},
    {0, "a/b", {"\u2044"}, "\\frac{\\square}{\\square}"},
    {0, "\u221A", {"\u221A"}, "\\sqrt{\\square}"},
    {0, "x", {"x"}, "x"},
    {0, "AC", {"reset"}, ""},
    {0, "backspace", {del}, ""},
    {0, "enter", {"\n"}, ""},
    {0, "\u2190", {"\u2190"}, ""},
    {0, "\u2192", {"\u2192"}, ""},
    {0, "special", {}, "", 1},
    {0, "send", {}, ""},
    // Operations and relations
    {1, "<", {"<"}, "<"},
    {1, ">", {">"}, ">"},
    {1, "\u2264", {"\u2264"}, "\\leq"},
    {1, "\u2265", {"\u2265"}, "\\geq"},
    {1, "\u2260", {"\u2260"}, "\\neq"},
    {1, "=", {"="}, "="},
    {1, "\u221B", {"\u221B"}, "\\sqrt[\\square]{\\square}"},
    {1, "|x|", {"||"}, "||"},
    {1, "x\u2099", {"_"}, "\\square_{\\square}"},
    {1, "\u221E", {"\u221E"}, "\\infty"},
    {1, "\u00B0", {"\u00B0"}, "\\degree"},
    {1, "\u2220", {"\u2220"}, "\\angle"},
    {1, "\u03C0", {"\u03C0"}, "\\pi"},
    {1, "!", {"!"}, "!"},
    {1, "%", {"%"}, "\\%"},
    {1, "\u00B1", {"\u00B1"}, "\\pm"},
    {1, "(", {"("}, "("},
    {1, ")", {")"}, ")"},
    {1, "exponent", {"^"}, "\\square^{\\square}"},
    {1, "a/b", {"\u2044"}, "\\frac{\\square}{\\square}"},
    {1, "\u221A", {"\u221A"}, "\\sqrt{\\square}"},
    {1, "\u00F7", {"\u00F7"}, "\\div"},
    {1, "\u00D7", {"\u00D7"}, "\\times"},
    {1, "\u2212", {"\u2212"}, "-"},
    {1, "+", {"+"}, "+"},
    {1, ",", {","}, ","},
    {1, "\u2190", {"\u2190"}, ""},
    {1, "\u2192", {"\u2192"}, ""},
    {1, "backspace", {del}, ""},
    {1, "xyz", {}, "", 2},
    // Functions
    {2, "sin", {"sin"}, "\\sin()"},
    {2, "cos", {"cos"}, "\\cos()"},
    {2, "tan", {"tan"}, "\\tan()"},
    {2, "sec", {"sec"}, "\\sec()"},
    {2, "csc", {"csc"}, "\\csc()"},
    {2, "cot", {"cot"}, "\\cot()"},
    {2, "arcsin", {"arcsin"}, "\\arcsin"},
    {2, "arccos", {"arccos"}, "\\arccos"},
    {2, "arctan", {"arctan"}, "\\arctan"},
    {2, "ln", {"ln"}, "\\ln"},
    {2, "log\u2099", {"log", "_"}, "\\log_{\\square}"},
    {2, "log", {"log"}, "\\log"},
    {2, "lim", {"lim"}, "\\lim"},
    {2, "\u2211", {"\u2211"}, "\\sum"},
    {2, "\u222B", {"\u222B"}, "\\int"},
    {2, "x", {"x"}, "x"},
    {2, "e", {"e"}, "e"},
    {2, "(", {"("}, "("},
    {2, ")", {")"}, ")"},
    {2, "exponent", {"^"}, "\\square^{\\square}"},
    {2, "x\u2099", {"_"}, "\\square_{\\square}"},
    {2, "\u2190", {"\u2190"}, ""},
    {2, "\u2192", {"\u2192"}, ""},
    {2, "backspace", {del}, ""},
    {2, "123", {}, "", 0},
    // Letters
    {3, "q", {"q"}, "q"},
    {3, "w", {"w"}, "w"},
    {3, "e", {"e"}, "e"},
    {3, "r", {"r"}, "r"},
    {3, "t", {"t"}, "t"},
    {3, "y", {"y"}, "y"},
    {3, "u", {"u"}, "u"},
    {3, "i", {"i"}, "i"},
    {3, "o", {"o"}, "o"},
    {3, "p", {"p"}, "p"},
    {3, "a", {"a"}, "a"},
    {3, "s", {"s"}, "s"},
    {3, "d", {"d"}, "d"},
    {3, "f", {"f"}, "f"},
    {3, "g", {"g"}, "g"},
    {3, "h", {"h"}, "h"},
    {3, "j", {"j"}, "j"},
    {3, "k", {"k"}, "k"},
    {3, "l", {"l"}, "l"},
    {3, "z", {"z"}, "z"},
    {3, "x", {"x"}, "x"},
    {3, "c", {"c"}, "c"},
    {3, "v", {"v"}, "v"},
    {3, "b", {"b"}, "b"},
    {3, "n", {"n"}, "n"},
    {3, "m", {"m"}, "m"},
    {3, "\u03B1", {"\u03B1"}, "\\alpha"},
    {3, "\u03B2", {"\u03B2"}, "\\beta"},
    {3, "\u03B3", {"\u03B3"}, "\\gamma"},
    {3, "\u03B4", {"\u03B4"}, "\\delta"},
    {3, "\u03BC", {"\u03BC"}, "\\mu"},
    {3, "\u21E7", {}, ""},
    {3, "backspace", {del}, ""},
    {3, "\u2190", {"\u2190"}, ""},
    {3, "\u2192", {"\u2192"}, ""},
    {3, "=", {"="}, "="},
    {3, "enter", {"\n"}, ""},
    {3, "send", {}, ""},
    {3, "123", {}, "", 0},
};

// Uses the same lookup order as KeyboardScene::key, so both tests see the same titles. Key views
// are tried first by titleStr, then plain Buttons by title. Any other subview yields an empty
// string, which lands in onPage and fails the comparison unless a row lists "".
QString titleOf(View* v) {
    if (auto* k = qobject_cast<MathKeyboardButton*>(v))
        return k->titleStr();
    if (auto* b = qobject_cast<Button*>(v))
        return b->title();
    return {};
}

// Compares sets, so duplicates collapse: two keys with the same title on one page count as one,
// and so does a row listed twice.
TEST(KeyboardEveryKeyTest, EveryKeyIsInTheTable) {
    KeyboardScene scene;
    // Only pages 0 to 3 are compared. A fifth page would not be checked here.
    for (int page = 0; page < 4; ++page) {
        std::set<QString> listed;
        for (const KeyCase& c : keyCases)
            if (c.page == page)
                listed.insert(QString::fromUtf8(c.key));
        std::set<QString> onPage;
        for (View* v : scene.page(page)->subviews())
            onPage.insert(titleOf(v));
        EXPECT_EQ(onPage, listed) << "page " << page;
    }
}

// Each row gets a fresh scene, so received starts empty and the tab starts at 0 before showPage.
TEST(KeyboardEveryKeyTest, APlainTapSendsTheKeysText) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.key);
        KeyboardScene scene;
        scene.showPage(c.page);
        View* key = scene.key(c.page, QString::fromUtf8(c.key));
        ASSERT_TRUE(key);
        scene.touch.tap(key, key->bounds().center());
        // Lets the key's popup dismissal and any page fade finish before the editor and tab are
        // read.
        scene.clock->advance(1);
        EXPECT_EQ(scene.editor->received, c.sent);
        EXPECT_EQ(scene.keyboard->currentTab(), c.pageAfter < 0 ? c.page : c.pageAfter);
        // Of all the keys, only "send" is expected to end editing.
        EXPECT_EQ(scene.editor->isFirstResponder(), QLatin1String(c.key) != "send");
    }
}

// Same taps, but in this scene the formula editor is first responder. The text goes to
// EditableMathLabel and is read back through LatexWriter, not recorded.
TEST(KeyboardEveryKeyTest, APlainTapOnAnEmptyFormulaGivesItsLatex) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.key);
        KeyboardScene scene(KeyboardScene::Editor::Formula);
        scene.showPage(c.page);
        View* key = scene.key(c.page, QString::fromUtf8(c.key));
        ASSERT_TRUE(key);
        scene.touch.tap(key, key->bounds().center());
        scene.clock->advance(1);
        // For example, "exponent" on an empty list must give "\square^{\square}": a power with
        // empty places for base and exponent.
        EXPECT_EQ(scene.latex(), QString::fromUtf8(c.latex));
        EXPECT_EQ(scene.formula->isFirstResponder(), QLatin1String(c.key) != "send");
    }
}

} // namespace
} // namespace pellwick

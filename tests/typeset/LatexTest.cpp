/*
 * Tests LatexParser and LatexWriter together, mostly by reading LaTeX, writing the parsed list
 * back and comparing the text. A corpus of formulas from a fixture file checks that each one
 * parses and lays out with every character present. Each must also write, read back to an equal
 * list, and write again to unchanged text. Table-driven cases pin the canonical form of single
 * constructs and the message and offset of each rejection. Other tests check the command registry,
 * the atom tree the editor walks, lists built through MathAtomFactory, nesting bounds, linear time
 * on megabyte input and UTF-8 checking.
 */
#include "typeset/LatexFamilies.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexSymbols.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/MathFont.h"
#include "typeset/Typesetter.h"

#include "TestSupport.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

// Declared in Qt's namespace so that googletest finds it by argument-dependent lookup and prints a
// failing QString as quoted text.
QT_BEGIN_NAMESPACE
// Readable failures for QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace pellwick {
namespace {

// Parses, then writes back. On a parse failure it returns an empty QString, which fails any
// comparison with a non-empty expected form. When error is given, it is filled with the parser's
// message and offset, such as "Missing } at 4".
QString roundTrip(QStringView latex, QString* error = nullptr) {
    LatexError failure;
    const auto list = LatexParser::parse(latex, &failure);
    if (!list) {
        if (error)
            *error = QStringLiteral("%1 at %2").arg(failure.message).arg(failure.offset);
        return {};
    }
    return LatexWriter::write(*list);
}

// Each line of formulas.txt is one formula, and SkipEmptyParts drops blank lines. A failure at any
// step is reported with ADD_FAILURE or EXPECT and the loop moves on, so one bad formula does not
// hide the rest.
TEST(LatexCorpusTest, EveryFormulaReadsLaysOutWritesAndReadsBackTheSame) {
    QFile file(test::fixturePath(PELLWICK_TEST_DATA, QStringLiteral("formulas.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A floor on the count, so that a truncated or emptied fixture fails rather than passing on a
    // handful of lines.
    ASSERT_GE(lines.size(), 300);
    const MathFont font(MathFontFace::standard(), 20);
    for (const QString& line : lines) {
        LatexError error;
        const auto first = LatexParser::parse(line, &error);
        if (!first) {
            ADD_FAILURE() << line.toStdString() << ": " << error.message.toStdString() << " at "
                          << error.offset;
            continue;
        }
        // Laid out with every character in the font.
        LayoutDiagnostics diagnostics;
        // diagnostics collects the characters the font lacks. The layout, at 20 px in display
        // style, must also come out with a positive width.
        const auto display = Typesetter::layout(*first, font, LineStyle::Display, &diagnostics);
        EXPECT_GT(display->width(), 0) << line.toStdString();
        EXPECT_TRUE(diagnostics.missingCharacters.isEmpty())
            << line.toStdString() << " misses " << diagnostics.missingCharacters.toStdString();
        const QString written = LatexWriter::write(*first);
        const auto second = LatexParser::parse(written, &error);
        if (!second) {
            ADD_FAILURE() << line.toStdString() << " was written as " << written.toStdString()
                          << ", which fails: " << error.message.toStdString();
            continue;
        }
        // Structural equality of the two parsed lists. The message also writes the second list, so
        // that any difference shows as text.
        EXPECT_TRUE(*first == *second)
            << line.toStdString() << " reads back differently from " << written.toStdString()
            << " (" << LatexWriter::write(*second).toStdString() << ")";
        // Writing is a fixed point: the reparsed list writes to exactly the text it was read from.
        EXPECT_EQ(LatexWriter::write(*second), written) << line.toStdString();
    }
}

// What the reader makes of each construct, seen through the writer's canonical form.
TEST(LatexReaderTest, ReadsConstructsAsTheirCanonicalForm) {
    // Each pair is an input and the writer's output after parsing it. The table also pins reading
    // rules. An unbraced script takes one token, so x^10 gives x^{1} followed by 0. Subscripts are
    // written before superscripts, so x^2_i gives x_{i}^{2}. A second superscript attaches to an
    // empty nucleus, so x^2^3 gives x^{2}{}^{3}. Synonyms collapse to one spelling, as \le to \leq
    // and {\rm d} to \mathrm{d}.
    const std::pair<QStringView, QStringView> cases[] = {
        {u"\\frac12", u"\\frac{1}{2}"},
        {u"x^2_i", u"x_{i}^{2}"},
        {u"x^10", u"x^{1}0"},
        {u"a \\over b+c", u"\\frac{a}{b+c}"},
        {u"{n \\choose k}", u"\\binom{n}{k}"},
        {u"\\dbinom{n}{2}", u"\\dbinom{n}{2}"},
        {u"\\sqrt[3]x", u"\\sqrt[3]{x}"},
        {u"f'(x)+f''", u"f^{\\prime}(x)+f^{\\prime\\prime}"},
        {u"x'^2", u"x^{\\prime2}"},
        {u"x^2^3", u"x^{2}{}^{3}"},
        {u"^2", u"{}^{2}"},
        {u"{a+b}^2", u"{a+b}^{2}"},
        {u"{x}^{2}", u"x^{2}"},
        {u"3{,}14", u"3{,}14"},
        {u"\\sum\\limits_{i=1}^n", u"\\sum\\limits_{i=1}^{n}"},
        {u"\\int\\limits_0^1", u"\\int\\limits_{0}^{1}"},
        {u"\\lim\\nolimits_{x}", u"\\lim\\nolimits_{x}"},
        {u"\\operatorname{sgn} x", u"\\operatorname{sgn}x"},
        {u"\\operatorname{sin}x", u"\\sin x"},
        // An operator's name is maths in upright roman: spaces and symbols are kept.
        {u"\\operatorname*{ess\\,sup}_x\\operatorname{\\Gamma}\\operatorname {a~b\\;c}",
         u"\\operatorname*{ess\\,sup}_{x}\\operatorname{\\Gamma}\\operatorname{a\\ b\\;c}"},
        {u"\\operatorname*{arg\\,max}_x", u"\\argmax_{x}"},
        {u"\\mathop{\\&}\\operatorname{a\\%\\#\\{b}",
         u"\\operatorname*{\\&}\\operatorname{a\\%\\#\\{b}"},
        // Letters in the maths italic stay italic letters, in \operatorname as in \mathop; only
        // letters in roman name an operator.
        {u"\\operatorname{\\mit ab}", u"\\mathop{ab}\\nolimits"},
        {u"\\mathop{x}\\limits^{a}_{b}a\\mathop{f}b\\mathop{xy}",
         u"\\mathop{x}\\limits_{b}^{a}a\\mathop{f}b\\mathop{xy}"},
        // A name's "-" and "*" are text's hyphen and asterisk, as amsmath sets them.
        {u"\\operatorname{x*y-z}-x\\mathop{\\rm a-b}",
         u"\\operatorname{x*y-z}-x\\mathop{\\mathrm{a-b}}"},
        // \not before a space or nothing is TeX's slash alone, set over what follows.
        {u"\\not \\! \\! D_{V}\\not{}=", u"\\not{}\\!\\!D_{V}\\not{}="},
        // An operator named by an operator is that operator.
        {u";\\operatorname\\ln x+\\operatorname{\\sum}", u";\\ln x+\\sum\\nolimits"},
        {u"\\left( x \\middle| y \\right.", u"\\left(x\\middle|y\\right."},
        {u"\\left\\lbrace a \\right\\rbrace", u"\\left\\{a\\right\\}"},
        {u"\\Big( x \\bigr]", u"\\Big(x\\bigr]"},
        {u"\\mathrm{d}x", u"\\mathrm{d}x"},
        {u"{\\rm d}x", u"\\mathrm{d}x"},
        {u"\\mathbf{ab}^2", u"\\mathbf{ab}^{2}"},
        {u"\\mathbf{a^2}", u"\\mathbf{a^{2}}"},
        {u"\\mathit{x\\,^{}}", u"\\mathit{x\\,{}^{}}"},
        {u"{\\it{ab}_{}}", u"\\mathit{{ab}_{}}"},
        {u"\\text{if  }x", u"\\text{if }x"},
        {u"\\text{50\\% off}", u"\\text{50\\% off}"},
        {u"\\text{a $x$ b}", u"\\text{a }x\\text{ b}"},
        {u"\\text{a~~ $ $ b}{\\text{ }}", u"\\text{a \\ \\ \\ b }"},
        {u"\\color{red} x+1", u"\\color{red}{x+1}"},
        {u"\\textcolor{blue}{y}", u"\\color{blue}{y}"},
        {u"\\not= \\not\\in", u"\\neq\\notin"},
        {u"A \\not\\subset B", u"A\\not\\subset B"},
        {u"\\not\\mathbin\\approx \\not\\mathord{=}", u"\\not\\approx\\neq"},
        {u"\\mathbin{x}", u"\\mathbin{x}"},
        {u"{\\bmod}\\mathrel{\\bmod}", u"{\\bmod}\\mathrel{\\bmod}"},
        {u"\\le\\ge\\ne\\to", u"\\leq\\geq\\neq\\to"},
        {u"a\\,b\\;c\\quad d~e", u"a\\,b\\;c\\quad d\\ e"},
        {u"2 \\pmod 5\\pod{n+1}\\mod 7", u"2\\pmod{5}\\pod{n+1}\\mod{7}"},
        // A size sets the rest of its group; written back in a group of its own.
        {u"{\\large x}+\\Huge y^2", u"{\\large x}+{\\Huge y^{2}}"},
        {u"\\begin{matrix}\\tiny a&b\\end{matrix}", u"\\begin{matrix}{\\tiny a}&b\\end{matrix}"},
        {u"$x+1$", u"x+1"},
        {u"\\[ \\alpha \\]", u"\\alpha"},
        {u"x % comment\n+1", u"x+1"},
        {u"\\begin{pmatrix}1&2\\\\3&4\\\\\\end{pmatrix}",
         u"\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}"},
        {u"\\left[\\begin{matrix}a\\end{matrix}\\right]",
         u"\\left[\\begin{matrix}a\\end{matrix}\\right]"},
        {u"\\begin{array}{||c|l:}a&b\\end{array}", u"\\begin{array}{|c|l:}a&b\\end{array}"},
        {u"\\dfrac{1}{2}\\tfrac{1}{2}", u"\\dfrac{1}{2}\\tfrac{1}{2}"},
        {u"\\widehat{AB}\\hat{a}\\vec{v}", u"\\widehat{AB}\\hat{a}\\vec{v}"},
        {u"x\u00B2\u00B3y\u2081\u208A\u2081\u00B9", u"x^{23}y_{1+1}^{1}"},
        {u"\u03B1\u00D7\u2264", u"\\alpha\\times\\leq"},
        {u"\U0001D400", u"\U0001D400"},
        // Each of these once wrote LaTeX that read back differently or not at all.
        {u"\\mathbin'", u"\\mathbin{{}^{\\prime}}"},
        {u"\\mathbin\\big| x \\mathpunct\\Bigl(", u"\\mathbin{\\big|}x\\mathpunct{\\Big(}"},
        {u"a\\mathrel''_1b", u"a\\mathrel{{}_{1}^{\\prime\\prime}}b"},
        {u"\\mathopen{\\text{a}}^2", u"\\mathopen{\\text{a}}^{2}"},
        {u"\\mathclose\\not\\leqq\\mathopen\\not(^2",
         u"\\mathclose{\\not\\leqq}\\mathopen{\\not(}^{2}"},
        {u"\\text{b}\\mathclose{\\text{c}}", u"\\text{b}\\mathclose{\\text{c}}"},
        {u"\\begin{matrix}\\\\\\end{matrix}", u"\\begin{matrix}\\\\\\end{matrix}"},
        {u"\\begin{cases}\\\\\\end{cases}", u"\\begin{cases}\\\\\\end{cases}"},
        // Text keeps its faces and sizes, in text and boxes alike.
        {u"\\textbf{Note: }\\textit{a}\\textsf{b}\\texttt{c}\\textup{d}\\emph{e}\\hbox{f}",
         u"\\textbf{Note: }\\textit{a}\\textsf{b}\\texttt{c}\\text{d}\\textit{e}\\text{f}"},
        {u"\\text{if \\emph{all} \\textbf {x}}", u"\\text{if }\\textit{all}\\text{ }\\textbf{x}"},
        {u"\\text{\\bf a \\it b {\\sf c} \\em d}",
         u"\\textbf{a }\\textit{b }\\textsf{c}\\textit{ }\\text{d}"},
        {u"\\text{a {\\large b} c}", u"\\text{a }{\\large\\text{b}}\\text{ c}"},
        {u"\\colorbox{red}{a \\textbf{b} {\\small  c}}",
         u"\\colorbox{red}{a \\textbf{b} {\\small c}}"},
        {u"\\textbf{a \\sout{b}}", u"\\textbf{a }\\sout{\\textbf{b}}"},
        {u"\\fbox{ok}\\framebox[2cm][l]{$x$}", u"\\boxed{\\text{ok}}\\boxed{x}"},
        {u"\\colorbox{yellow}{a  b}\\fcolorbox{red}{white}{if $x^2$}",
         u"\\colorbox{yellow}{a b}\\fcolorbox{red}{white}{if $x^{2}$}"},
        // Numbered displays read as what they hold; numbers are set by hand or dropped.
        {u"\\begin{equation}\\label{eq:first_order} E=mc^2 \\tag{1}\\end{equation}",
         u"E=mc^{2}\\qquad\\text{(1)}"},
        {u"\\begin{equation*}\\begin{split}a&=b\\\\&=c\\end{split}\\end{equation*}",
         u"\\begin{split}a&=b\\\\&=c\\end{split}"},
        {u"\\begin{align*}x&=1\\tag*{A}\\\\y&=2\\nonumber\\end{align*}",
         u"\\begin{aligned}x&=1\\tag*{A}\\\\y&=2\\end{aligned}"},
        // A row's tag, wherever it stands in the row: text as it is, maths in dollars.
        {u"\\begin{gather}a\\tag{$\\ast$~~b}\\\\\\tag*{(2)}\\end{gather}",
         u"\\begin{gathered}a\\tag{$*$ \\ b}\\\\\\tag{2}\\\\\\end{gathered}"},
        {u"\\begin{align}\\tag*{}a&=b\\\\\\tag*{\\{x\\}}\\\\\\end{align}",
         u"\\begin{aligned}a&=b\\\\\\tag*{\\{x\\}}\\\\\\end{aligned}"},
        {u"\\begin{align}a&=b\\end{align}", u"\\begin{aligned}a&=b\\end{aligned}"},
        {u"\\begin{gather}a\\\\b\\end{gather}\\begin{gather*}c\\end{gather*}",
         u"\\begin{gathered}a\\\\b\\end{gathered}\\begin{gathered}c\\end{gathered}"},
        {u"\\begin{multline*}a+b\\\\+c\\end{multline*}",
         u"\\begin{gathered}a+b\\\\+c\\end{gathered}"},
        {u"\\begin{eqnarray*}x&=&1\\\\y&<&2\\end{eqnarray*}",
         u"\\begin{array}{rcl}x&=&1\\\\y&<&2\\end{array}"},
        {u"\\begin{dcases}\\frac12&x\\end{dcases}", u"\\begin{dcases}\\frac{1}{2}&x\\end{dcases}"},
        // A brace's first script of its side is its label; later ones are its own scripts.
        {u"\\overbrace{a+b}^{n}\\underbrace{x}_2", u"\\overbrace{a+b}^{n}\\underbrace{x}_{2}"},
        {u"\\overbrace{a}'^2\\underbrace{b}^2_1_3",
         u"\\overbrace{a}^{\\prime2}\\underbrace{b}_{1}_{3}^{2}"},
        {u"\\overbrace{a}_1^2^3", u"\\overbrace{a}^{2}_{1}^{3}"},
        // Symbols and alphabets of the commoner packages.
        {u"\\mathscr{L}\\varGamma\\varOmega\\digamma",
         u"\\mathcal{L}\\varGamma\\varOmega\\digamma"},
        {u"\\checkmark\\blacksquare\\lozenge a\\diamond b",
         u"\\checkmark\\blacksquare\\lozenge a\\diamond b"},
        {u"a\\cdotp b\\ldotp\\complement A\\smallsetminus B",
         u"a\\cdotp b\\ldotp\\complement A\\setminus B"},
        {u"a\\lt b\\gt c", u"a<b>c"},
        {u"\\mathop{}_{a}^{b}x+\\mathop{}\\nolimits_{c}",
         u"\\mathop{}_{a}^{b}x+\\mathop{}\\nolimits_{c}"},
        // \\mathop of a name is the named operator, of anything else an operator drawn as it
        // stands; \\operatorname takes what amsmath allows.
        {u"\\mathop{\\rm lim}\\limits_{x\\to 0}", u"\\lim\\limits_{x\\to0}"},
        {u"\\mathop{\\mathrm{ess\\,sup}}\\nolimits_x", u"\\operatorname{ess\\,sup}_{x}"},
        {u"\\mathop{\\overline{\\mathrm{lim}}}\\limits_{n}",
         u"\\mathop{\\overline{\\mathrm{lim}}}\\limits_{n}"},
        {u"x+\\operatorname{f^2}+\\operatorname{}y",
         u"x+\\mathop{\\mathrm{f^{2}}}\\nolimits+\\mathop{}\\nolimits y"},
        {u"\\Bra{a}\\Ket{b}\\Braket{a|b}",
         u"\\left\\langle "
         u"a\\right|\\left|b\\right\\rangle\\left\\langle\\,a\\,\\middle|\\,b\\,\\right\\rangle"},
        {u"\\angln\\smash[]{y}\\allowbreak\\N", u"\\angl{n}\\smash{y}\\mathbb{N}"},
        {u"x_1,\\dotsc,x_n+\\dotsb \\lparen a\\rparen", u"x_{1},\\ldots,x_{n}+\\cdots(a)"},
        // Small capitals are set upright and slanted text italic, as the maths font has them.
        {u"\\textsc{ab}\\textsl{c}\\textmd{d}", u"\\text{ab}\\textit{c}\\text{d}"},
        {u"A\\ltimes B\\boxplus C\\bowtie\\beth\\clubsuit\\varkappa\\hslash",
         u"A\\ltimes B\\boxplus C\\bowtie\\beth\\clubsuit\\varkappa\\hbar"},
        // What other typesetters and papers send: stacks of limits, general fractions, boxes,
        // rules, arrows, operators, delimiters and lines, each spelled back the one way it has.
        {u"\\sum_{\\substack{i<m\\\\j<n\\\\}}", u"\\sum_{\\substack{i<m\\\\j<n}}"},
        {u"\\genfrac(){0pt}{}{n}{k}\\genfrac{}{}{1pt}{3}{a}{b}{a\\brace b}",
         u"\\binom{n}{k}\\genfrac{}{}{0.1em}{3}{a}{b}{a\\brace b}"},
        {u"\\genfrac{\\langle}{.}{}{0}{a}{b}", u"\\genfrac{\\langle}{}{}{0}{a}{b}"},
        {u"\\rlap{a $x$}\\mathrlap{\\text{b}}\\clap{c}\\mathllap{y}",
         u"\\mathrlap{\\text{a }x}\\rlap{b}\\clap{c}\\mathllap{y}"},
        {u"\\rule[-2pt]{3pt}{1cm}\\rule{1em}{0pt}",
         u"\\rule[-0.2em]{0.3em}{2.84528em}\\rule{1em}{0em}"},
        {u"\\raisebox{-2pt}[1ex][0pt]{up $x$}", u"\\raisebox{-0.2em}{up $x$}"},
        {u"\\mathinner{a}\\vcenter{b}\\sout{c}\\underbar{d}\\angl{n}",
         u"\\mathinner{a}\\vcenter{b}\\sout{c}\\underbar{d}\\angl{n}"},
        {u"\\bra{x}\\set{y}\\Set{a|b}",
         u"\\mathinner{\\langle x|}\\mathinner{\\{y\\}}\\left\\{\\,a\\;\\middle|\\;b\\,\\right\\}"},
        {u"\\overbracket[1pt]{a}^{n}\\undergroup{b}_2\\Overrightarrow{AB}",
         u"\\overbracket{a}^{n}\\undergroup{b}_{2}\\Overrightarrow{AB}"},
        {u"\\xRightarrow[u]{o}\\xrightleftarrows{}", u"\\xRightarrow[u]{o}\\xrightleftarrows{}"},
        {u"\\intop_0^1\\argmax_x\\varinjlim",
         u"\\int\\displaylimits_{0}^{1}\\argmax_{x}\\varinjlim"},
        {u"\\lang x\\rang\\Mu\\real\\larr", u"\\langle x\\rangle\u039C\\Re\\leftarrow"},
        {u"a\\\\b\\newline c\\\\", u"a\\\\b\\\\c"},
        {u"\\\\[2pt]a\\\\\\\\", u"\\\\a\\\\\\\\"},
        {u"a\\kern{1em}\\hskip 2pt plus 1fil minus 2pt b\\space\\nobreak\\hfill\\nobreakspace c",
         u"a\\quad\\mkern3.6mu b\\ c"},
        {u"\\color{#ff0000}x\\textcolor{ #0F0 }{y}", u"\\color{#ff0000}{x\\color{#0F0}{y}}"},
        {u"\\'e\\d{o}\\t{ab}", u"\\acute{e}\\d{o}\\t{ab}"},
        // The extensible arrows of mathtools and its kin, \utilde, and the spaces and strut of
        // amsmath.
        {u"\\xmapsto{f}\\xhookrightarrow[a]{}\\xhookleftarrow{b}\\xtwoheadrightarrow{c}",
         u"\\xmapsto{f}\\xhookrightarrow[a]{}\\xhookleftarrow{b}\\xtwoheadrightarrow{c}"},
        {u"\\xtwoheadleftarrow{a}\\xlongequal[b]{c}\\xLeftrightarrow{d}\\xtofrom{e}",
         u"\\xtwoheadleftarrow{a}\\xlongequal[b]{c}\\xLeftrightarrow{d}\\xrightleftarrows{e}"},
        {u"\\xrightharpoonup{a}\\xrightharpoondown{b}\\xleftharpoonup{c}"
         u"\\xleftharpoondown{d}\\xleftrightharpoons{e}\\utilde{AB}",
         u"\\xrightharpoonup{a}\\xrightharpoondown{b}\\xleftharpoonup{c}"
         u"\\xleftharpoondown{d}\\xleftrightharpoons{e}\\utilde{AB}"},
        {u"a\\enskip b\\negthickspace c\\negmedspace d\\mathstrut",
         u"a\\enspace b\\negthickspace c\\negmedspace d\\vphantom{(}"},
        {u"\\Hat{\\Hat{A}}\\Vec{v}\\ddddot{x}\\overleftharpoon{AB}\\overrightharpoon{v}",
         u"\\hat{\\hat{A}}\\vec{v}\\ddddot{x}\\overleftharpoon{AB}\\overrightharpoon{v}"},
        {u"a\\mspace{3mu}b\\operatornamewithlimits{ess\\,sup}_x",
         u"a\\,b\\operatorname*{ess\\,sup}_{x}"},
        // Other names of alphabets, delimiters of the packages, and their signs in text.
        {u"\\Bbb{R}\\bold{v}\\frak{g}", u"\\mathbb{R}\\mathbf{v}\\mathfrak{g}"},
        {u"\\left\\llbracket x\\right\\rrbracket\\bigl\\lgroup y\\bigr\\rgroup"
         u"\\left\\ulcorner z\\right\\lrcorner\\left\\lBrace w\\right\\rBrace",
         u"\\left\\llbracket x\\right\\rrbracket\\bigl\\lgroup y\\bigr\\rgroup"
         u"\\left\\ulcorner z\\right\\lrcorner\\left\\lBrace w\\right\\rBrace"},
        {u"\\text{\\S 2, \\P, \\copyright, 5\\textdegree}\\S\\P",
         u"\\text{\u00A72, \u00B6, \u00A9, 5\u00B0}\\S\\P"},
        {u"\\text{\\textquotedblleft a\\textendash b\\textunderscore\\textbraceleft\\textbar}",
         u"\\text{\u201Ca\u2013b\\_\\{|}"},
        {u"\\text{\\'{\\i}\\t{oo}\\ss\\bf\\small{} \\(x\\)}",
         u"\\text{\u00EDo\u0361o\u00DF}{\\small\\textbf{ }x}"},
        {u"\\begin{array}{cc}a&b\\\\\\cline{2-2}c&d\\\\\\cline{1-2}\\end{array}",
         u"\\begin{array}{cc}a&b\\\\\\cline{2-2}c&d\\\\\\cline{1-2}\\end{array}"},
    };
    // Every case runs even after one fails. The message shows the input and, when parsing failed,
    // roundTrip's error text.
    for (const auto& [input, expected] : cases) {
        QString error;
        EXPECT_EQ(roundTrip(input, &error), expected.toString())
            << input.toString().toStdString() << " " << error.toStdString();
    }
}

// Each name reaches one reader: a second family's entry or a symbol of the same name would leave
// a command unreachable.
TEST(LatexReaderTest, EveryCommandNameHasOneReader) {
    // Views of the entries' names met so far; a name seen twice fails the test.
    QSet<QStringView> seen;
    for (const latex::CommandEntry& entry : latex::allCommands()) {
        const std::string name = entry.name.toString().toStdString();
        EXPECT_FALSE(seen.contains(entry.name)) << name;
        seen.insert(entry.name);
        // A command name may also name a symbol only when that symbol's literal flag is set. Any
        // other symbol of the same name fails the test.
        const latex::Symbol* symbol = latex::symbolForName(entry.name);
        EXPECT_TRUE(!symbol || symbol->literal) << name;
    }
}

// Checks the atom types and fields the editor reads. The formula gives five top-level atoms: the
// fraction, the \left(...\right) inner atom, the inner atom for cases, and one atom per letter of
// \text{ok}.
TEST(LatexReaderTest, BuildsTheStructureTheEditorWalks) {
    const auto list = LatexParser::parse(
        u"\\frac{x^2}{\\sqrt[n]{y}}\\left(a\\right)\\begin{cases}1&x\\end{cases}\\text{ok}");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 5);
    const auto* fraction = list->at(0)->as<FractionAtom>();
    ASSERT_TRUE(fraction);
    EXPECT_TRUE(fraction->hasRule());
    ASSERT_EQ(fraction->numerator().size(), 1);
    EXPECT_EQ(fraction->numerator().at(0)->type(), MathAtomType::Variable);
    // The superscript of x is a list of its own, whose first atom is the Number 2.
    EXPECT_EQ(fraction->numerator().at(0)->superscript()->at(0)->type(), MathAtomType::Number);
    const auto* radical = fraction->denominator().at(0)->as<RadicalAtom>();
    ASSERT_TRUE(radical && radical->degree());
    EXPECT_EQ(radical->degree()->at(0)->nucleus(), u"n");

    const auto* inner = list->at(1)->as<InnerAtom>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->leftBoundary()->type(), MathAtomType::Boundary);
    EXPECT_EQ(inner->rightBoundary()->nucleus(), u")");

    // cases becomes an inner atom with { as its left boundary and an empty right boundary, around
    // a one-row, two-column TableAtom.
    const auto* cases = list->at(2)->as<InnerAtom>();
    ASSERT_TRUE(cases);
    EXPECT_EQ(cases->leftBoundary()->nucleus(), u"{");
    EXPECT_EQ(cases->rightBoundary()->nucleus(), u"");
    const auto* table = cases->innerList().at(0)->as<TableAtom>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->environment(), u"cases");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->columnCount(), 2);
    // The column at index 1 of cases is left-aligned.
    EXPECT_EQ(table->alignment(1), ColumnAlignment::Left);

    // \text{ok} yields two atoms in the Text font style, the last of which holds k.
    EXPECT_EQ(list->at(3)->fontStyle(), FontStyle::Text);
    EXPECT_EQ(list->at(4)->nucleus(), u"k");
}

// Builds a list the way the editor does, with MathAtomFactory, and checks the exact text. Parts
// left empty are written as \square: the fraction's denominator, and both the degree and the
// radicand of the placeholder radical.
TEST(LatexWriterTest, WritesEditorListsForTheAnswerService) {
    MathList list;
    // append returns the atom it added, so the superscript is set on x in place.
    list.append(MathAtomFactory::atomForCharacter(U'x'))->setSuperscript(*LatexParser::parse(u"2"));
    list.append(MathAtomFactory::atomForCharacter(U'-'));
    auto fraction = MathAtomFactory::placeholderFraction();
    fraction->setNumerator(*LatexParser::parse(u"1"));
    list.append(std::move(fraction));
    list.append(MathAtomFactory::times());
    list.append(MathAtomFactory::placeholderRadical());
    list.append(MathAtomFactory::atomForLatexSymbolName(u"sin"));
    list.append(MathAtomFactory::atomForCharacter(U'\u03C0'));
    EXPECT_EQ(LatexWriter::write(list),
              u"x^{2}-\\frac{1}{\\square}\\times\\sqrt[\\square]{\\square}\\sin\\pi");

    // Atoms the reader never makes still come out as LaTeX that reads.
    MathList odd;
    // These atoms' nuclei do not match their types. A Close holding } is escaped as \}, a
    // two-digit Number is written as it stands, a Relation holding + is wrapped in \mathrel, and
    // an empty Variable becomes {}.
    odd.append(std::make_unique<MathAtom>(MathAtomType::Close, QStringLiteral("}")));
    odd.append(std::make_unique<MathAtom>(MathAtomType::Number, QStringLiteral("12")));
    odd.append(std::make_unique<MathAtom>(MathAtomType::Relation, QStringLiteral("+")));
    odd.append(std::make_unique<MathAtom>(MathAtomType::Variable, QString()));
    const QString written = LatexWriter::write(odd);
    EXPECT_EQ(written, u"\\}12\\mathrel{+}{}");
    // Only checks that the output parses, not that it reads back as these same atoms.
    EXPECT_TRUE(LatexParser::parse(written));
}

TEST(LatexReaderTest, RejectsBadInputWithMessageAndOffset) {
    struct Case {
        QStringView input;
        QStringView message;
        qsizetype offset;
    };
    // Each case gives the expected message and the character offset in the input where the parser
    // reports it. Offsets point at the offending command or at the end of input. "x+\foo" reports
    // 2, where \foo begins, and "{x+1" reports 4, its length. In "\text{a$b}" the } at 9 ends the
    // text while a $ is still open. "a \over b \over c" reports 10, where the second \over begins.
    const Case cases[] = {
        {u"x+\\foo", u"Unknown command \\foo", 2},
        {u"{x+1", u"Missing }", 4},
        {u"x+1}", u"Unbalanced }", 3},
        {u"a \\right)", u"\\right without \\left", 2},
        {u"\\left( a", u"Missing \\right", 8},
        {u"\\left\\foo a\\right)", u"Unknown delimiter after \\left", 5},
        {u"\\frac{1}", u"Missing argument", 8},
        {u"\\frac", u"Missing argument", 5},
        {u"x^", u"Missing argument", 2},
        {u"x^}", u"Missing argument", 2},
        {u"a&b", u"& outside a table", 1},
        {u"{a\\\\b}", u"Line break outside a table", 2},
        {u"a\\cr b", u"Line break outside a table", 1},
        {u"\\begin{matrix}a", u"Missing \\end", 15},
        {u"\\begin{foo}a\\end{foo}", u"Unknown environment foo", 0},
        {u"\\begin{matrix}a\\end{pmatrix}", u"\\begin{matrix} ended by another environment", 15},
        {u"a \\over b \\over c", u"Ambiguous \\over: use braces", 10},
        {u"\\limits", u"\\limits must follow an operator", 0},
        {u"\\not\\frac12", u"\\not must precede a symbol", 0},
        {u"\\text{a$b}", u"Missing $", 9},
        {u"\\sqrt[3{x}", u"Missing ]", 10},
        {u"x\u0001", u"Unexpected control character", 1},
        {u"\\text\u0001", u"Unexpected control character", 5},
        {u"\\operatorname \u007F", u"Unexpected control character", 14},
        {u"x\xD800y", u"Invalid character", 1},
        {u"\\", u"Missing command name after \\", 0},
        {u"\\color{}{x}", u"Missing colour name", 0},
        {u"\\begin{equation}a&b\\end{equation}", u"& outside a table", 17},
        {u"\\begin{equation}a\\\\b\\end{equation}", u"Line break outside a table", 17},
        {u"\\begin{equation}\\hline a\\end{equation}", u"\\hline outside a table", 16},
        {u"\\begin{align}a\\end{aligned}", u"\\begin{align} ended by another environment", 14},
        {u"\\label{a", u"Missing }", 8},
        {u"\\begin{align}a\\tag{1}&b\\tag{2}\\end{align}", u"Multiple \\tag in a row", 23},
        {u"\\ce{H2O}", u"Unknown command \\ce", 0},
        {u"\\text{a \\emph b}", u"Unsupported command \\emph in \\text", 8},
        {u"x^\\large 2", u"Missing argument", 2},
        {u"\\begin{tabular}{c}a\\end{tabular}", u"Unknown environment tabular", 0},
        {u"\\begin{substack}a\\end{substack}", u"Unknown environment substack", 0},
        {u"x\\cline{1-2}", u"\\cline outside a table", 1},
        {u"\\begin{array}{c}\\cline{2}a\\end{array}", u"Unsupported columns of \\cline", 16},
        {u"\\substack{a&b}", u"& outside a table", 11},
        {u"\\substack{a", u"Missing }", 11},
        {u"\\color{#12}{x}", u"Invalid colour #12", 0},
        {u"\\genfrac(){}{5}{a}{b}", u"Unsupported style of \\genfrac", 0},
        {u"\\text{\\(x", u"Missing \\)", 9},
        {u"x\\)", u"Unknown command \\)", 1},
        {u"\\rule{1em}", u"Missing { after \\rule", 0},
        {u"\\def\\x{y}", u"Unknown command \\def", 0},
        {u"\\href{u}{x}", u"Unknown command \\href", 0},
    };
    for (const Case& c : cases) {
        LatexError error;
        // error is fresh for each case, so a message cannot carry over from an earlier input.
        EXPECT_FALSE(LatexParser::parse(c.input, &error)) << c.input.toString().toStdString();
        EXPECT_EQ(error.message, c.message) << c.input.toString().toStdString();
        EXPECT_EQ(error.offset, c.offset) << c.input.toString().toStdString();
    }
}

// Covers the depth bound on nesting and the reader's running time on large input.
TEST(LatexReaderTest, BoundsNestingAndStaysLinearOnHugeInput) {
    // Every way of nesting hits the same bound, with an error rather than a crash.
    const std::pair<QString, QString> openings[] = {
        {QStringLiteral("{"), QStringLiteral("}")},
        {QStringLiteral("\\left("), QStringLiteral("\\right)")},
        {QStringLiteral("\\frac{1}{"), QStringLiteral("}")},
        {QStringLiteral("\\sqrt "), QString()},
        {QStringLiteral("x^{"), QStringLiteral("}")},
        {QStringLiteral("\\begin{matrix}"), QStringLiteral("\\end{matrix}")},
        {QStringLiteral("\\mathbf "), QString()},
    };
    // Each opening is repeated 10000 times around an x, with its closing repeated as often. An
    // empty closing means the opening takes the next token as its argument. Every form must fail
    // with the depth message. Every form must also parse at maxDepth / 2 repetitions, so the bound
    // neither crashes on deep input nor refuses moderate nesting.
    for (const auto& [open, close] : openings) {
        const QString deep = open.repeated(10000) + u'x' + close.repeated(10000);
        LatexError error;
        EXPECT_FALSE(LatexParser::parse(deep, &error)) << open.toStdString();
        EXPECT_EQ(error.message, u"Formula nested too deeply") << open.toStdString();
        const int fits = LatexParser::maxDepth / 2;
        EXPECT_TRUE(LatexParser::parse(open.repeated(fits) + u'x' + close.repeated(fits)))
            << open.toStdString();
    }
    // The bound is on levels of lists: the top level and 99 radicands fit, one more does not.
    const QString root = QStringLiteral("\\sqrt{");
    // Ninety-nine nested radicals around x parse.
    EXPECT_TRUE(LatexParser::parse(root.repeated(99) + u'x' + QString(99, u'}')));
    LatexError error;
    EXPECT_FALSE(LatexParser::parse(root.repeated(100) + u'x' + QString(100, u'}'), &error));
    EXPECT_EQ(error.message, u"Formula nested too deeply");
    // Each \sqrt{ is six characters, so 100 of them put the offset at 600, just past the hundredth
    // brace, where the over-deep list would begin.
    EXPECT_EQ(error.offset, 600);

    // A megabyte of formula reads; quadratic work would run into the test's time-out.
    const QString unit = QStringLiteral("\\frac{x^{2}+1}{\\sqrt{y}}+\\left(a_{i}\\right)-");
    // The unit repeats as often as it fits in 1024 × 1024 characters. The final 1 gives the unit's
    // trailing minus sign its operand.
    const QString huge = unit.repeated(1024 * 1024 / unit.size()) + u'1';
    const auto list = LatexParser::parse(huge);
    ASSERT_TRUE(list);
    // Each unit yields four top-level atoms (the fraction, +, the \left...\right inner atom and
    // -), plus one for the final 1. Integer division recovers the repeat count, because the extra
    // 1 is shorter than a unit.
    EXPECT_EQ(list->size(), (huge.size() / unit.size()) * 4 + 1);
    // Each unit is already in the writer's canonical form, so the written text has the input's
    // length.
    EXPECT_EQ(LatexWriter::write(*list).size(), huge.size());
}

TEST(LatexReaderTest, ChecksUtf8) {
    LatexError error;
    // The offset counts bytes: 2 is where the broken sequence begins, after x+.
    EXPECT_FALSE(LatexParser::parseUtf8("x+\xC3(", &error));
    EXPECT_EQ(error.message, u"Invalid UTF-8");
    EXPECT_EQ(error.offset, 2);
    // Each of these byte strings must be refused.
    for (const char* bad : {"\xED\xA0\x80", "\xC0\xAF", "\xF5\x80\x80\x80", "ab\xE2\x82"})
        EXPECT_FALSE(LatexParser::parseUtf8(bad)) << bad;
    // A well-formed byte string parses to three atoms, the second of them a Relation.
    const auto list = LatexParser::parseUtf8("\xCE\xB1\xE2\x89\xA4\xF0\x9D\x90\x80");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(1)->type(), MathAtomType::Relation);
}

} // namespace
} // namespace pellwick

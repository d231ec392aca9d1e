/*
 * Holds the fixed tables that tie LaTeX command names and typed characters to the atoms the
 * typesetter builds, and answers lookups both ways: from a name or character to a symbol,
 * delimiter, accent, alphabet, space or text escape when reading, and from an atom back to the
 * name that spells it when writing. The symbol arrays are indexed once, on first use, into three
 * hashes (by name, by single character, by nucleus); the smaller tables are scanned in order on
 * each call. Since many names share one character, the order of the entries decides what is
 * written back: every reverse lookup here keeps the first match.
 */
#include "typeset/LatexSymbols.h"

#include <QHash>
#include <QVarLengthArray>

#include <cmath>
#include <iterator>

namespace pellwick::latex {

namespace {

using T = MathAtomType;
using L = OperatorLimits;

// A character written as it stands. It sets the literal flag, so Tables also files the symbol
// under its name as a character: "-" is then found both as "-" and as its nucleus. The limits
// value is only there to fill the field.
constexpr Symbol lit(QStringView name, MathAtomType type, QStringView nucleus) {
    return Symbol{name, type, nucleus, L::DisplayOnly, true};
}
// A large operator or named function: always of type LargeOperator, never literal, with the limits
// placement chosen per entry.
constexpr Symbol op(QStringView name, QStringView nucleus, OperatorLimits limits) {
    return Symbol{name, T::LargeOperator, nucleus, limits, false};
}
// A name accepted on reading only. The sixth field marks it as an alias, so Tables files it by
// name but keeps it out of the character and nucleus indexes; writing an atom back therefore never
// produces an alias such as "isin" while "in" exists for the same nucleus.
constexpr Symbol alias(QStringView name, MathAtomType type, QStringView nucleus) {
    return Symbol{name, type, nucleus, L::DisplayOnly, false, true};
}

// Characters written as they stand. Digits and Latin letters are handled apart.
constexpr Symbol literals[] = {
    lit(u".", T::Number, u"."),
    lit(u"+", T::BinaryOperator, u"+"),
    lit(u"-", T::BinaryOperator, u"\u2212"),
    lit(u"*", T::BinaryOperator, u"\u2217"),
    lit(u"/", T::Ordinary, u"/"),
    lit(u"=", T::Relation, u"="),
    lit(u"<", T::Relation, u"<"),
    lit(u">", T::Relation, u">"),
    lit(u":", T::Relation, u":"),
    lit(u",", T::Punctuation, u","),
    lit(u";", T::Punctuation, u";"),
    lit(u"(", T::Open, u"("),
    lit(u"[", T::Open, u"["),
    lit(u")", T::Close, u")"),
    lit(u"]", T::Close, u"]"),
    lit(u"!", T::Close, u"!"),
    lit(u"?", T::Close, u"?"),
    lit(u"|", T::Ordinary, u"|"),
    lit(u"@", T::Ordinary, u"@"),
};

// Entries in brace form leave limits, literal and alias to the defaults of Symbol. Order matters
// for writing back: for each nucleus the first entry of each type is the one chosen, so "leq" is
// written rather than "le", and "to" rather than "rightarrow", because each comes first with the
// same type and nucleus. Literals are indexed before this array, so a literal keeps a character
// that a command here shares with it.
constexpr Symbol commands[] = {
    // Greek
    {u"alpha", T::Variable, u"\u03B1"},
    {u"beta", T::Variable, u"\u03B2"},
    {u"gamma", T::Variable, u"\u03B3"},
    {u"delta", T::Variable, u"\u03B4"},
    {u"epsilon", T::Variable, u"\u03F5"},
    {u"varepsilon", T::Variable, u"\u03B5"},
    {u"zeta", T::Variable, u"\u03B6"},
    {u"eta", T::Variable, u"\u03B7"},
    {u"theta", T::Variable, u"\u03B8"},
    {u"vartheta", T::Variable, u"\u03D1"},
    {u"iota", T::Variable, u"\u03B9"},
    {u"kappa", T::Variable, u"\u03BA"},
    {u"lambda", T::Variable, u"\u03BB"},
    {u"mu", T::Variable, u"\u03BC"},
    {u"nu", T::Variable, u"\u03BD"},
    {u"xi", T::Variable, u"\u03BE"},
    {u"omicron", T::Variable, u"\u03BF"},
    {u"pi", T::Variable, u"\u03C0"},
    {u"varpi", T::Variable, u"\u03D6"},
    {u"rho", T::Variable, u"\u03C1"},
    {u"varrho", T::Variable, u"\u03F1"},
    {u"sigma", T::Variable, u"\u03C3"},
    {u"varsigma", T::Variable, u"\u03C2"},
    {u"tau", T::Variable, u"\u03C4"},
    {u"upsilon", T::Variable, u"\u03C5"},
    {u"phi", T::Variable, u"\u03D5"},
    {u"varphi", T::Variable, u"\u03C6"},
    {u"chi", T::Variable, u"\u03C7"},
    {u"psi", T::Variable, u"\u03C8"},
    {u"omega", T::Variable, u"\u03C9"},
    {u"Gamma", T::Variable, u"\u0393"},
    {u"Delta", T::Variable, u"\u0394"},
    {u"Theta", T::Variable, u"\u0398"},
    {u"Lambda", T::Variable, u"\u039B"},
    {u"Xi", T::Variable, u"\u039E"},
    {u"Pi", T::Variable, u"\u03A0"},
    {u"Sigma", T::Variable, u"\u03A3"},
    {u"Upsilon", T::Variable, u"\u03A5"},
    {u"Phi", T::Variable, u"\u03A6"},
    {u"Psi", T::Variable, u"\u03A8"},
    {u"Omega", T::Variable, u"\u03A9"},
    {u"varGamma", T::Variable, u"\U0001D6E4"},
    {u"varDelta", T::Variable, u"\U0001D6E5"},
    {u"varTheta", T::Variable, u"\U0001D6E9"},
    {u"varLambda", T::Variable, u"\U0001D6EC"},
    {u"varXi", T::Variable, u"\U0001D6EF"},
    {u"varPi", T::Variable, u"\U0001D6F1"},
    {u"varSigma", T::Variable, u"\U0001D6F4"},
    {u"varUpsilon", T::Variable, u"\U0001D6F6"},
    {u"varPhi", T::Variable, u"\U0001D6F7"},
    {u"varPsi", T::Variable, u"\U0001D6F9"},
    {u"varOmega", T::Variable, u"\U0001D6FA"},
    {u"digamma", T::Ordinary, u"\u03DD"},
    {u"imath", T::Variable, u"\u0131"},
    {u"jmath", T::Variable, u"\u0237"},
    {u"varkappa", T::Variable, u"\u03F0"},
    // Binary operators
    {u"times", T::BinaryOperator, u"\u00D7"},
    {u"div", T::BinaryOperator, u"\u00F7"},
    {u"pm", T::BinaryOperator, u"\u00B1"},
    {u"mp", T::BinaryOperator, u"\u2213"},
    {u"cdot", T::BinaryOperator, u"\u22C5"},
    {u"ast", T::BinaryOperator, u"\u2217"},
    {u"star", T::BinaryOperator, u"\u22C6"},
    {u"circ", T::BinaryOperator, u"\u2218"},
    {u"bullet", T::BinaryOperator, u"\u2219"},
    {u"cap", T::BinaryOperator, u"\u2229"},
    {u"cup", T::BinaryOperator, u"\u222A"},
    {u"setminus", T::BinaryOperator, u"\u2216"},
    {u"smallsetminus", T::BinaryOperator, u"\u2216"},
    {u"diamond", T::BinaryOperator, u"\u22C4"},
    {u"wedge", T::BinaryOperator, u"\u2227"},
    {u"land", T::BinaryOperator, u"\u2227"},
    {u"vee", T::BinaryOperator, u"\u2228"},
    {u"lor", T::BinaryOperator, u"\u2228"},
    {u"oplus", T::BinaryOperator, u"\u2295"},
    {u"ominus", T::BinaryOperator, u"\u2296"},
    {u"otimes", T::BinaryOperator, u"\u2297"},
    {u"oslash", T::BinaryOperator, u"\u2298"},
    {u"odot", T::BinaryOperator, u"\u2299"},
    {u"uplus", T::BinaryOperator, u"\u228E"},
    {u"sqcap", T::BinaryOperator, u"\u2293"},
    {u"sqcup", T::BinaryOperator, u"\u2294"},
    {u"bigtriangleup", T::BinaryOperator, u"\u25B3"},
    {u"bigtriangledown", T::BinaryOperator, u"\u25BD"},
    {u"triangleleft", T::BinaryOperator, u"\u25C1"},
    {u"triangleright", T::BinaryOperator, u"\u25B7"},
    {u"wr", T::BinaryOperator, u"\u2240"},
    {u"ltimes", T::BinaryOperator, u"\u22C9"},
    {u"rtimes", T::BinaryOperator, u"\u22CA"},
    {u"boxplus", T::BinaryOperator, u"\u229E"},
    {u"boxminus", T::BinaryOperator, u"\u229F"},
    {u"boxtimes", T::BinaryOperator, u"\u22A0"},
    {u"boxdot", T::BinaryOperator, u"\u22A1"},
    {u"circledast", T::BinaryOperator, u"\u229B"},
    {u"circledcirc", T::BinaryOperator, u"\u229A"},
    {u"dotplus", T::BinaryOperator, u"\u2214"},
    {u"intercal", T::BinaryOperator, u"\u22BA"},
    {u"dagger", T::BinaryOperator, u"\u2020"},
    {u"ddagger", T::BinaryOperator, u"\u2021"},
    {u"amalg", T::BinaryOperator, u"\u2A3F"},
    {u"bmod", T::BinaryOperator, u"mod"},
    // Relations
    {u"leq", T::Relation, u"\u2264"},
    {u"le", T::Relation, u"\u2264"},
    {u"geq", T::Relation, u"\u2265"},
    {u"ge", T::Relation, u"\u2265"},
    {u"neq", T::Relation, u"\u2260"},
    {u"ne", T::Relation, u"\u2260"},
    {u"leqslant", T::Relation, u"\u2A7D"},
    {u"nleqslant", T::Relation, u"\u2A7D\u0338"},
    // Variants the font may draw as their base character (a variation selector follows).
    {u"gvertneqq", T::Relation, u"\u2269\uFE00"},
    {u"varsubsetneqq", T::Relation, u"\u2ACB\uFE00"},
    {u"varsupsetneqq", T::Relation, u"\u2ACC\uFE00"},
    {u"varsupsetneq", T::Relation, u"\u228B\uFE00"},
    {u"lvertneqq", T::Relation, u"\u2268\uFE00"},
    {u"nshortmid", T::Relation, u"\u2224\uFE00"},
    {u"geqslant", T::Relation, u"\u2A7E"},
    {u"leqq", T::Relation, u"\u2266"},
    {u"geqq", T::Relation, u"\u2267"},
    {u"approx", T::Relation, u"\u2248"},
    {u"equiv", T::Relation, u"\u2261"},
    {u"sim", T::Relation, u"\u223C"},
    {u"simeq", T::Relation, u"\u2243"},
    {u"cong", T::Relation, u"\u2245"},
    {u"propto", T::Relation, u"\u221D"},
    {u"doteq", T::Relation, u"\u2250"},
    {u"asymp", T::Relation, u"\u224D"},
    {u"triangleq", T::Relation, u"\u225C"},
    {u"lesssim", T::Relation, u"\u2272"},
    {u"gtrsim", T::Relation, u"\u2273"},
    {u"ll", T::Relation, u"\u226A"},
    {u"gg", T::Relation, u"\u226B"},
    {u"prec", T::Relation, u"\u227A"},
    {u"succ", T::Relation, u"\u227B"},
    {u"preceq", T::Relation, u"\u2AAF"},
    {u"succeq", T::Relation, u"\u2AB0"},
    {u"in", T::Relation, u"\u2208"},
    {u"notin", T::Relation, u"\u2209"},
    {u"ni", T::Relation, u"\u220B"},
    {u"owns", T::Relation, u"\u220B"},
    {u"subset", T::Relation, u"\u2282"},
    {u"supset", T::Relation, u"\u2283"},
    {u"subseteq", T::Relation, u"\u2286"},
    {u"supseteq", T::Relation, u"\u2287"},
    {u"subsetneq", T::Relation, u"\u228A"},
    {u"supsetneq", T::Relation, u"\u228B"},
    {u"nsubseteq", T::Relation, u"\u2288"},
    {u"nsupseteq", T::Relation, u"\u2289"},
    {u"perp", T::Relation, u"\u27C2"},
    {u"parallel", T::Relation, u"\u2225"},
    {u"nparallel", T::Relation, u"\u2226"},
    {u"mid", T::Relation, u"\u2223"},
    {u"nmid", T::Relation, u"\u2224"},
    {u"models", T::Relation, u"\u22A8"},
    {u"bowtie", T::Relation, u"\u22C8"},
    {u"Join", T::Relation, u"\u22C8"},
    {u"vdash", T::Relation, u"\u22A2"},
    {u"dashv", T::Relation, u"\u22A3"},
    {u"nless", T::Relation, u"\u226E"},
    {u"ngtr", T::Relation, u"\u226F"},
    {u"nleq", T::Relation, u"\u2270"},
    {u"ngeq", T::Relation, u"\u2271"},
    {u"nsim", T::Relation, u"\u2241"},
    {u"ncong", T::Relation, u"\u2247"},
    {u"nequiv", T::Relation, u"\u2262"},
    {u"therefore", T::Relation, u"\u2234"},
    {u"because", T::Relation, u"\u2235"},
    {u"coloneqq", T::Relation, u"\u2254"},
    // Arrows
    {u"to", T::Relation, u"\u2192"},
    {u"rightarrow", T::Relation, u"\u2192"},
    {u"leftarrow", T::Relation, u"\u2190"},
    {u"gets", T::Relation, u"\u2190"},
    {u"leftrightarrow", T::Relation, u"\u2194"},
    {u"Rightarrow", T::Relation, u"\u21D2"},
    {u"Leftarrow", T::Relation, u"\u21D0"},
    {u"Leftrightarrow", T::Relation, u"\u21D4"},
    {u"longrightarrow", T::Relation, u"\u27F6"},
    {u"longleftarrow", T::Relation, u"\u27F5"},
    {u"longleftrightarrow", T::Relation, u"\u27F7"},
    {u"implies", T::Relation, u"\u27F9"},
    {u"Longrightarrow", T::Relation, u"\u27F9"},
    {u"impliedby", T::Relation, u"\u27F8"},
    {u"Longleftarrow", T::Relation, u"\u27F8"},
    {u"iff", T::Relation, u"\u27FA"},
    {u"Longleftrightarrow", T::Relation, u"\u27FA"},
    {u"mapsto", T::Relation, u"\u21A6"},
    {u"longmapsto", T::Relation, u"\u27FC"},
    {u"uparrow", T::Relation, u"\u2191"},
    {u"downarrow", T::Relation, u"\u2193"},
    {u"updownarrow", T::Relation, u"\u2195"},
    {u"Uparrow", T::Relation, u"\u21D1"},
    {u"Downarrow", T::Relation, u"\u21D3"},
    {u"Updownarrow", T::Relation, u"\u21D5"},
    {u"nearrow", T::Relation, u"\u2197"},
    {u"searrow", T::Relation, u"\u2198"},
    {u"swarrow", T::Relation, u"\u2199"},
    {u"nwarrow", T::Relation, u"\u2196"},
    {u"hookrightarrow", T::Relation, u"\u21AA"},
    {u"hookleftarrow", T::Relation, u"\u21A9"},
    {u"rightleftharpoons", T::Relation, u"\u21CC"},
    {u"rightharpoonup", T::Relation, u"\u21C0"},
    {u"rightharpoondown", T::Relation, u"\u21C1"},
    {u"leftharpoonup", T::Relation, u"\u21BC"},
    {u"leftharpoondown", T::Relation, u"\u21BD"},
    // Delimiters as atoms
    {u"{", T::Open, u"{"},
    {u"lbrace", T::Open, u"{"},
    {u"}", T::Close, u"}"},
    {u"rbrace", T::Close, u"}"},
    {u"lbrack", T::Open, u"["},
    {u"rbrack", T::Close, u"]"},
    {u"langle", T::Open, u"\u27E8"},
    {u"rangle", T::Close, u"\u27E9"},
    {u"lfloor", T::Open, u"\u230A"},
    {u"rfloor", T::Close, u"\u230B"},
    {u"lceil", T::Open, u"\u2308"},
    {u"rceil", T::Close, u"\u2309"},
    {u"lvert", T::Open, u"|"},
    {u"rvert", T::Close, u"|"},
    {u"lVert", T::Open, u"\u2016"},
    {u"rVert", T::Close, u"\u2016"},
    {u"lparen", T::Open, u"("},
    {u"rparen", T::Close, u")"},
    // Ordinary symbols
    {u"infty", T::Ordinary, u"\u221E"},
    {u"partial", T::Ordinary, u"\u2202"},
    {u"nabla", T::Ordinary, u"\u2207"},
    {u"emptyset", T::Ordinary, u"\u2205"},
    {u"varnothing", T::Ordinary, u"\u2205"},
    {u"forall", T::Ordinary, u"\u2200"},
    {u"exists", T::Ordinary, u"\u2203"},
    {u"nexists", T::Ordinary, u"\u2204"},
    {u"neg", T::Ordinary, u"\u00AC"},
    {u"lnot", T::Ordinary, u"\u00AC"},
    {u"angle", T::Ordinary, u"\u2220"},
    {u"measuredangle", T::Ordinary, u"\u2221"},
    {u"degree", T::Ordinary, u"\u00B0"},
    {u"prime", T::Ordinary, u"\u2032"},
    {u"ldots", T::Ordinary, u"\u2026"},
    {u"dots", T::Ordinary, u"\u2026"},
    {u"cdots", T::Ordinary, u"\u22EF"},
    // The dots of amsmath that say what they stand between: commas (low) or operators (centred).
    {u"dotsc", T::Ordinary, u"\u2026"},
    {u"dotso", T::Ordinary, u"\u2026"},
    {u"dotsb", T::Ordinary, u"\u22EF"},
    {u"dotsm", T::Ordinary, u"\u22EF"},
    {u"dotsi", T::Ordinary, u"\u22EF"},
    {u"vdots", T::Ordinary, u"\u22EE"},
    {u"ddots", T::Ordinary, u"\u22F1"},
    {u"iddots", T::Ordinary, u"\u22F0"},
    {u"slash", T::Ordinary, u"/"},
    {u"dag", T::Ordinary, u"\u2020"},
    {u"ddag", T::Ordinary, u"\u2021"},
    {u"hbar", T::Ordinary, u"\u210F"},
    {u"hslash", T::Ordinary, u"\u210F"},
    {u"ell", T::Ordinary, u"\u2113"},
    {u"Re", T::Ordinary, u"\u211C"},
    {u"Im", T::Ordinary, u"\u2111"},
    {u"aleph", T::Ordinary, u"\u2135"},
    {u"beth", T::Ordinary, u"\u2136"},
    {u"gimel", T::Ordinary, u"\u2137"},
    {u"daleth", T::Ordinary, u"\u2138"},
    {u"eth", T::Ordinary, u"\u00F0"},
    {u"mho", T::Ordinary, u"\u2127"},
    {u"Bbbk", T::Ordinary, u"\U0001D55C"},
    {u"wp", T::Ordinary, u"\u2118"},
    {u"top", T::Ordinary, u"\u22A4"},
    {u"bot", T::Ordinary, u"\u22A5"},
    {u"triangle", T::Ordinary, u"\u25B3"},
    {u"vartriangle", T::Ordinary, u"\u25B5"},
    {u"bigstar", T::Ordinary, u"\u2605"},
    {u"flat", T::Ordinary, u"\u266D"},
    {u"natural", T::Ordinary, u"\u266E"},
    {u"sharp", T::Ordinary, u"\u266F"},
    {u"spadesuit", T::Ordinary, u"\u2660"},
    {u"heartsuit", T::Ordinary, u"\u2661"},
    {u"diamondsuit", T::Ordinary, u"\u2662"},
    {u"clubsuit", T::Ordinary, u"\u2663"},
    {u"maltese", T::Ordinary, u"\u2720"},
    {u"square", T::Placeholder, u"\u25A1"},
    {u"Box", T::Ordinary, u"\u25A1"},
    {u"|", T::Ordinary, u"\u2016"},
    {u"Vert", T::Ordinary, u"\u2016"},
    {u"vert", T::Ordinary, u"|"},
    {u"backslash", T::Ordinary, u"\\"},
    {u"%", T::Ordinary, u"%"},
    {u"$", T::Ordinary, u"$"},
    {u"#", T::Ordinary, u"#"},
    {u"&", T::Ordinary, u"&"},
    {u"_", T::Ordinary, u"_"},
    {u"colon", T::Punctuation, u":"},
    {u"cdotp", T::Punctuation, u"\u22C5"},
    {u"ldotp", T::Punctuation, u"."},
    {u"lt", T::Relation, u"<"},
    {u"gt", T::Relation, u">"},
    {u"checkmark", T::Ordinary, u"\u2713"},
    {u"blacksquare", T::Ordinary, u"\u25A0"},
    {u"lozenge", T::Ordinary, u"\u25CA"},
    {u"complement", T::Ordinary, u"\u2201"},
    // Binary operators of amssymb and latexsym
    {u"Cap", T::BinaryOperator, u"\u22D2"},
    {u"doublecap", T::BinaryOperator, u"\u22D2"},
    {u"Cup", T::BinaryOperator, u"\u22D3"},
    {u"doublecup", T::BinaryOperator, u"\u22D3"},
    {u"barwedge", T::BinaryOperator, u"\u22BC"},
    {u"veebar", T::BinaryOperator, u"\u22BB"},
    {u"doublebarwedge", T::BinaryOperator, u"\u2A5E"},
    {u"divideontimes", T::BinaryOperator, u"\u22C7"},
    {u"leftthreetimes", T::BinaryOperator, u"\u22CB"},
    {u"rightthreetimes", T::BinaryOperator, u"\u22CC"},
    {u"curlywedge", T::BinaryOperator, u"\u22CF"},
    {u"curlyvee", T::BinaryOperator, u"\u22CE"},
    {u"circleddash", T::BinaryOperator, u"\u229D"},
    {u"centerdot", T::BinaryOperator, u"\u22C5"},
    {u"lhd", T::BinaryOperator, u"\u22B2"},
    {u"rhd", T::BinaryOperator, u"\u22B3"},
    {u"unlhd", T::BinaryOperator, u"\u22B4"},
    {u"unrhd", T::BinaryOperator, u"\u22B5"},
    {u"bigcirc", T::BinaryOperator, u"\u25EF"},
    {u"And", T::BinaryOperator, u"&"},
    // Relations of LaTeX, amssymb, latexsym and stmaryrd
    {u"sqsubset", T::Relation, u"\u228F"},
    {u"sqsupset", T::Relation, u"\u2290"},
    {u"sqsubseteq", T::Relation, u"\u2291"},
    {u"sqsupseteq", T::Relation, u"\u2292"},
    {u"smile", T::Relation, u"\u2323"},
    {u"frown", T::Relation, u"\u2322"},
    {u"smallsmile", T::Relation, u"\u2323"},
    {u"smallfrown", T::Relation, u"\u2322"},
    {u"vDash", T::Relation, u"\u22A8"},
    {u"Vdash", T::Relation, u"\u22A9"},
    {u"Vvdash", T::Relation, u"\u22AA"},
    {u"eqslantless", T::Relation, u"\u2A95"},
    {u"eqslantgtr", T::Relation, u"\u2A96"},
    {u"lessapprox", T::Relation, u"\u2A85"},
    {u"gtrapprox", T::Relation, u"\u2A86"},
    {u"approxeq", T::Relation, u"\u224A"},
    {u"lessdot", T::Relation, u"\u22D6"},
    {u"gtrdot", T::Relation, u"\u22D7"},
    {u"lll", T::Relation, u"\u22D8"},
    {u"llless", T::Relation, u"\u22D8"},
    {u"ggg", T::Relation, u"\u22D9"},
    {u"gggtr", T::Relation, u"\u22D9"},
    {u"lessgtr", T::Relation, u"\u2276"},
    {u"gtrless", T::Relation, u"\u2277"},
    {u"lesseqgtr", T::Relation, u"\u22DA"},
    {u"gtreqless", T::Relation, u"\u22DB"},
    {u"lesseqqgtr", T::Relation, u"\u2A8B"},
    {u"gtreqqless", T::Relation, u"\u2A8C"},
    {u"doteqdot", T::Relation, u"\u2251"},
    {u"Doteq", T::Relation, u"\u2251"},
    {u"risingdotseq", T::Relation, u"\u2253"},
    {u"fallingdotseq", T::Relation, u"\u2252"},
    {u"backsim", T::Relation, u"\u223D"},
    {u"backsimeq", T::Relation, u"\u22CD"},
    {u"subseteqq", T::Relation, u"\u2AC5"},
    {u"supseteqq", T::Relation, u"\u2AC6"},
    {u"Subset", T::Relation, u"\u22D0"},
    {u"Supset", T::Relation, u"\u22D1"},
    {u"preccurlyeq", T::Relation, u"\u227C"},
    {u"succcurlyeq", T::Relation, u"\u227D"},
    {u"curlyeqprec", T::Relation, u"\u22DE"},
    {u"curlyeqsucc", T::Relation, u"\u22DF"},
    {u"precsim", T::Relation, u"\u227E"},
    {u"succsim", T::Relation, u"\u227F"},
    {u"precapprox", T::Relation, u"\u2AB7"},
    {u"succapprox", T::Relation, u"\u2AB8"},
    {u"vartriangleleft", T::Relation, u"\u22B2"},
    {u"vartriangleright", T::Relation, u"\u22B3"},
    {u"trianglelefteq", T::Relation, u"\u22B4"},
    {u"trianglerighteq", T::Relation, u"\u22B5"},
    {u"bumpeq", T::Relation, u"\u224F"},
    {u"Bumpeq", T::Relation, u"\u224E"},
    {u"eqcirc", T::Relation, u"\u2256"},
    {u"circeq", T::Relation, u"\u2257"},
    {u"thicksim", T::Relation, u"\u223C"},
    {u"thickapprox", T::Relation, u"\u2248"},
    {u"shortmid", T::Relation, u"\u2223"},
    {u"shortparallel", T::Relation, u"\u2225"},
    {u"between", T::Relation, u"\u226C"},
    {u"pitchfork", T::Relation, u"\u22D4"},
    {u"varpropto", T::Relation, u"\u221D"},
    {u"eqsim", T::Relation, u"\u2242"},
    {u"blacktriangleleft", T::Relation, u"\u25C0"},
    {u"blacktriangleright", T::Relation, u"\u25B6"},
    {u"backepsilon", T::Relation, u"\u220D"},
    {u"origof", T::Relation, u"\u22B6"},
    {u"imageof", T::Relation, u"\u22B7"},
    // Negated relations of amssymb
    {u"nleqq", T::Relation, u"\u2266\u0338"},
    {u"ngeqq", T::Relation, u"\u2267\u0338"},
    {u"ngeqslant", T::Relation, u"\u2A7E\u0338"},
    {u"lneq", T::Relation, u"\u2A87"},
    {u"gneq", T::Relation, u"\u2A88"},
    {u"lneqq", T::Relation, u"\u2268"},
    {u"gneqq", T::Relation, u"\u2269"},
    {u"lnsim", T::Relation, u"\u22E6"},
    {u"gnsim", T::Relation, u"\u22E7"},
    {u"lnapprox", T::Relation, u"\u2A89"},
    {u"gnapprox", T::Relation, u"\u2A8A"},
    {u"nprec", T::Relation, u"\u2280"},
    {u"nsucc", T::Relation, u"\u2281"},
    {u"npreceq", T::Relation, u"\u22E0"},
    {u"nsucceq", T::Relation, u"\u22E1"},
    {u"precneqq", T::Relation, u"\u2AB5"},
    {u"succneqq", T::Relation, u"\u2AB6"},
    {u"precnsim", T::Relation, u"\u22E8"},
    {u"succnsim", T::Relation, u"\u22E9"},
    {u"precnapprox", T::Relation, u"\u2AB9"},
    {u"succnapprox", T::Relation, u"\u2ABA"},
    {u"nshortparallel", T::Relation, u"\u2226"},
    {u"nvdash", T::Relation, u"\u22AC"},
    {u"nvDash", T::Relation, u"\u22AD"},
    {u"nVdash", T::Relation, u"\u22AE"},
    {u"nVDash", T::Relation, u"\u22AF"},
    {u"ntriangleleft", T::Relation, u"\u22EA"},
    {u"ntriangleright", T::Relation, u"\u22EB"},
    {u"ntrianglelefteq", T::Relation, u"\u22EC"},
    {u"ntrianglerighteq", T::Relation, u"\u22ED"},
    {u"nsubseteqq", T::Relation, u"\u2AC5\u0338"},
    {u"nsupseteqq", T::Relation, u"\u2AC6\u0338"},
    {u"varsubsetneq", T::Relation, u"\u228A\uFE00"},
    {u"subsetneqq", T::Relation, u"\u2ACB"},
    {u"supsetneqq", T::Relation, u"\u2ACC"},
    // Arrows of amssymb, latexsym and stmaryrd
    {u"dashrightarrow", T::Relation, u"\u21E2"},
    {u"dasharrow", T::Relation, u"\u21E2"},
    {u"dashleftarrow", T::Relation, u"\u21E0"},
    {u"leftleftarrows", T::Relation, u"\u21C7"},
    {u"rightrightarrows", T::Relation, u"\u21C9"},
    {u"leftrightarrows", T::Relation, u"\u21C6"},
    {u"rightleftarrows", T::Relation, u"\u21C4"},
    {u"Lleftarrow", T::Relation, u"\u21DA"},
    {u"Rrightarrow", T::Relation, u"\u21DB"},
    {u"twoheadleftarrow", T::Relation, u"\u219E"},
    {u"twoheadrightarrow", T::Relation, u"\u21A0"},
    {u"leftarrowtail", T::Relation, u"\u21A2"},
    {u"rightarrowtail", T::Relation, u"\u21A3"},
    {u"looparrowleft", T::Relation, u"\u21AB"},
    {u"looparrowright", T::Relation, u"\u21AC"},
    {u"leftrightharpoons", T::Relation, u"\u21CB"},
    {u"curvearrowleft", T::Relation, u"\u21B6"},
    {u"curvearrowright", T::Relation, u"\u21B7"},
    {u"circlearrowleft", T::Relation, u"\u21BA"},
    {u"circlearrowright", T::Relation, u"\u21BB"},
    {u"Lsh", T::Relation, u"\u21B0"},
    {u"Rsh", T::Relation, u"\u21B1"},
    {u"upuparrows", T::Relation, u"\u21C8"},
    {u"downdownarrows", T::Relation, u"\u21CA"},
    {u"upharpoonleft", T::Relation, u"\u21BF"},
    {u"upharpoonright", T::Relation, u"\u21BE"},
    {u"restriction", T::Relation, u"\u21BE"},
    {u"downharpoonleft", T::Relation, u"\u21C3"},
    {u"downharpoonright", T::Relation, u"\u21C2"},
    {u"multimap", T::Relation, u"\u22B8"},
    {u"leftrightsquigarrow", T::Relation, u"\u21AD"},
    {u"rightsquigarrow", T::Relation, u"\u21DD"},
    {u"leadsto", T::Relation, u"\u21DD"},
    {u"nleftarrow", T::Relation, u"\u219A"},
    {u"nrightarrow", T::Relation, u"\u219B"},
    {u"nLeftarrow", T::Relation, u"\u21CD"},
    {u"nRightarrow", T::Relation, u"\u21CF"},
    {u"nleftrightarrow", T::Relation, u"\u21AE"},
    {u"nLeftrightarrow", T::Relation, u"\u21CE"},
    {u"mapsfrom", T::Relation, u"\u21A4"},
    {u"longmapsfrom", T::Relation, u"\u27FB"},
    {u"Mapsto", T::Relation, u"\u2907"},
    {u"Mapsfrom", T::Relation, u"\u2906"},
    // The colons of mathtools, centred on the axis, and their other packages' names
    {u"vcentcolon", T::Relation, u"\u2236"},
    {u"ratio", T::Relation, u"\u2236"},
    {u"dblcolon", T::Relation, u"\u2237"},
    {u"coloncolon", T::Relation, u"\u2237"},
    {u"Coloneqq", T::Relation, u"\u2A74"},
    {u"coloncolonequals", T::Relation, u"\u2A74"},
    {u"colonequals", T::Relation, u"\u2254"},
    {u"coloneq", T::Relation, u"\u2236\u2212"},
    {u"colonminus", T::Relation, u"\u2236\u2212"},
    {u"Coloneq", T::Relation, u"\u2237\u2212"},
    {u"coloncolonminus", T::Relation, u"\u2237\u2212"},
    {u"eqqcolon", T::Relation, u"\u2255"},
    {u"equalscolon", T::Relation, u"\u2255"},
    {u"Eqqcolon", T::Relation, u"=\u2237"},
    {u"equalscoloncolon", T::Relation, u"=\u2237"},
    {u"eqcolon", T::Relation, u"\u2239"},
    {u"minuscolon", T::Relation, u"\u2239"},
    {u"Eqcolon", T::Relation, u"\u2212\u2237"},
    {u"minuscoloncolon", T::Relation, u"\u2212\u2237"},
    {u"colonapprox", T::Relation, u"\u2236\u2248"},
    {u"Colonapprox", T::Relation, u"\u2237\u2248"},
    {u"coloncolonapprox", T::Relation, u"\u2237\u2248"},
    {u"approxcolon", T::Relation, u"\u2248\u2236"},
    {u"Approxcolon", T::Relation, u"\u2248\u2237"},
    {u"approxcoloncolon", T::Relation, u"\u2248\u2237"},
    {u"colonsim", T::Relation, u"\u2236\u223C"},
    {u"Colonsim", T::Relation, u"\u2237\u223C"},
    {u"coloncolonsim", T::Relation, u"\u2237\u223C"},
    {u"simcolon", T::Relation, u"\u223C\u2236"},
    {u"Simcolon", T::Relation, u"\u223C\u2237"},
    {u"simcoloncolon", T::Relation, u"\u223C\u2237"},
    // Brackets
    {u"llbracket", T::Open, u"\u27E6"},
    {u"rrbracket", T::Close, u"\u27E7"},
    {u"lBrace", T::Open, u"\u2983"},
    {u"rBrace", T::Close, u"\u2984"},
    {u"lgroup", T::Open, u"\u27EE"},
    {u"rgroup", T::Close, u"\u27EF"},
    {u"lmoustache", T::Open, u"\u23B0"},
    {u"rmoustache", T::Close, u"\u23B1"},
    {u"ulcorner", T::Open, u"\u231C"},
    {u"urcorner", T::Close, u"\u231D"},
    {u"llcorner", T::Open, u"\u231E"},
    {u"lrcorner", T::Close, u"\u231F"},
    {u"lAngle", T::Open, u"\u27EA"},
    {u"rAngle", T::Close, u"\u27EB"},
    // Ordinary symbols of LaTeX, amssymb, latexsym and textcomp
    {u"surd", T::Ordinary, u"\u221A"},
    {u"S", T::Ordinary, u"\u00A7"},
    {u"P", T::Ordinary, u"\u00B6"},
    {u"copyright", T::Ordinary, u"\u00A9"},
    {u"circledR", T::Ordinary, u"\u00AE"},
    {u"textdegree", T::Ordinary, u"\u00B0"},
    {u"Diamond", T::Ordinary, u"\u25C7"},
    {u"triangledown", T::Ordinary, u"\u25BD"},
    {u"blacktriangle", T::Ordinary, u"\u25B4"},
    {u"blacktriangledown", T::Ordinary, u"\u25BE"},
    {u"blacklozenge", T::Ordinary, u"\u29EB"},
    {u"circledS", T::Ordinary, u"\u24C8"},
    {u"Finv", T::Ordinary, u"\u2132"},
    {u"Game", T::Ordinary, u"\u2141"},
    {u"backprime", T::Ordinary, u"\u2035"},
    {u"sphericalangle", T::Ordinary, u"\u2222"},
    {u"diagup", T::Ordinary, u"\u2571"},
    {u"diagdown", T::Ordinary, u"\u2572"},
    {u"yen", T::Ordinary, u"\u00A5"},
    {u"mathsterling", T::Ordinary, u"\u00A3"},
    {u"mathdollar", T::Ordinary, u"$"},
    {u"mathellipsis", T::Ordinary, u"\u2026"},
    {u"varclubsuit", T::Ordinary, u"\u2667"},
    {u"vardiamondsuit", T::Ordinary, u"\u2666"},
    {u"varheartsuit", T::Ordinary, u"\u2665"},
    {u"varspadesuit", T::Ordinary, u"\u2664"},
    {u"minuso", T::Ordinary, u"\u29B5"},
    // Large operators
    op(u"sum", u"\u2211", L::DisplayOnly),
    op(u"prod", u"\u220F", L::DisplayOnly),
    op(u"coprod", u"\u2210", L::DisplayOnly),
    op(u"bigcup", u"\u22C3", L::DisplayOnly),
    op(u"bigcap", u"\u22C2", L::DisplayOnly),
    op(u"bigvee", u"\u22C1", L::DisplayOnly),
    op(u"bigwedge", u"\u22C0", L::DisplayOnly),
    op(u"bigoplus", u"\u2A01", L::DisplayOnly),
    op(u"bigotimes", u"\u2A02", L::DisplayOnly),
    op(u"bigodot", u"\u2A00", L::DisplayOnly),
    op(u"biguplus", u"\u2A04", L::DisplayOnly),
    op(u"bigsqcup", u"\u2A06", L::DisplayOnly),
    op(u"int", u"\u222B", L::Never),
    op(u"intop", u"\u222B", L::DisplayOnly),
    op(u"iint", u"\u222C", L::Never),
    op(u"iiint", u"\u222D", L::Never),
    op(u"oint", u"\u222E", L::Never),
    op(u"oiint", u"\u222F", L::Never),
    op(u"oiiint", u"\u2230", L::Never),
    op(u"smallint", u"\u222B\uFE00", L::DisplayOnly), // the font's small integral, never enlarged
    op(u"iiiint", u"\u2A0C", L::Never),
    op(u"idotsint", u"\u222B\u22EF\u222B", L::Never),
    // Named functions
    op(u"arccos", u"arccos", L::Never),
    op(u"arcsin", u"arcsin", L::Never),
    op(u"arctan", u"arctan", L::Never),
    op(u"arg", u"arg", L::Never),
    op(u"cos", u"cos", L::Never),
    op(u"cosh", u"cosh", L::Never),
    op(u"cot", u"cot", L::Never),
    op(u"coth", u"coth", L::Never),
    op(u"csc", u"csc", L::Never),
    op(u"deg", u"deg", L::Never),
    op(u"dim", u"dim", L::Never),
    op(u"exp", u"exp", L::Never),
    op(u"hom", u"hom", L::Never),
    op(u"ker", u"ker", L::Never),
    op(u"lg", u"lg", L::Never),
    op(u"ln", u"ln", L::Never),
    op(u"log", u"log", L::Never),
    op(u"sec", u"sec", L::Never),
    op(u"sin", u"sin", L::Never),
    op(u"sinh", u"sinh", L::Never),
    op(u"tan", u"tan", L::Never),
    op(u"tanh", u"tanh", L::Never),
    // Their names in Russian and other papers
    op(u"tg", u"tg", L::Never),
    op(u"ctg", u"ctg", L::Never),
    op(u"cotg", u"cotg", L::Never),
    op(u"arctg", u"arctg", L::Never),
    op(u"arcctg", u"arcctg", L::Never),
    op(u"sh", u"sh", L::Never),
    op(u"ch", u"ch", L::Never),
    op(u"th", u"th", L::Never),
    op(u"cth", u"cth", L::Never),
    op(u"cosec", u"cosec", L::Never),
    op(u"det", u"det", L::DisplayOnly),
    op(u"gcd", u"gcd", L::DisplayOnly),
    op(u"inf", u"inf", L::DisplayOnly),
    op(u"lim", u"lim", L::DisplayOnly),
    op(u"liminf", u"lim\u2009inf", L::DisplayOnly),
    op(u"limsup", u"lim\u2009sup", L::DisplayOnly),
    op(u"max", u"max", L::DisplayOnly),
    op(u"min", u"min", L::DisplayOnly),
    op(u"Pr", u"Pr", L::DisplayOnly),
    op(u"sup", u"sup", L::DisplayOnly),
    op(u"argmax", u"arg\u2009max", L::DisplayOnly),
    op(u"argmin", u"arg\u2009min", L::DisplayOnly),
    op(u"injlim", u"inj\u2009lim", L::DisplayOnly),
    op(u"projlim", u"proj\u2009lim", L::DisplayOnly),
    op(u"plim", u"plim", L::Always),
    // "lim" with a bar or an arrow across it, as a combining mark after the name.
    op(u"varlimsup", u"lim\u0305", L::DisplayOnly),
    op(u"varliminf", u"lim\u0332", L::DisplayOnly),
    op(u"varinjlim", u"lim\u20EF", L::DisplayOnly),
    op(u"varprojlim", u"lim\u20EE", L::DisplayOnly),
    // Names other typesetters accept for the symbols above, and for characters that have none.
    alias(u"Alpha", T::Variable, u"\u0391"),
    alias(u"Beta", T::Variable, u"\u0392"),
    alias(u"Epsilon", T::Variable, u"\u0395"),
    alias(u"Zeta", T::Variable, u"\u0396"),
    alias(u"Eta", T::Variable, u"\u0397"),
    alias(u"Iota", T::Variable, u"\u0399"),
    alias(u"Kappa", T::Variable, u"\u039A"),
    alias(u"Mu", T::Variable, u"\u039C"),
    alias(u"Nu", T::Variable, u"\u039D"),
    alias(u"Omicron", T::Variable, u"\u039F"),
    alias(u"Rho", T::Variable, u"\u03A1"),
    alias(u"Tau", T::Variable, u"\u03A4"),
    alias(u"Chi", T::Variable, u"\u03A7"),
    alias(u"thetasym", T::Variable, u"\u03D1"),
    alias(u"alef", T::Ordinary, u"\u2135"),
    alias(u"alefsym", T::Ordinary, u"\u2135"),
    alias(u"clubs", T::Ordinary, u"\u2663"),
    alias(u"diamonds", T::Ordinary, u"\u2662"),
    alias(u"hearts", T::Ordinary, u"\u2661"),
    alias(u"spades", T::Ordinary, u"\u2660"),
    alias(u"image", T::Ordinary, u"\u2111"),
    alias(u"real", T::Ordinary, u"\u211C"),
    alias(u"reals", T::Ordinary, u"\u211D"),
    alias(u"Reals", T::Ordinary, u"\u211D"),
    alias(u"natnums", T::Ordinary, u"\u2115"),
    alias(u"cnums", T::Ordinary, u"\u2102"),
    alias(u"Complex", T::Ordinary, u"\u2102"),
    alias(u"sect", T::Ordinary, u"\u00A7"),
    {u"pounds", T::Ordinary, u"\u00A3"},
    alias(u"empty", T::Ordinary, u"\u2205"),
    alias(u"exist", T::Ordinary, u"\u2203"),
    alias(u"infin", T::Ordinary, u"\u221E"),
    alias(u"weierp", T::Ordinary, u"\u2118"),
    alias(u"Dagger", T::BinaryOperator, u"\u2021"),
    alias(u"plusmn", T::BinaryOperator, u"\u00B1"),
    alias(u"sdot", T::BinaryOperator, u"\u22C5"),
    alias(u"bull", T::BinaryOperator, u"\u2219"),
    alias(u"isin", T::Relation, u"\u2208"),
    alias(u"sub", T::Relation, u"\u2282"),
    alias(u"sube", T::Relation, u"\u2286"),
    alias(u"supe", T::Relation, u"\u2287"),
    alias(u"larr", T::Relation, u"\u2190"),
    alias(u"rarr", T::Relation, u"\u2192"),
    alias(u"harr", T::Relation, u"\u2194"),
    alias(u"lrarr", T::Relation, u"\u2194"),
    alias(u"uarr", T::Relation, u"\u2191"),
    alias(u"darr", T::Relation, u"\u2193"),
    alias(u"lArr", T::Relation, u"\u21D0"),
    alias(u"Larr", T::Relation, u"\u21D0"),
    alias(u"rArr", T::Relation, u"\u21D2"),
    alias(u"Rarr", T::Relation, u"\u21D2"),
    alias(u"hArr", T::Relation, u"\u21D4"),
    alias(u"Harr", T::Relation, u"\u21D4"),
    alias(u"lrArr", T::Relation, u"\u21D4"),
    alias(u"Lrarr", T::Relation, u"\u21D4"),
    alias(u"uArr", T::Relation, u"\u21D1"),
    alias(u"Uarr", T::Relation, u"\u21D1"),
    alias(u"dArr", T::Relation, u"\u21D3"),
    alias(u"Darr", T::Relation, u"\u21D3"),
    alias(u"lang", T::Open, u"\u27E8"),
    alias(u"rang", T::Close, u"\u27E9"),
};

// The three indexes over literals and commands, built once by the constructor. Keys and values
// point into the constexpr arrays, which have static storage, so the views and pointers stay valid
// for the life of the program.
struct Tables {
    // Every symbol, aliases included. QHash::insert replaces an existing key, so were a name
    // listed twice, the later entry would be the one found.
    QHash<QStringView, const Symbol*> byName;
    // The symbol a single typed character becomes. Only code points that one character (or one
    // surrogate pair) spells are keys; the first symbol to claim a character keeps it.
    QHash<char32_t, const Symbol*> byCharacter;
    // For each nucleus, at most one symbol per atom type, in the order added. Two inline slots
    // cover the usual case; a nucleus such as "|" collects three (the literal of type Ordinary,
    // then lvert as Open and rvert as Close, while vert, also Ordinary, is skipped).
    QHash<QStringView, QVarLengthArray<const Symbol*, 2>> byNucleus;

    // Literals go in before commands, and the removals run last so that they undo whatever the
    // insertions put in for those characters.
    Tables() {
        auto add = [this](const Symbol& symbol) {
            // Names are indexed before the alias test, so aliases can still be read.
            byName.insert(symbol.name, &symbol);
            if (symbol.alias)
                return;
            // operator[] creates the entry when the nucleus is new, so the first symbol with a
            // given nucleus always starts a list.
            auto& same = byNucleus[symbol.nucleus];
            // A symbol is added only when none of the same type is already listed for this
            // nucleus. Example: "ast" has the nucleus and type of the literal "*", which was added
            // earlier, so asking for that binary operator gives "*" and never "ast".
            bool typeSeen = false;
            for (const Symbol* s : same)
                typeSeen = typeSeen || s->type == symbol.type;
            if (!typeSeen)
                same.append(&symbol);
            // A literal is typed as its name ("-" gives "−"); any symbol is typed as its nucleus.
            for (QStringView text :
                 {symbol.literal ? symbol.name : QStringView(), symbol.nucleus}) {
                char32_t c = 0;
                // A lone surrogate is not a character by itself, so it is skipped here rather than
                // taken as a code point.
                if (text.size() == 1 && !text[0].isSurrogate())
                    c = text[0].unicode();
                else if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(text[0], text[1]);
                // First come keeps the character: the literal "-" claims both "-" and its nucleus
                // before any command with that nucleus is added.
                if (c && !byCharacter.contains(c))
                    byCharacter.insert(c, &symbol);
            }
        };
        // Literals first, so their claims on characters and nuclei win over the commands below.
        for (const Symbol& symbol : literals)
            add(symbol);
        // Within commands, the array order settles every tie, as the leq and le example shows.
        for (const Symbol& symbol : commands)
            add(symbol);
        // Characters with a meaning of their own in LaTeX are never atoms by themselves.
        for (char32_t c : {U'{', U'}', U'%', U'$', U'#', U'&', U'_', U'\\'})
            byCharacter.remove(c);
        // The editor builds a root of the radical sign; \surd alone is its symbol.
        byCharacter.remove(U'\u221A');
    }
};

// The indexes are built on the first call and shared after that; a function-local static is
// initialised once, and C++ makes that first initialisation thread-safe.
const Tables& tables() {
    static const Tables instance;
    return instance;
}

// A name usable after \left, \right or the sizing commands. The command flag tells "\|" from a
// plain "|", which share a name but give different characters.
struct Delimiter {
    QStringView name;
    bool command;
    QStringView character;
};

// Looked up by name and command flag together, first match. The plain "." maps to an empty
// character, which stands for no visible delimiter, and the plain "<" and ">" give angle brackets
// rather than themselves.
constexpr Delimiter delimiters[] = {
    {u"(", false, u"("},
    {u")", false, u")"},
    {u"[", false, u"["},
    {u"]", false, u"]"},
    {u"{", true, u"{"},
    {u"}", true, u"}"},
    {u"|", false, u"|"},
    {u"|", true, u"\u2016"},
    {u".", false, u""},
    {u"/", false, u"/"},
    {u"langle", true, u"\u27E8"},
    {u"rangle", true, u"\u27E9"},
    {u"lang", true, u"\u27E8"},
    {u"rang", true, u"\u27E9"},
    {u"lfloor", true, u"\u230A"},
    {u"rfloor", true, u"\u230B"},
    {u"lceil", true, u"\u2308"},
    {u"rceil", true, u"\u2309"},
    {u"backslash", true, u"\\"},
    {u"uparrow", true, u"\u2191"},
    {u"downarrow", true, u"\u2193"},
    {u"updownarrow", true, u"\u2195"},
    {u"Uparrow", true, u"\u21D1"},
    {u"Downarrow", true, u"\u21D3"},
    {u"Updownarrow", true, u"\u21D5"},
    {u"lbrace", true, u"{"},
    {u"rbrace", true, u"}"},
    {u"lbrack", true, u"["},
    {u"rbrack", true, u"]"},
    {u"vert", true, u"|"},
    {u"Vert", true, u"\u2016"},
    {u"lvert", true, u"|"},
    {u"rvert", true, u"|"},
    {u"lVert", true, u"\u2016"},
    {u"rVert", true, u"\u2016"},
    {u"<", false, u"\u27E8"},
    {u">", false, u"\u27E9"},
    {u"llbracket", true, u"\u27E6"},
    {u"rrbracket", true, u"\u27E7"},
    {u"lBrace", true, u"\u2983"},
    {u"rBrace", true, u"\u2984"},
    {u"lgroup", true, u"\u27EE"},
    {u"rgroup", true, u"\u27EF"},
    {u"lAngle", true, u"\u27EA"},
    {u"rAngle", true, u"\u27EB"},
    {u"lmoustache", true, u"\u23B0"},
    {u"rmoustache", true, u"\u23B1"},
    {u"ulcorner", true, u"\u231C"},
    {u"urcorner", true, u"\u231D"},
    {u"llcorner", true, u"\u231E"},
    {u"lrcorner", true, u"\u231F"},
    {u"arrowvert", true, u"\u23D0"},
    {u"Arrowvert", true, u"\u2016"},
    {u"bracevert", true, u"\u23AA"},
};

// The reverse of the delimiters: the character a delimiter atom holds, and the one spelling
// written for it. Several names share one character (lbrace, \{), so only one spelling is listed
// for each; the empty character is written as ".".
constexpr QStringView delimiterSpellings[][2] = {
    {u"(", u"("},
    {u")", u")"},
    {u"[", u"["},
    {u"]", u"]"},
    {u"{", u"\\{"},
    {u"}", u"\\}"},
    {u"|", u"|"},
    {u"\u2016", u"\\|"},
    {u"", u"."},
    {u"/", u"/"},
    {u"\u27E8", u"\\langle"},
    {u"\u27E9", u"\\rangle"},
    {u"\u230A", u"\\lfloor"},
    {u"\u230B", u"\\rfloor"},
    {u"\u2308", u"\\lceil"},
    {u"\u2309", u"\\rceil"},
    {u"\\", u"\\backslash"},
    {u"\u2191", u"\\uparrow"},
    {u"\u2193", u"\\downarrow"},
    {u"\u2195", u"\\updownarrow"},
    {u"\u21D1", u"\\Uparrow"},
    {u"\u21D3", u"\\Downarrow"},
    {u"\u21D5", u"\\Updownarrow"},
    {u"\u27E6", u"\\llbracket"},
    {u"\u27E7", u"\\rrbracket"},
    {u"\u2983", u"\\lBrace"},
    {u"\u2984", u"\\rBrace"},
    {u"\u27EE", u"\\lgroup"},
    {u"\u27EF", u"\\rgroup"},
    {u"\u27EA", u"\\lAngle"},
    {u"\u27EB", u"\\rAngle"},
    {u"\u23B0", u"\\lmoustache"},
    {u"\u23B1", u"\\rmoustache"},
    {u"\u231C", u"\\ulcorner"},
    {u"\u231D", u"\\urcorner"},
    {u"\u231E", u"\\llcorner"},
    {u"\u231F", u"\\lrcorner"},
    {u"\u23D0", u"\\arrowvert"},
    {u"\u23AA", u"\\bracevert"},
};

// Accent name, the combining character put on the atom, and whether it stretches over its base.
// Reading scans by name; writing scans by character and stretch, first match, so the capitals and
// later duplicates are only ever read.
constexpr Accent accents[] = {
    {u"hat", u"\u0302", false},
    {u"widehat", u"\u0302", true},
    {u"check", u"\u030C", false},
    {u"widecheck", u"\u030C", true},
    {u"tilde", u"\u0303", false},
    {u"widetilde", u"\u0303", true},
    {u"acute", u"\u0301", false},
    {u"grave", u"\u0300", false},
    {u"dot", u"\u0307", false},
    {u"ddot", u"\u0308", false},
    {u"dddot", u"\u20DB", false},
    {u"breve", u"\u0306", false},
    {u"bar", u"\u0304", false},
    {u"vec", u"\u20D7", false},
    {u"mathring", u"\u030A", false},
    {u"overrightarrow", u"\u20D7", true},
    {u"overleftarrow", u"\u20D6", true},
    {u"overleftrightarrow", u"\u20E1", true},
    {u"ddddot", u"\u20DC", false},
    {u"overleftharpoon", u"\u20D0", true},
    {u"overrightharpoon", u"\u20D1", true},
    // amsmath's capitals, which nest: the same accents here.
    {u"Hat", u"\u0302", false},
    {u"Check", u"\u030C", false},
    {u"Tilde", u"\u0303", false},
    {u"Acute", u"\u0301", false},
    {u"Grave", u"\u0300", false},
    {u"Dot", u"\u0307", false},
    {u"Ddot", u"\u0308", false},
    {u"Breve", u"\u0306", false},
    {u"Bar", u"\u0304", false},
    {u"Vec", u"\u20D7", false},
};

// Name, style, and a third field that alphabetName reads as isSwitch; entries that give only two
// values take the default for that field. Several names map to one style, and writing keeps the
// first entry for the style that is not a switch, so mathcal is written rather than mathscr.
constexpr Alphabet alphabets[] = {
    {u"mathnormal", FontStyle::Default},
    {u"mathrm", FontStyle::Roman},
    {u"mathbf", FontStyle::Bold},
    {u"mathcal", FontStyle::Calligraphic},
    {u"mathscr", FontStyle::Calligraphic}, // the one script alphabet the font has
    {u"mathtt", FontStyle::Typewriter},
    {u"mathit", FontStyle::Italic},
    {u"mathsf", FontStyle::SansSerif},
    {u"mathfrak", FontStyle::Fraktur},
    {u"mathbb", FontStyle::Blackboard},
    {u"boldsymbol", FontStyle::BoldItalic},
    {u"bm", FontStyle::BoldItalic},
    {u"pmb", FontStyle::BoldItalic},
    {u"rm", FontStyle::Roman, true},
    {u"bf", FontStyle::Bold, true},
    {u"it", FontStyle::Italic, true},
    {u"cal", FontStyle::Calligraphic, true},
    {u"tt", FontStyle::Typewriter, true},
    {u"sf", FontStyle::SansSerif, true},
    {u"boldmath", FontStyle::BoldItalic, true},
    {u"mit", FontStyle::Default, true},
    {u"Bbb", FontStyle::Blackboard},
    {u"bold", FontStyle::Bold},
    {u"frak", FontStyle::Fraktur},
};

// The first name of each amount is the one written.
constexpr Space spaces[] = {
    {u",", 3},
    {u":", 4},
    {u";", 5},
    {u"!", -3},
    {u"quad", 18},
    {u"qquad", 36},
    {u" ", 6},
    {u"nobreakspace", 6},
    {u"enspace", 9},
    {u"thinspace", 3},
    {u">", 4},
    {u"medspace", 4},
    {u"thickspace", 5},
    {u"negthinspace", -3},
    {u"enskip", 9},
    {u"negmedspace", -4},
    {u"negthickspace", -5},
};

// Characters that text mode writes as commands, with the command's name.
struct TextEscape {
    // The command's name after the backslash: one non-letter such as "{", or a word such as
    // "textbackslash".
    QStringView name;
    // A single UTF-16 unit, which covers every character listed here.
    char16_t character;
};
// Scanned in order both ways. Each character appears once, so reading and writing agree.
constexpr TextEscape textEscapes[] = {
    {u"{", u'{'},
    {u"}", u'}'},
    {u"$", u'$'},
    {u"%", u'%'},
    {u"&", u'&'},
    {u"#", u'#'},
    {u"_", u'_'},
    {u"textbackslash", u'\\'},
    {u"textasciicircum", u'^'},
    {u"textasciitilde", u'~'},
    {u"pounds", u'\u00A3'},
};

// Each pair is a relation and its negated form. negated reads left to right, negationBase right to
// left, each taking the first match; a relation not listed has no negation here.
constexpr QStringView negations[][2] = {
    {u"=", u"\u2260"},      {u"<", u"\u226E"},      {u">", u"\u226F"},      {u"\u2264", u"\u2270"},
    {u"\u2265", u"\u2271"}, {u"\u2208", u"\u2209"}, {u"\u2261", u"\u2262"}, {u"\u223C", u"\u2241"},
    {u"\u2245", u"\u2247"}, {u"\u2282", u"\u2284"}, {u"\u2283", u"\u2285"}, {u"\u2286", u"\u2288"},
    {u"\u2287", u"\u2289"}, {u"\u2223", u"\u2224"}, {u"\u2225", u"\u2226"}, {u"\u2248", u"\u2249"},
    {u"\u2243", u"\u2244"},
};

} // namespace

// A missing name gives nullptr, since QHash::value returns a default-constructed value when the
// key is absent. Aliases are found here too.
const Symbol* symbolForName(QStringView name) {
    return tables().byName.value(name);
}

// Characters removed in the constructor, such as "{" or the radical sign, give nullptr and so
// never become atoms by themselves.
const Symbol* symbolForCharacter(char32_t character) {
    return tables().byCharacter.value(character);
}

// Finds the name to write an atom back with. Both nucleus and type must match: for the nucleus
// "|", Open gives lvert, Close gives rvert, Ordinary gives the literal "|", and any other type
// gives nullptr.
const Symbol* symbolForAtom(MathAtomType type, QStringView nucleus) {
    const auto& byNucleus = tables().byNucleus;
    auto it = byNucleus.constFind(nucleus);
    if (it == byNucleus.constEnd())
        return nullptr;
    // Each list holds at most one symbol per type, so the first match is the only one.
    for (const Symbol* symbol : *it) {
        if (symbol->type == type)
            return symbol;
    }
    return nullptr;
}

// Any symbol with this nucleus, whatever its type: the first one indexed, which is a literal
// whenever a literal shares the nucleus.
const Symbol* symbolForNucleus(QStringView text) {
    const auto& byNucleus = tables().byNucleus;
    const auto it = byNucleus.constFind(text);
    // The lists are kept in insertion order, so front is the earliest symbol added for this text.
    return it == byNucleus.constEnd() || it->isEmpty() ? nullptr : it->front();
}

// Linear scan in table order. "|" read as a command gives the double bar, read plainly gives "|";
// a name listed only under the other flag gives nullopt.
std::optional<QStringView> delimiterForName(QStringView name, bool command) {
    // With the command flag in the test, equal names under different flags never shadow each
    // other.
    for (const Delimiter& d : delimiters) {
        if (d.command == command && d.name == name)
            return d.character;
    }
    return std::nullopt;
}

QStringView delimiterSpelling(QStringView delimiter) {
    for (const auto& entry : delimiterSpellings) {
        if (entry[0] == delimiter)
            return entry[1];
    }
    // An unlisted character gives an empty view, for the caller to test.
    return {};
}

// First match by name; each accent name is listed once, so the order does not matter here.
const Accent* accentForName(QStringView name) {
    for (const Accent& accent : accents) {
        if (accent.name == name)
            return &accent;
    }
    return nullptr;
}

// The whole table as a span, in declared order, over storage that lives as long as the program.
std::span<const Accent> allAccents() {
    return accents;
}

const Accent* accentForAtom(QStringView character, bool stretchy) {
    for (const Accent& accent : accents) {
        if (accent.character == character && accent.stretchy == stretchy)
            return &accent;
    }
    return nullptr;
}

// First match by name; switches such as "rm" are found the same way as commands that take an
// argument.
const Alphabet* alphabetForName(QStringView name) {
    for (const Alphabet& alphabet : alphabets) {
        if (alphabet.name == name)
            return &alphabet;
    }
    return nullptr;
}

std::span<const Alphabet> allAlphabets() {
    return alphabets;
}

// The name written for a style. Switches are skipped so the result is always a command that takes
// an argument, and the first such entry wins: Blackboard gives mathbb, not Bbb.
QStringView alphabetName(FontStyle style) {
    for (const Alphabet& alphabet : alphabets) {
        if (alphabet.style == style && !alphabet.isSwitch)
            return alphabet.name;
    }
    // A style that has no entry other than a switch gives an empty name.
    return u"";
}

// Looks the name up in the space table; an unknown name gives nullopt so the caller can try other
// command families.
std::optional<double> spaceForName(QStringView name) {
    for (const Space& space : spaces) {
        if (space.name == name)
            return space.amount;
    }
    return std::nullopt;
}

// The space table as a span, in the order the comment above it relies on.
std::span<const Space> allSpaces() {
    return spaces;
}

// Picks the listed amount nearest to the given one. Only a strictly smaller distance replaces the
// best so far, so ties go to the earlier entry. Example: 4.2 is 1.2 from "," (3) and 0.2 from ":"
// (4), and nothing comes closer, giving ":"; 7.5 is 1.5 from " " (6) and also 1.5 from "enspace"
// (9), and " " is kept because it comes first.
QStringView spaceName(double amount) {
    // Starting from the first entry means any amount, however far from all of them, gets some
    // name.
    const Space* best = &spaces[0];
    for (const Space& space : spaces) {
        // The gap is taken with std::abs, so negative amounts compare by distance like the rest:
        // -2 lands on "!" (-3) at distance 1.
        if (std::abs(space.amount - amount) < std::abs(best->amount - amount))
            best = &space;
    }
    // The name of the chosen entry, which is the first name written for that amount.
    return best->name;
}

// Relations not in the table give nullopt; the caller decides what a negation of them looks like.
std::optional<QStringView> negated(QStringView relation) {
    for (const auto& entry : negations) {
        if (entry[0] == relation)
            return entry[1];
    }
    return std::nullopt;
}

// Returns the base of a negated relation, the inverse of negated for every pair; a character not
// in the right column gives nullopt.
std::optional<QStringView> negationBase(QStringView negatedRelation) {
    for (const auto& entry : negations) {
        if (entry[1] == negatedRelation)
            return entry[0];
    }
    return std::nullopt;
}

// Reads a text-mode command into the one character it writes; names not in the table give nullopt.
std::optional<char16_t> textEscapeCharacter(QStringView name) {
    for (const TextEscape& escape : textEscapes) {
        if (escape.name == name)
            return escape.character;
    }
    return std::nullopt;
}

// Builds the text-mode spelling of a character that needs escaping: "{" gives "\{", while "^"
// gives "\textasciicircum{}". A character not in the table gives an empty string, which the caller
// can take to mean it needs no escape.
QString textEscapeSpelling(QChar character) {
    for (const TextEscape& escape : textEscapes) {
        if (escape.character != character)
            continue;
        // A command word takes "{}" so that a following letter or space stays text.
        QString spelling = u'\\' + escape.name.toString();
        // A one-character name is a control symbol, which ends by itself; only a name of letters
        // would absorb the letters that follow, so only longer names get "{}".
        if (escape.name.size() > 1)
            spelling += u"{}";
        // The first matching entry decides; each character is listed once.
        return spelling;
    }
    return {};
}

} // namespace pellwick::latex

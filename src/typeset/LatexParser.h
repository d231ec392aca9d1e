#pragma once

#include "typeset/MathList.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace pellwick {

/// Why LaTeX could not be read: a message for people and where in the input it was found.
struct LatexError {
    QString message;
    /// Offset of the fault in the input: UTF-16 code units for text, bytes for invalid UTF-8.
    qsizetype offset = 0;
};

/// Reads LaTeX maths, as OCR and answer services write it, into a math list.
///
/// Reads characters and symbols (with the alias names other typesetters accept), scripts
/// (braced or single tokens, primes, \sp \sb, Unicode's superscript and subscript characters),
/// \frac \dfrac \tfrac \binom \genfrac \over \atop \choose \brack \brace, \sqrt[n]{}, large
/// operators with \limits \nolimits, \mathop and \operatorname of any formula, \left \middle
/// \right and \big-sized delimiters, bra-kets and sets (growing ones too), accents (text accents
/// too, as LaTeX tolerates them in maths), \overline \underline, spacing (\hspace, \kern and \hskip
/// with units, spaced or not), \rule, alphabets (\mathrm \mathbf ... \pmb \boldmath), \text in its
/// faces (\textbf \textit \emph \textsf \texttt, their mixtures and the old switches \bf \it ...)
/// and sizes, with text accents, letters of other languages, boxes and maths in $...$ or \(...\),
/// \displaystyle and its kin, \color with names or #RRGGBB, \not before any symbol, \mathbin and
/// its kin, \mathinner, enclosures (\boxed \cancel \colorbox \fcolorbox \phantom \smash, the laps,
/// \raisebox, \vcenter, \sout, \underbar, \phase), stacks (\overset \underset \stackrel, extensible
/// arrows, braces and brackets with labels, \substack), the environments of the table of
/// environments, with the rules of array's column template, \hline and \cline, and lines of a
/// display broken by \\ or \newline. Equation numbering, vertical space and what sets nothing
/// (\nonumber, \vspace, \bigskip, \space, \nobreak, \allowbreak, \hfill...) are read and dropped:
/// they change nothing on one line set at the label's size and its natural width.
/// A formula wrapped in $...$, $$...$$, \(...\) or \[...\] is read without the wrapper.
///
/// Bad input gives an error and no list; a formula whose lists nest deeper than `maxDepth` is an
/// error. Time is linear in the input.
class LatexParser {
public:
    /// Levels of lists in a formula: 1 for "x+1", 2 for "x^{2}", 3 for "\frac{1}{x^{2}}".
    static constexpr int maxDepth = 100;

    static std::optional<MathList> parse(QStringView latex, LatexError* error = nullptr);
    /// The same for UTF-8 bytes; invalid UTF-8 is an error at its byte offset.
    static std::optional<MathList> parseUtf8(QByteArrayView latex, LatexError* error = nullptr);
};

} // namespace pellwick

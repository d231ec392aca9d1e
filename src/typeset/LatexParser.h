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
/// Reads characters and symbols, scripts (braced or single tokens, primes, \sp \sb, Unicode's
/// superscript and subscript characters), \frac \dfrac \tfrac \binom \over \atop \choose,
/// \sqrt[n]{}, large operators with \limits \nolimits, \mathop, \left \middle \right and
/// \big-sized delimiters, accents, \overline \underline, spacing (\hspace and \mkern with
/// units, spaced or not), alphabets (\mathrm \mathbf ... \pmb \boldmath \operatorname, \text
/// with text accents and $...$), \displaystyle and its kin, \color, \not before any symbol,
/// \mathbin and its kin, enclosures (\boxed \cancel \colorbox \fcolorbox \phantom \smash),
/// stacks (\overset \underset \stackrel \xrightarrow \underrightarrow), and the environments
/// of the table of environments, with the rules of array's column template and \hline.
/// Equation numbering, text sizes and vertical space (\nonumber, \small, \vspace,
/// \bigskip...) are read and dropped: they change nothing on one line set at the label's size.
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

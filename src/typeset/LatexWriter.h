#pragma once

#include "typeset/MathList.h"

#include <QString>

namespace pellwick {

/// Writes a math list as LaTeX, in the form the answer service is sent: fractions as
/// \frac{...}{...}, scripts and arguments in braces, a space after a command only where a letter
/// follows. Reading the result with LatexParser gives the same list for every list it reads;
/// placeholders are written as \square.
class LatexWriter {
public:
    static QString write(const MathList& list);
};

} // namespace pellwick

#include "typeset/TableEnvironment.h"

namespace pellwick {

namespace {

using A = ColumnAlignment;
using L = LineStyle;
using R = RowSpacing;

// Spacing after LaTeX and amsmath: \arraycolsep is 9 mu (5pt at 10pt), so columns of arrays and
// matrices are 18 mu apart; matrices drop the outer padding that array keeps; cases and rcases
// have a quad between their columns and a stretch of 1.2; aligned puts 2em between pairs,
// alignedat none.
constexpr TableEnvironment environments[] = {
    {u"matrix", {}, {}, A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"pmatrix", u"(", u")", A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"bmatrix", u"[", u"]", A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"Bmatrix", u"{", u"}", A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"vmatrix", u"|", u"|", A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"Vmatrix", u"\u2016", u"\u2016", A::Center, 18, L::Text, R::Strut, 1, 0},
    {u"matrix*", {}, {}, A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false, false, true},
    {u"pmatrix*", u"(", u")", A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false, false, true},
    {u"bmatrix*", u"[", u"]", A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false, false, true},
    {u"Bmatrix*", u"{", u"}", A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false, false, true},
    {u"vmatrix*", u"|", u"|", A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false, false, true},
    {u"Vmatrix*", u"\u2016", u"\u2016", A::Center, 18, L::Text, R::Strut, 1, 0, false, 0, false,
     false, true},
    {u"smallmatrix", {}, {}, A::Center, 10, L::Script, R::Strut, 0.5, 0},
    {u"cases", u"{", u"", A::Left, 18, L::Text, R::Strut, 1.2, 0},
    {u"rcases", u"", u"}", A::Left, 18, L::Text, R::Strut, 1.2, 0},
    {u"dcases", u"{", u"", A::Left, 18, L::Display, R::Strut, 1.2, 0},
    {u"array", {}, {}, A::Center, 18, L::Text, R::Strut, 1, 9, false, 0, true},
    {u"subarray", {}, {}, A::Center, 0, L::Script, R::Strut, 0.5, 0, false, 0, true},
    {u"aligned", {}, {}, A::Right, 0, L::Display, R::Display, 1, 0, true, 36},
    {u"split", {}, {}, A::Right, 0, L::Display, R::Display, 1, 0, true, 36},
    {u"alignedat", {}, {}, A::Right, 0, L::Display, R::Display, 1, 0, true, 0, false, true},
    {u"gathered", {}, {}, A::Center, 0, L::Display, R::Display, 1, 0},
    // \substack{a\\b}: subarray's one centred column.
    {u"substack",
     {},
     {},
     A::Center,
     0,
     L::Script,
     R::Strut,
     0.5,
     0,
     false,
     0,
     false,
     false,
     false,
     TableSpelling::Command},
    // A display broken into lines by \\ or \newline, each centred as gathered's.
    {u"lines",
     {},
     {},
     A::Center,
     0,
     L::Display,
     R::Display,
     1,
     0,
     false,
     0,
     false,
     false,
     false,
     TableSpelling::LineBreaks},
};

} // namespace

const TableEnvironment* tableEnvironment(QStringView name) {
    for (const TableEnvironment& environment : environments) {
        if (environment.name == name)
            return &environment;
    }
    return nullptr;
}

const TableEnvironment& layoutEnvironment(QStringView name) {
    const TableEnvironment* environment = tableEnvironment(name);
    return environment ? *environment : environments[0];
}

} // namespace pellwick

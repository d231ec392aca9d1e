#pragma once

#include "typeset/MathAtom.h"

#include <QStringView>

namespace pellwick {

/// How the rows of a table are spaced.
enum class RowSpacing : quint8 {
    /// amsmath's displays (aligned, gathered, split): a baseline skip plus a jot between
    /// baselines.
    Display,
    /// array and the matrices: rows at least as tall as the array strut times the stretch.
    Strut,
};

/// How a table is written.
enum class TableSpelling : quint8 {
    Environment, ///< \begin{name} ... \end{name}
    Command,     ///< \name{rows}, as \substack is
    LineBreaks,  ///< the rows of a display, with \\ between them and nothing around
};

/// What an environment is made of, for the reader, the writer and layout alike.
struct TableEnvironment {
    QStringView name;
    QStringView left; // delimiters of the Inner atom around the table; null for none
    QStringView right;
    ColumnAlignment alignment;
    double columnSpacing; // mu between columns (between the pairs of an alignment: pairGap)
    LineStyle cellStyle;
    RowSpacing rows;
    double stretch;               // \arraystretch for Strut rows
    double outerPadding;          // mu before the first and after the last column
    bool pairs = false;           // columns go right, left, right, left... (aligned and its kin)
    double pairGap = 0;           // mu between one pair and the next
    bool columnTemplate = false;  // reads a template such as {|c|l:r}
    bool columnCount = false;     // reads a number of pairs, as alignedat does
    bool alignmentOption = false; // reads an optional [l], [c] or [r], as matrix* does
    TableSpelling spelling = TableSpelling::Environment;
};

/// The table of that name (an environment, \substack or a display's lines), or null.
const TableEnvironment* tableEnvironment(QStringView name);
/// The environment that a table of that name is laid out as: tables made by hand (with no
/// known name) are set as a matrix.
const TableEnvironment& layoutEnvironment(QStringView name);

} // namespace pellwick

#pragma once

#include "typeset/LatexReading.h"
#include "typeset/LatexWriting.h"
#include "typeset/MathAtom.h"

#include <span>
#include <vector>

namespace pellwick::latex {

// The families of LaTeX constructs. Each family's file reads its commands, registering them in
// a table of its own, and writes its atoms back; a new command touches one family.

// Reads the command `command` into `list`; true when the command ends the list being read.
using CommandReader = bool (*)(Reader& reader, MathList& list, const Command& command);

struct CommandEntry {
    QStringView name;
    CommandReader read;
};

// The reader of a command of any family, or null.
CommandReader commandReader(QStringView name);
// Every command of every family, for the check that no name is taken twice.
std::span<const CommandEntry> allCommands();

// ---- scripts (LatexReading.cpp, with lists)
std::span<const CommandEntry> scriptCommands();

// ---- symbols, characters and their classes (SymbolLatex.cpp)
std::span<const CommandEntry> symbolCommands();
void writePlain(Writer& writer, const MathAtom& atom, FontStyle context, bool inBracket);
// One character as maths spells it, whatever class it is read in: \{, \Gamma, x.
void writeSpelled(Writer& writer, QStringView character);

// ---- fonts, colours, styles and sizes (StyleLatex.cpp)
std::span<const CommandEntry> styleCommands();
void writeColor(Writer& writer, const ColorAtom& atom, FontStyle context);
void writeStyle(Writer& writer, const StyleAtom& atom);
void writeSize(Writer& writer, const SizeAtom& atom, FontStyle context);
// \tiny ... \Huge: the size a name sets, and the name of a size.
std::optional<TextSize> sizeForName(QStringView name);
QStringView sizeName(TextSize size);

// ---- spacing and what is read and dropped (SpacingLatex.cpp)
std::span<const CommandEntry> spacingCommands();
void writeSpace(Writer& writer, const SpaceAtom& atom);
// A length such as "2pt" or "-0.5em" at the position, in ems; braced with `braced`.
double readLength(Reader& reader, QStringView command, qsizetype commandAt, bool braced);
// A length in ems, as it reads back exactly.
void writeLength(Writer& writer, double ems);

// ---- rules (RuleLatex.cpp)
std::span<const CommandEntry> ruleCommands();
void writeRule(Writer& writer, const RuleAtom& atom);

// ---- fractions and their kin (FractionLatex.cpp)
std::span<const CommandEntry> fractionCommands();
void writeFraction(Writer& writer, const FractionAtom& atom, FontStyle context);

// ---- radicals (RadicalLatex.cpp)
std::span<const CommandEntry> radicalCommands();
void writeRadical(Writer& writer, const RadicalAtom& atom, FontStyle context);

// ---- large operators and named functions (OperatorLatex.cpp)
std::span<const CommandEntry> operatorCommands();
void writeOperator(Writer& writer, const LargeOperatorAtom& atom, FontStyle context);

// ---- delimiters: \left \middle \right and the \big sizes (DelimiterLatex.cpp)
std::span<const CommandEntry> delimiterCommands();
// The delimiter after \left, \right, \middle or \big.
QString readDelimiter(Reader& reader, QStringView command, qsizetype commandAt);
void writeInner(Writer& writer, const InnerAtom& atom, FontStyle context);
void writeDelimiter(Writer& writer, QStringView delimiter);
void writeMiddle(Writer& writer, const MathAtom& boundary);
void writeSizedDelimiter(Writer& writer, const MathAtom& atom);

// ---- accents and bars (AccentLatex.cpp)
std::span<const CommandEntry> accentCommands();
// The text accents (\' \" \c ...): their names and combining marks.
struct TextAccent {
    QStringView name;
    char16_t mark;
};
std::span<const TextAccent> textAccents();
void writeAccent(Writer& writer, const AccentAtom& atom, FontStyle context);
void writeBar(Writer& writer, const LineAtom& atom, FontStyle context);

// ---- enclosures: boxes, cancels, phantoms, smashes (EnclosureLatex.cpp)
std::span<const CommandEntry> enclosureCommands();
// Whether a box takes text as its argument and so may stand in text (\sout, \raisebox, \rlap).
bool isTextBox(QStringView name);
void writeEnclosure(Writer& writer, const EnclosureAtom& atom, FontStyle context);

// ---- stacks: labels over and under, arrows, braces (StackLatex.cpp)
std::span<const CommandEntry> stackCommands();
void writeStack(Writer& writer, const StackAtom& atom, FontStyle context);

// ---- text (TextLatex.cpp)
std::span<const CommandEntry> textCommands();
// \text{...} and its kin at the position: one atom per character, in `face`, and the sizes and
// boxes of text around runs of them.
void readText(Reader& reader, MathList& list, qsizetype commandAt, FontStyle face);
// A text argument as a list of its own, in the face of the text around; maths in it does not
// change the alphabet around.
MathList readTextArgument(Reader& reader, qsizetype commandAt);
// A list as a text argument: "{", its text as it stands (in its faces and sizes) and the rest as
// maths between dollars, "}".
void writeTextArgument(Writer& writer, const MathList& list);
// Whether every atom of a list is text that a text argument holds as it stands.
bool isAllText(const MathList& list);
// The commands that set text in a face, outermost first: \text for upright roman.
std::vector<QStringView> textFaceCommands(FontStyle face);

// ---- tables, their environments and row tags (TableLatex.cpp)
std::span<const CommandEntry> tableCommands();
// The rest of a formula whose first line, `first`, ended at a line break: its lines as a table,
// or the one line when the rest is empty.
MathList readDisplayLines(Reader& reader, MathList first);
void writeTable(Writer& writer, const TableAtom& atom, FontStyle context, QStringView environment);
// A formula that is a display's lines, written with line breaks between them; false when it is
// not one.
bool writeDisplayLines(Writer& writer, const MathList& formula);

} // namespace pellwick::latex

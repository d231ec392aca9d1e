#pragma once

#include "typeset/MathList.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace pellwick::latex {

// The writer's core: lists, alphabets, scripts and runs of text. The atoms of each family are
// written by the file of that family (LatexFamilies.h), through what this offers.

// One character (a surrogate pair counts as one) or nothing.
std::optional<char32_t> singleCharacter(QStringView text);

class Writer {
public:
    QString out;

    void writeList(const MathList& list, FontStyle context, bool inBracket = false);

    void text(QStringView t);
    // A command whose name is `name` followed by `suffix`.
    void command(QStringView name, QStringView suffix = {});
    void group(const MathList& list, FontStyle context, bool inBracket = false);
    // A list between "[" and "]", as an optional argument.
    void option(const MathList& list, FontStyle context);
    // "{name}", as colour and environment names are written.
    void rawGroup(QStringView name);
    void writeScripts(const MathAtom& atom, FontStyle context);

    // One atom of a run of text. Blanks in a row read as one space, so the second of two
    // spaces is a control space; `runEndsInSpace` carries that along the run.
    void writeTextInRun(const MathAtom& atom, bool& runEndsInSpace);
    void writeTextCharacters(QStringView characters);

    static QStringView classCommand(MathAtomType type);
    // Scripts without a nucleus in a class other than ordinary, as \mathbin' reads: the class
    // command must hold the scripts to keep its class.
    static bool isClassedScripts(const MathAtom& atom);
    // The alphabet an atom is written in; only characters can be text.
    static FontStyle styleOf(const MathAtom& atom);

private:
    bool m_afterControlWord = false;

    void writeAtom(const MathAtom& atom, FontStyle context, bool inBracket);
    // "\mathbf{", "\textbf{\textit{" ... and the braces that close them.
    void openAlphabet(FontStyle style);
    void closeAlphabet(FontStyle style);
    static bool allInStyle(const MathAtom& atom, FontStyle style);
};

} // namespace pellwick::latex

// Symbols and characters, \not, and the class commands \mathord ... \mathpunct.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <algorithm>

namespace pellwick::latex {

namespace {

// ---- reading

std::optional<MathAtomType> classForName(QStringView name) {
    static constexpr std::pair<QStringView, MathAtomType> classes[] = {
        {u"mathord", MathAtomType::Ordinary}, {u"mathbin", MathAtomType::BinaryOperator},
        {u"mathrel", MathAtomType::Relation}, {u"mathopen", MathAtomType::Open},
        {u"mathclose", MathAtomType::Close},  {u"mathpunct", MathAtomType::Punctuation},
    };
    for (const auto& [className, type] : classes) {
        if (className == name)
            return type;
    }
    return std::nullopt;
}

bool readClass(Reader& reader, MathList& list, const Command& command) {
    MathList argument = reader.readArgument();
    if (argument.size() == 1 && MathAtom::isPlainType(argument.at(0)->type()))
        argument.at(0)->setType(*classForName(command.name));
    list.append(std::move(argument));
    return false;
}

// \not by itself: TeX's zero-width slash, a relation, which what follows is set over. It comes
// before a space (\not\!\!D) or nothing (\not{}).
constexpr QStringView loneNot = u"\u0338";

bool readNegation(Reader& reader, MathList& list, const Command& command) {
    reader.skipSpaces();
    MathList target = reader.readArgument();
    if (std::all_of(target.begin(), target.end(), [](const auto& atom) {
            return atom->type() == MathAtomType::Space && !atom->hasScripts();
        })) {
        list.append(reader.styled(std::make_unique<MathAtom>(
            MathAtomType::Relation, MathAtomFactory::staticText(loneNot))));
        list.append(std::move(target));
        return false;
    }
    const MathAtom* atom = target.size() == 1 ? target.at(0) : nullptr;
    if (!atom || atom->hasScripts() || !MathAtom::isPlainType(atom->type()) ||
        atom->type() == MathAtomType::Boundary || atom->delimiterSize() != 0 ||
        isTextStyle(atom->fontStyle()) || atom->nucleus().isEmpty() ||
        atom->nucleus().endsWith(QChar(0x0338)))
        reader.fail(QStringLiteral("\\not must precede a symbol"), command.at);
    // A relation's character struck through has its own negated character, whatever class the
    // argument was given (\not\mathbin\approx is still \napprox).
    if (const auto negation = latex::negated(atom->nucleus())) {
        list.append(reader.styled(std::make_unique<MathAtom>(
            MathAtomType::Relation, MathAtomFactory::staticText(*negation))));
        return false;
    }
    // As in TeX, \not is a relation: the symbol struck through by a long solidus.
    list.append(reader.styled(
        std::make_unique<MathAtom>(MathAtomType::Relation, atom->nucleus() + QChar(0x0338))));
    return false;
}

// \N, the natural numbers' double-struck N, as \mathbb{N}.
bool readNaturals(Reader&, MathList& list, const Command&) {
    auto n = MathAtomFactory::atomForCharacter(U'N');
    n->setFontStyle(FontStyle::Blackboard);
    list.append(std::move(n));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"N", readNaturals},      {u"mathord", readClass},  {u"mathbin", readClass},
    {u"mathrel", readClass},   {u"mathopen", readClass}, {u"mathclose", readClass},
    {u"mathpunct", readClass}, {u"not", readNegation},
};

// ---- writing

// Characters that LaTeX reads as something other than themselves.
bool isSpecial(char32_t c) {
    return c < 0x20 || c == 0x7F || QStringView(u"{}\\^_&#$%~' ").contains(QChar(char16_t(c)));
}

// The type of the first symbol, in this order, whose nucleus is `nucleus`.
std::optional<MathAtomType> spelledType(QStringView nucleus) {
    for (MathAtomType type :
         {MathAtomType::Ordinary, MathAtomType::Open, MathAtomType::Close, MathAtomType::Relation,
          MathAtomType::BinaryOperator, MathAtomType::Variable}) {
        if (latex::symbolForAtom(type, nucleus))
            return type;
    }
    return std::nullopt;
}

void writeSymbol(Writer& writer, const latex::Symbol& symbol) {
    if (symbol.literal)
        writer.text(symbol.name);
    else
        writer.command(symbol.name);
}

void writeSymbolOrCharacter(Writer& writer, const MathAtom& natural, QStringView nucleus) {
    if (const auto* symbol = latex::symbolForAtom(natural.type(), natural.nucleus())) {
        writeSymbol(writer, *symbol);
        return;
    }
    writer.text(nucleus);
}

// \not before a symbol other than a relation it has a negation for: the symbol and a combining
// long solidus. Given another class (\mathclose\not\leqq), the class command holds it. False
// when the atom is not such a symbol.
bool writeStruck(Writer& writer, const MathAtom& atom) {
    const QString& nucleus = atom.nucleus();
    const MathAtomType type = atom.type();
    if (nucleus.size() <= 1 || !nucleus.endsWith(QChar(0x0338)) ||
        latex::symbolForAtom(type, nucleus))
        return false;
    const QStringView base = QStringView(nucleus).chopped(1);
    const QStringView classed =
        type == MathAtomType::Relation ? QStringView() : Writer::classCommand(type);
    if (base.endsWith(QChar(0x0338)) || latex::negated(base) ||
        (type != MathAtomType::Relation && classed.isEmpty()))
        return false;
    if (!classed.isEmpty()) {
        writer.command(classed);
        writer.text(u"{");
    }
    writer.command(u"not");
    writeSpelled(writer, base);
    if (!classed.isEmpty())
        writer.text(u"}");
    return true;
}

} // namespace

// The nucleus of an atom as the atom the reader would make of it by itself.
void writeSpelled(Writer& writer, QStringView nucleus) {
    const auto character = singleCharacter(nucleus);
    if (character) {
        if (auto natural = MathAtomFactory::atomForCharacter(*character)) {
            writeSymbolOrCharacter(writer, *natural, nucleus);
            return;
        }
    }
    if (const auto type = spelledType(nucleus)) {
        writeSymbol(writer, *latex::symbolForAtom(*type, nucleus));
        return;
    }
    if (character && isSpecial(*character))
        return; // nothing can spell it; leaving it out keeps the LaTeX readable
    writer.text(nucleus);
}

std::span<const CommandEntry> symbolCommands() {
    return commands;
}

void writePlain(Writer& writer, const MathAtom& atom, FontStyle context, bool inBracket) {
    const QString& nucleus = atom.nucleus();
    const MathAtomType type = atom.type();
    if (atom.delimiterSize() > 0) {
        writeSizedDelimiter(writer, atom);
        return;
    }
    if (Writer::isClassedScripts(atom)) {
        writer.command(Writer::classCommand(type));
        writer.text(u"{{}");
        writer.writeScripts(atom, context);
        writer.text(u"}");
        return;
    }
    if (nucleus.isEmpty()) {
        writer.text(u"{}");
        return;
    }
    if (type == MathAtomType::Relation && nucleus == loneNot) {
        writer.command(u"not");
        writer.text(u"{}");
        return;
    }
    if (writeStruck(writer, atom))
        return;
    if (inBracket && type == MathAtomType::Close && nucleus == u"]") {
        writer.command(u"rbrack");
        return;
    }
    if (const auto* symbol = latex::symbolForAtom(type, nucleus)) {
        writeSymbol(writer, *symbol);
        return;
    }
    const auto character = singleCharacter(nucleus);
    const auto naturalAtom = character ? MathAtomFactory::atomForCharacter(*character) : nullptr;
    // The type the reader gives the nucleus when it stands by itself.
    std::optional<MathAtomType> natural;
    if (naturalAtom)
        natural.emplace(naturalAtom->type());
    else if (!character)
        natural = spelledType(nucleus);
    if (!character && !natural) {
        // Several characters in one atom that no symbol spells: written one by one.
        for (qsizetype i = 0; i < nucleus.size(); ++i) {
            const qsizetype length = nucleus[i].isHighSurrogate() ? 2 : 1;
            writeSpelled(writer, QStringView(nucleus).mid(i, length));
            i += length - 1;
        }
        return;
    }
    if (natural ? *natural == type : type == MathAtomType::Ordinary && !isSpecial(*character)) {
        if (naturalAtom)
            writeSymbolOrCharacter(writer, *naturalAtom, nucleus);
        else if (character)
            writer.text(nucleus);
        else
            writeSpelled(writer, nucleus);
        return;
    }
    if (type == MathAtomType::Relation) {
        if (const auto base = latex::negationBase(nucleus)) {
            writer.command(u"not");
            writeSpelled(writer, *base);
            return;
        }
    }
    if (const QStringView name = Writer::classCommand(type); !name.isEmpty()) {
        // A lone bin, rel, punct, open or close in braces reads as ordinary.
        if (type == MathAtomType::Ordinary && !atom.hasScripts() && natural &&
            (*natural == MathAtomType::BinaryOperator || *natural == MathAtomType::Relation ||
             *natural == MathAtomType::Punctuation || *natural == MathAtomType::Open ||
             *natural == MathAtomType::Close)) {
            writer.text(u"{");
        } else {
            writer.command(name);
            writer.text(u"{");
        }
        writeSpelled(writer, nucleus);
        writer.text(u"}");
        return;
    }
    writeSpelled(writer, nucleus);
}

} // namespace pellwick::latex

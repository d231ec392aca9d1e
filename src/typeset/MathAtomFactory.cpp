/*
 * Turns characters and LaTeX symbol names into typeset atoms, and maps atoms back to names. Digits
 * and Latin or Greek letters are classified here directly. Every other character or name goes
 * through the latex symbol tables, and atomFor turns each entry into a LargeOperatorAtom or a
 * plain MathAtom. Nuclei are QStrings over static storage where possible: characterText points
 * Latin-1 characters into a fixed table, and staticText wraps text that lives as long as the
 * program, so neither allocates. The placeholder builders nest placeholder() lists inside radicals
 * and fractions.
 */
#include "typeset/MathAtomFactory.h"

#include "typeset/LatexSymbols.h"
#include "typeset/MathSymbols.h"

#include <array>

namespace pellwick {

namespace {

// Two ranges, the lower-case and the capital Greek blocks, with 0x03A2 left out of the capital
// one.
bool isGreekLetter(char32_t c) {
    return (c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2);
}

// Every Latin-1 character, so that single-character nuclei can point here instead of allocating.
constexpr auto latin1 = [] {
    // The array is value-initialised, then each slot holds its own index, so &latin1[c] is a
    // one-unit UTF-16 string for c.
    std::array<char16_t, 256> characters{};
    for (char16_t i = 0; i < 256; ++i)
        characters[i] = i;
    return characters;
}();

} // namespace

// fromRawData keeps no copy, which works only because latin1 is static. For example, U+1D465 needs
// surrogates and gets an allocated two-unit string, while U+03B1 gets an allocated one-unit
// string.
QString MathAtomFactory::characterText(char32_t c) {
    if (c < latin1.size())
        return QString::fromRawData(reinterpret_cast<const QChar*>(&latin1[c]), 1);
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(c)));
}

namespace {

std::unique_ptr<MathAtom> atomFor(const latex::Symbol& symbol) {
    if (symbol.type == MathAtomType::LargeOperator)
        return std::make_unique<LargeOperatorAtom>(MathAtomFactory::staticText(symbol.nucleus),
                                                   symbol.limits);
    return std::make_unique<MathAtom>(symbol.type, MathAtomFactory::staticText(symbol.nucleus));
}

MathList placeholderList() {
    MathList list;
    list.append(MathAtomFactory::placeholder());
    return list;
}

} // namespace

// The checks run in order: ASCII digits, ASCII letters and the Greek ranges are decided before the
// symbol table is consulted, so the table cannot reclassify them.
std::unique_ptr<MathAtom> MathAtomFactory::atomForCharacter(char32_t c) {
    if ((c >= U'0' && c <= U'9'))
        return std::make_unique<MathAtom>(MathAtomType::Number, characterText(c));
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || isGreekLetter(c))
        return std::make_unique<MathAtom>(MathAtomType::Variable, characterText(c));
    if (const auto* symbol = latex::symbolForCharacter(c))
        return atomFor(*symbol);
    return nullptr;
}

std::unique_ptr<MathAtom> MathAtomFactory::atomForLatexSymbolName(QStringView name) {
    if (const auto* symbol = latex::symbolForName(name))
        return atomFor(*symbol);
    return nullptr;
}

QStringView MathAtomFactory::latexSymbolName(const MathAtom& atom) {
    const auto* symbol = latex::symbolForAtom(atom.type(), atom.nucleus());
    return symbol ? symbol->name : QStringView();
}

std::unique_ptr<MathAtom> MathAtomFactory::times() {
    return std::make_unique<MathAtom>(MathAtomType::BinaryOperator,
                                      staticText(MathSymbols::multiplication));
}

std::unique_ptr<MathAtom> MathAtomFactory::divide() {
    return std::make_unique<MathAtom>(MathAtomType::BinaryOperator,
                                      staticText(MathSymbols::division));
}

std::unique_ptr<MathAtom> MathAtomFactory::placeholder() {
    return std::make_unique<MathAtom>(MathAtomType::Placeholder,
                                      staticText(MathSymbols::whiteSquare));
}

std::unique_ptr<RadicalAtom> MathAtomFactory::placeholderSquareRoot() {
    auto radical = std::make_unique<RadicalAtom>();
    radical->setRadicand(placeholderList());
    return radical;
}

// Reuses placeholderSquareRoot and then adds a placeholder degree.
std::unique_ptr<RadicalAtom> MathAtomFactory::placeholderRadical() {
    auto radical = placeholderSquareRoot();
    radical->setDegree(placeholderList());
    return radical;
}

std::unique_ptr<FractionAtom> MathAtomFactory::placeholderFraction() {
    return std::make_unique<FractionAtom>(placeholderList(), placeholderList());
}

std::unique_ptr<LargeOperatorAtom> MathAtomFactory::operatorWithName(QString name,
                                                                     OperatorLimits limits) {
    return std::make_unique<LargeOperatorAtom>(std::move(name), limits);
}

} // namespace pellwick

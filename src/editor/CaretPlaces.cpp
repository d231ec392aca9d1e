#include "editor/CaretPlaces.h"

#include "editor/MathListEditing.h"

#include <array>

namespace pellwick {

namespace {

bool isPlaceholder(const MathAtom* atom) {
    return atom && atom->type() == MathAtomType::Placeholder;
}

// Where each part of an atom is read, by sub-index type: inside the atom, after the place
// before it (None).
constexpr std::array<int, 8> readingRank{
    0, // None: the place before the atom
    3, // Nucleus: after the nucleus, before the scripts
    5, // Superscript
    4, // Subscript
    1, // Numerator
    2, // Denominator
    2, // Radicand
    1, // Degree
};

int rankOf(SubIndexType type) {
    return readingRank[static_cast<std::size_t>(type)];
}

// The places of one list: at the top level, or inside part `type` of the atom at `owner`.
struct ListPlaces {
    const MathListIndex* owner = nullptr;
    SubIndexType type = SubIndexType::None;

    MathListIndex at(qsizetype position) const {
        return owner ? owner->levelIn(type, position) : MathListIndex::at(position);
    }
};

bool limitsAboveAndBelow(const MathAtom& atom, bool display) {
    const auto* op = atom.as<LargeOperatorAtom>();
    return op && (op->limits() == OperatorLimits::Always ||
                  (op->limits() == OperatorLimits::DisplayOnly && display));
}

void collect(const MathList& list, bool display, const ListPlaces& places,
             std::vector<MathListIndex>& out) {
    for (qsizetype k = 0; k <= list.size(); ++k) {
        const MathListIndex before = places.at(k);
        out.push_back(before);
        if (k == list.size())
            break;
        const MathAtom& atom = *list.at(k);
        const auto enter = [&](const MathList* part, SubIndexType type, bool partDisplay) {
            if (part)
                collect(*part, partDisplay, ListPlaces{&before, type}, out);
        };
        if (const auto* f = atom.as<FractionAtom>()) {
            enter(&f->numerator(), SubIndexType::Numerator, false);
            enter(&f->denominator(), SubIndexType::Denominator, false);
        }
        if (const auto* r = atom.as<RadicalAtom>()) {
            enter(r->degree(), SubIndexType::Degree, false);
            enter(&r->radicand(), SubIndexType::Radicand, display);
        }
        if (atom.hasScripts() && !limitsAboveAndBelow(atom, display))
            out.push_back(before.levelIn(SubIndexType::Nucleus, 1));
        enter(atom.subscript(), SubIndexType::Subscript, false);
        enter(atom.superscript(), SubIndexType::Superscript, false);
    }
}

} // namespace

MathListIndex restingPlace(const MathList& list, const MathListIndex& index) {
    if (isPlaceholder(atomAtListIndex(list, index)))
        return index.finalSubIndexType() == SubIndexType::Nucleus ? *index.levelOut() : index;
    const auto previous = index.previous();
    const MathAtom* before = atomAtListIndex(list, previous);
    if (isPlaceholder(before) && !before->hasScripts())
        return *previous;
    return index;
}

std::vector<MathListIndex> caretPlaces(const MathList& list, bool display) {
    std::vector<MathListIndex> all;
    collect(list, display, ListPlaces{}, all);
    // A place the caret does not rest at leads to one met before it.
    std::vector<MathListIndex> places;
    places.reserve(all.size());
    for (const MathListIndex& place : all)
        if (restingPlace(list, place) == place)
            places.push_back(place);
    return places;
}

bool readsBefore(const MathListIndex& a, const MathListIndex& b) {
    if (a.atomPosition() != b.atomPosition())
        return a.atomPosition() < b.atomPosition();
    if (rankOf(a.subIndexType()) != rankOf(b.subIndexType()))
        return rankOf(a.subIndexType()) < rankOf(b.subIndexType());
    const auto innerA = a.subIndex();
    const auto innerB = b.subIndex();
    return innerA && innerB && readsBefore(*innerA, *innerB);
}

} // namespace pellwick

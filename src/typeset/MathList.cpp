/*
 * An owning list of atoms on a vector of unique pointers. Copies clone every atom, and moves hand
 * the vector over. Each positional edit checks its bounds first and throws std::out_of_range
 * through outOfRange.
 */
#include "typeset/MathList.h"

#include <stdexcept>
#include <string>

namespace pellwick {

namespace {

[[noreturn]] void outOfRange(qsizetype position, qsizetype size) {
    throw std::out_of_range("Index " + std::to_string(position) +
                            " is out of bounds for list of size " + std::to_string(size));
}

} // namespace

MathList::MathList() = default;
MathList::MathList(MathList&& other) noexcept = default;
MathList& MathList::operator=(MathList&& other) noexcept = default;
MathList::~MathList() = default;

MathList::MathList(const MathList& other) {
    m_atoms.reserve(other.m_atoms.size());
    for (const auto& atom : other.m_atoms)
        m_atoms.push_back(atom->clone());
}

MathList& MathList::operator=(const MathList& other) {
    // The copy is built before it is moved in, so a throw from clone leaves this list as it was.
    if (this != &other)
        *this = MathList(other);
    return *this;
}

bool MathList::operator==(const MathList& other) const {
    // The four-iterator std::equal is false for lists of different lengths.
    return std::equal(m_atoms.begin(), m_atoms.end(), other.m_atoms.begin(), other.m_atoms.end(),
                      [](const auto& a, const auto& b) { return *a == *b; });
}

MathAtom* MathList::append(std::unique_ptr<MathAtom> atom) {
    Q_ASSERT(atom);
    m_atoms.push_back(std::move(atom));
    return m_atoms.back().get();
}

void MathList::append(MathList&& other) {
    if (m_atoms.empty()) {
        // An empty list takes the vector whole; otherwise the pointers are moved across. Either
        // way other is cleared so it keeps no null entries.
        m_atoms = std::move(other.m_atoms);
    } else {
        m_atoms.insert(m_atoms.end(), std::make_move_iterator(other.m_atoms.begin()),
                       std::make_move_iterator(other.m_atoms.end()));
    }
    other.m_atoms.clear();
}

MathAtom* MathList::insert(qsizetype position, std::unique_ptr<MathAtom> atom) {
    Q_ASSERT(atom);
    if (position < 0 || position > size())
        outOfRange(position, size());
    return m_atoms.insert(m_atoms.begin() + position, std::move(atom))->get();
}

void MathList::removeAt(qsizetype position) {
    takeAt(position);
}

std::unique_ptr<MathAtom> MathList::takeAt(qsizetype position) {
    if (position < 0 || position >= size())
        outOfRange(position, size());
    auto atom = std::move(m_atoms[size_t(position)]);
    m_atoms.erase(m_atoms.begin() + position);
    return atom;
}

void MathList::removeRange(qsizetype position, qsizetype count) {
    // The order of the tests keeps size() - position from being used with a start outside the
    // list. The message names the bad start, else the end: size 5, position 3, count 4 reports 7.
    if (position < 0 || count < 0 || position > size() || count > size() - position)
        outOfRange(position < 0 || position > size() ? position : position + count, size());
    m_atoms.erase(m_atoms.begin() + position, m_atoms.begin() + position + count);
}

} // namespace pellwick

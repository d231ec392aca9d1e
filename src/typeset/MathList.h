#pragma once

#include "typeset/MathAtom.h"

#include <memory>
#include <vector>

namespace pellwick {

/// A list of atoms, owned. Copies are deep; == compares atom by atom. The flat operations take
/// atom positions in this list; a position outside it throws std::out_of_range.
class MathList {
public:
    MathList();
    MathList(const MathList& other);
    MathList(MathList&& other) noexcept;
    MathList& operator=(const MathList& other);
    MathList& operator=(MathList&& other) noexcept;
    ~MathList();

    bool operator==(const MathList& other) const;

    qsizetype size() const { return qsizetype(m_atoms.size()); }
    bool isEmpty() const { return m_atoms.empty(); }

    MathAtom* at(qsizetype position) { return m_atoms.at(size_t(position)).get(); }
    const MathAtom* at(qsizetype position) const { return m_atoms.at(size_t(position)).get(); }
    /// The last atom, or null for an empty list.
    MathAtom* last() { return m_atoms.empty() ? nullptr : m_atoms.back().get(); }
    const MathAtom* last() const { return m_atoms.empty() ? nullptr : m_atoms.back().get(); }

    const std::vector<std::unique_ptr<MathAtom>>& atoms() const { return m_atoms; }
    auto begin() const { return m_atoms.begin(); }
    auto end() const { return m_atoms.end(); }

    /// Appends the atom and returns it.
    MathAtom* append(std::unique_ptr<MathAtom> atom);
    /// Moves every atom of `other` to the end of this list.
    void append(MathList&& other);
    /// Inserts before `position`; `size()` appends.
    MathAtom* insert(qsizetype position, std::unique_ptr<MathAtom> atom);
    void removeAt(qsizetype position);
    std::unique_ptr<MathAtom> takeAt(qsizetype position);
    /// Removes the `count` atoms from `position` on.
    void removeRange(qsizetype position, qsizetype count);
    void clear() { m_atoms.clear(); }
    void reserve(qsizetype count) { m_atoms.reserve(size_t(count)); }

private:
    std::vector<std::unique_ptr<MathAtom>> m_atoms;
};

} // namespace pellwick

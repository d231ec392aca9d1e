#pragma once

#include <QtGlobal>

namespace pellwick {

/// A run of atom positions in one math list: `location` up to, not including, `end()`.
struct IndexRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype position) const { return position >= location && position < end(); }
    bool operator==(const IndexRange&) const = default;
};

} // namespace pellwick

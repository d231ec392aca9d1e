#pragma once

#include "platform/ui/TableViewCell.h"
#include "typeset/MathLabel.h"

namespace pellwick {

/// A row of the history: the problem, typeset.
class HistoryTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::MathLabel* latexMTL MEMBER latexMTL)

public:
    explicit HistoryTVC(const QRectF& frame = {})
        : TableViewCell(frame) {}
    MathLabel* latexMTL = nullptr;
};

/// A row of the bookmarks: the problem, typeset.
class BookmarkTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::MathLabel* latexMTL MEMBER latexMTL)

public:
    explicit BookmarkTVC(const QRectF& frame = {})
        : TableViewCell(frame) {}
    MathLabel* latexMTL = nullptr;
};

} // namespace pellwick

#pragma once

#include "platform/ui/TableViewCell.h"
#include "typeset/MathLabel.h"

namespace pellwick {

/// A row of a list of saved problems: the problem, typeset.
class SavedProblemTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::MathLabel* latexMTL MEMBER latexMTL)

public:
    explicit SavedProblemTVC(const QRectF& frame = {})
        : TableViewCell(frame) {}
    MathLabel* latexMTL = nullptr;
};

/// A row of the history.
class HistoryTVC : public SavedProblemTVC {
    Q_OBJECT

public:
    using SavedProblemTVC::SavedProblemTVC;
};

/// A row of the bookmarks.
class BookmarkTVC : public SavedProblemTVC {
    Q_OBJECT

public:
    using SavedProblemTVC::SavedProblemTVC;
};

} // namespace pellwick

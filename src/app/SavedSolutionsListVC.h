#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "solver/SolutionModel.h"

#include <QList>

namespace pellwick {

/// What the history and the bookmark screens share: a list of stored solutions, newest first,
/// read once when the screen loads; a row opens its solution, and a swipe-delete removes the
/// entry and rewrites the whole stored list.
class SavedSolutionsListVC : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT

public:
    ~SavedSolutionsListVC() override;

    /// The entries shown.
    virtual QList<SolutionModel>& entries() = 0;

    Q_INVOKABLE void onBtnBack(QObject* sender);

    int numberOfRows(TableView&, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    bool canEditRow(TableView&, const IndexPath&) override { return true; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                            const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    SavedSolutionsListVC(QString preferenceKey, QString cellIdentifier);
    void viewDidLoad() override;
    virtual TableView* table() const = 0;
    virtual View* emptyNotice() const = 0;

private:
    QString preferenceKey_;
    QString cellIdentifier_;
};

/// The history of solved problems.
class MathHistoryVC : public SavedSolutionsListVC {
    Q_OBJECT
    Q_PROPERTY(pellwick::TableView* latexTbl MEMBER latexTbl)
    Q_PROPERTY(pellwick::View* emptyV MEMBER emptyV)

public:
    MathHistoryVC();
    TableView* latexTbl = nullptr;
    View* emptyV = nullptr;
    QList<SolutionModel> histories;
    QList<SolutionModel>& entries() override { return histories; }

protected:
    void viewDidLoad() override;
    TableView* table() const override { return latexTbl; }
    View* emptyNotice() const override { return emptyV; }
};

/// The bookmarked problems.
class MathBookmarkVC : public SavedSolutionsListVC {
    Q_OBJECT
    Q_PROPERTY(pellwick::TableView* bookmarkTbl MEMBER bookmarkTbl)
    Q_PROPERTY(pellwick::View* emptyView MEMBER emptyView)

public:
    MathBookmarkVC();
    TableView* bookmarkTbl = nullptr;
    View* emptyView = nullptr;
    QList<SolutionModel> savedLatexes;
    QList<SolutionModel>& entries() override { return savedLatexes; }

protected:
    void viewDidLoad() override;
    TableView* table() const override { return bookmarkTbl; }
    View* emptyNotice() const override { return emptyView; }
};

} // namespace pellwick

/*
 * A shared list screen for saved solutions. Each subclass provides its preference key and cell
 * identifier and loads its list before the base viewDidLoad sets itself as the table's data source
 * and delegate. Rows show each entry's input; choosing one pushes its solution screen. Deleting a
 * row removes the entry, removes the row, then writes the remaining list back under the preference
 * key.
 */
#include "app/SavedSolutionsListVC.h"

#include "app/MathSolutionVC.h"
#include "app/SavedListCells.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "solver/SavedSolutions.h"

namespace pellwick {

// Registers the classes so the storyboard can create them by name.
PELLWICK_INTERFACE_CLASS(MathHistoryVC);
PELLWICK_INTERFACE_CLASS(MathBookmarkVC);
PELLWICK_INTERFACE_CLASS(HistoryTVC);
PELLWICK_INTERFACE_CLASS(BookmarkTVC);

SavedSolutionsListVC::SavedSolutionsListVC(QString preferenceKey, QString cellIdentifier)
    : preferenceKey_(std::move(preferenceKey))
    , cellIdentifier_(std::move(cellIdentifier)) {}

SavedSolutionsListVC::~SavedSolutionsListVC() = default;

void SavedSolutionsListVC::viewDidLoad() {
    ViewController::viewDidLoad();
    if (TableView* t = table()) {
        t->setTableDelegate(this);
        t->setDataSource(this);
    }
}

void SavedSolutionsListVC::onBtnBack(QObject*) {
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

int SavedSolutionsListVC::numberOfRows(TableView&, int) {
    const int count = int(entries().size());
    // The empty notice is updated as a side effect of the count, so it follows every reload and
    // deletion.
    if (View* notice = emptyNotice())
        notice->setHidden(count > 0);
    return count;
}

TableViewCell* SavedSolutionsListVC::cellForRow(TableView& t, const IndexPath& indexPath) {
    TableViewCell* cell = t.dequeueReusableCell(cellIdentifier_, indexPath);
    // A cell that is not a SavedProblemTVC comes back unfilled.
    auto* row = qobject_cast<SavedProblemTVC*>(cell);
    MathLabel* label = row ? row->latexMTL : nullptr;
    if (label && indexPath.row < entries().size()) {
        label->setLatex(entries()[indexPath.row].input.value_or(QString()));
        label->setTextAlignment(MathTextAlignment::Left);
        label->setTextColor(Qt::white);
    }
    return cell;
}

void SavedSolutionsListVC::didSelectRow(TableView&, const IndexPath& indexPath) {
    if (indexPath.row >= entries().size())
        return;
    MathSolutionVC::push(*this, entries()[indexPath.row]);
}

void SavedSolutionsListVC::commitEditingStyle(TableView& t, TableViewCellEditingStyle style,
                                              const IndexPath& indexPath) {
    if (style != TableViewCellEditingStyle::Delete || indexPath.row >= entries().size())
        return;
    // The entry goes before the row, because the table asks for the count again while deleting and
    // expects one fewer.
    entries().removeAt(indexPath.row);
    t.deleteRows({indexPath}, TableViewRowAnimation::Fade);
    // The whole remaining list is written back, replacing what was stored under the key.
    Preferences::standard().setDataArray(preferenceKey_, archiveSolutions(entries()));
}

MathHistoryVC::MathHistoryVC()
    : SavedSolutionsListVC(historyKey, QStringLiteral("HistoryTVC")) {}

void MathHistoryVC::viewDidLoad() {
    // Loaded before the base call, so the table's first query already sees the list.
    histories = loadHistories();
    SavedSolutionsListVC::viewDidLoad();
}

MathBookmarkVC::MathBookmarkVC()
    : SavedSolutionsListVC(bookmarksKey, QStringLiteral("BookmarkTVC")) {}

void MathBookmarkVC::viewDidLoad() {
    savedLatexes = loadSavedLatexes();
    SavedSolutionsListVC::viewDidLoad();
}

} // namespace pellwick

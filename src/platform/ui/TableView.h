#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <QString>

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace pellwick {

class Button;
class PanGestureRecognizer;
class TableView;
class TableViewCell;
class TapGestureRecognizer;

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class TableViewRowAnimation { None = 0, Fade = 1, Automatic = 100 };

/// Where a table's rows come from. An expandable section shows its header (row 0, from
/// `expandableCell`) and, while expanded, its other rows (from `cellForRow`).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual TableViewCell* cellForRow(TableView&, const IndexPath&) = 0;
    virtual bool canExpandSection(TableView&, int /*section*/) { return false; }
    virtual TableViewCell* expandableCell(TableView&, int /*section*/) { return nullptr; }
    /// Rows that may be swiped to show their delete button.
    virtual bool canEditRow(TableView&, const IndexPath&) { return false; }
    /// The delete button of a swiped row was tapped; the source removes the entry and then
    /// calls `deleteRows`.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

/// What a table tells its owner, and the row heights it may ask for.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A row's height; 0 or less takes the table's row height, or the cell's own measure when
    /// that is automatic.
    virtual double heightForRow(TableView&, const IndexPath&) { return 0; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
};

/// A scrolling list of rows in sections. Only the rows in sight have cells; cells are taken from
/// the pool of reusable cells. Rows can be swiped left to show a delete button, and sections can
/// expand and collapse, animated.
class TableView : public ScrollView, private ScrollViewDelegate, private GestureRecognizerDelegate {
    Q_OBJECT
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(QString cellInterfaceFile READ cellInterfaceFile WRITE setCellInterfaceFile)

public:
    explicit TableView(const QRectF& frame = {});
    ~TableView() override;

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* source);
    TableViewDelegate* tableDelegate() const { return delegate_; }
    void setTableDelegate(TableViewDelegate* delegate);

    /// Height of every row; 0 or less (the default) measures each cell at the table's width.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);

    // Reusable cells
    using CellFactory = std::function<TableViewCell*()>;
    void registerCell(const QString& identifier, CellFactory make);
    /// The interface file whose top-level cells, by identifier, are the reusable cells of the
    /// identifiers not registered in code.
    const QString& cellInterfaceFile() const { return cellFile_; }
    void setCellInterfaceFile(const QString& name);
    /// A pooled or new cell for `identifier`. An identifier with no registered cell stops the
    /// program, as it is an error in the program.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath&) {
        return dequeueReusableCell(identifier);
    }

    /// Asks the data source for everything again.
    void reloadData();
    int numberOfSections() const { return int(sections_.size()); }
    /// Rows of the section as the data source gave them (the header of an expandable section
    /// included, whether or not it is expanded).
    int numberOfRows(int section) const;
    /// The cell of a row in sight, or nullptr.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    /// Where a shown row sits in the table's content; empty for rows not shown.
    QRectF rectForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRow(const QPointF& contentPoint) const;
    void scrollToRow(const IndexPath& indexPath, bool animated);

    // Expandable sections
    bool isSectionExpanded(int section) const;
    void expandSection(int section, bool animated);
    void collapseSection(int section, bool animated);

    // Editing
    /// The data source has removed these rows: they go, and the rows below move up.
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    std::optional<IndexPath> swipedRow() const { return swiped_; }
    /// Opens a row's delete button as a swipe does.
    void showDeleteButton(const IndexPath& indexPath, bool animated);
    void hideDeleteButton(bool animated);
    Button* deleteButton() const { return deleteButton_; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(const IndexPath& indexPath);
    void deselectRow(const IndexPath& indexPath, bool animated);

    static constexpr double deleteButtonWidth = 80;
    static constexpr double animationDuration = 0.3;

    void layoutSubviews() override;

private:
    struct Section {
        int rows = 0;
        bool expandable = false;
        bool expanded = false;
        std::vector<double> heights; // negative: not measured yet
        double top = 0;
    };

    bool isShown(const IndexPath& ip) const;
    int shownRows(const Section& s) const;
    double heightOf(const IndexPath& ip);
    void computeOffsets();
    TableViewCell* makeCell(const IndexPath& ip);
    void recycle(TableViewCell* cell);
    void tile(bool animated);
    void fadeOut(TableViewCell* cell, bool animated);
    void scrollViewDidScroll(ScrollView&) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void swiped();
    void tapped(const QPointF& point);
    bool isHorizontalSwipe() const;
    bool rowCanBeSwiped(const QPointF& point);
    void placeDeleteButton(double reveal);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = 0;
    QString cellFile_;
    std::map<QString, CellFactory> factories_;
    std::map<QString, std::vector<TableViewCell*>> pool_;
    std::vector<Section> sections_;
    std::map<IndexPath, TableViewCell*> visible_;
    double measuredWidth_ = -1;
    bool loaded_ = false;
    // Rows were measured, shown or hidden since the sections' offsets were added up.
    bool offsetsStale_ = true;
    bool tiling_ = false;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> swiped_;
    PanGestureRecognizer* swipePan_ = nullptr;
    TapGestureRecognizer* tap_ = nullptr;
    Button* deleteButton_ = nullptr;
};

} // namespace pellwick

/*
 * Keeps a per-section model of row counts, cached row heights and section top offsets, built from
 * the data source, and gives cells only to rows that intersect the bounds. reloadData rebuilds the
 * model. tile adds the offsets up again when they are stale, recycles cells that left sight into a
 * pool keyed by reuse identifier, and asks the data source for cells of rows newly in sight. A
 * second pan recognizer drives swipe-to-delete and is made exclusive with the scroll pan in
 * gestureRecognizerShouldBegin. A tap recognizer selects rows or toggles expandable headers.
 */
#include "platform/ui/TableView.h"

#include "platform/FatalError.h"
#include "platform/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(TableView);

TableView::TableView(const QRectF& frame)
    : ScrollView(frame) {
    // The table is its own scroll delegate, so every scroll reaches scrollViewDidScroll and
    // retiles.
    ScrollView::setDelegate(this);
    // The scroll pan asks this table whether to begin, so it can refuse horizontal drags over
    // editable rows.
    panGestureRecognizer()->setDelegate(this);
    swipePan_ = new PanGestureRecognizer;
    swipePan_->setDelegate(this);
    swipePan_->addAction([this](GestureRecognizer&) { swiped(); });
    addGestureRecognizer(this, swipePan_);
    tap_ = new TapGestureRecognizer;
    // The tap does not cancel the touches it sees, so controls inside the rows, such as the delete
    // button, still receive them.
    tap_->setCancelsTouchesInView(false);
    tap_->setDelegate(this);
    tap_->addAction([this](GestureRecognizer& g) { tapped(g.locationIn(this)); });
    addGestureRecognizer(this, tap_);
    deleteButton_ = new Button(QRectF(), Button::Type::Custom);
    deleteButton_->setBackgroundColor(QColor(255, 59, 48));
    deleteButton_->setTitleColor(Qt::white);
    deleteButton_->setFont(Fonts::system(16, QFont::DemiBold));
    deleteButton_->setHidden(true);
    deleteButton_->addAction(
        [this](Control&, const TouchEvent*) {
            if (!swiped_ || !dataSource_)
                return;
            // Copied first because hideDeleteButton clears swiped_. The data source then removes
            // the entry and calls deleteRows.
            const IndexPath ip = *swiped_;
            hideDeleteButton(false);
            dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
        },
        ControlEvent::TouchUpInside);
    addSubview(deleteButton_);
}

TableView::~TableView() {
    // Cleared so the scroll pan keeps no delegate pointer to the table being destroyed.
    panGestureRecognizer()->setDelegate(nullptr);
    // Pooled cells were taken out of the view tree by recycle, so the table deletes them itself.
    for (auto& [id, cells] : pool_)
        for (TableViewCell* cell : cells)
            delete cell;
}

void TableView::setDataSource(TableViewDataSource* source) {
    dataSource_ = source;
    // Each configuration setter clears loaded_, so the next layout asks the data source for
    // everything again.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::registerCell(const QString& identifier, CellFactory make) {
    factories_[identifier] = std::move(make);
}

void TableView::setCellInterfaceFile(const QString& name) {
    cellFile_ = name;
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier) {
    // operator[] creates an empty pool for an identifier seen for the first time.
    auto& pooled = pool_[identifier];
    if (!pooled.empty()) {
        TableViewCell* cell = pooled.back();
        pooled.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    TableViewCell* cell = nullptr;
    // A factory registered in code takes precedence over the cell interface file.
    if (auto it = factories_.find(identifier); it != factories_.end()) {
        cell = it->second();
    } else if (!cellFile_.isEmpty()) {
        // The cache is static and shared by every table, so each cell file is loaded at most once
        // per process. A file that fails to load, or an identifier it lacks, stops the program.
        static std::map<QString, std::optional<InterfaceFile>> files;
        auto& file = files[cellFile_];
        if (!file) {
            auto loaded = InterfaceFile::load(cellFile_);
            if (!loaded)
                fatalError(loaded.error());
            file = std::move(*loaded);
        }
        auto made = file->instantiate(identifier);
        if (!made)
            fatalError(made.error());
        cell = qobject_cast<TableViewCell*>(*made);
        if (!cell)
            fatalError(QStringLiteral("%1 in %2 is not a table cell").arg(identifier, cellFile_));
    }
    if (!cell)
        fatalError(QStringLiteral("unable to dequeue a cell with identifier %1").arg(identifier));
    // The identifier is stamped on the cell so recycle returns it to the right pool.
    cell->setReuseIdentifier(identifier);
    return cell;
}

int TableView::numberOfRows(int section) const {
    return section >= 0 && section < int(sections_.size()) ? sections_[section].rows : 0;
}

int TableView::shownRows(const Section& s) const {
    if (!s.expandable)
        return s.rows;
    // Example: a collapsed expandable section with 5 rows shows 1 (its header), one with 0 rows
    // shows 0, and an expanded one shows all 5.
    return s.expanded ? s.rows : std::min(s.rows, 1);
}

bool TableView::isShown(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < int(sections_.size()) && ip.row >= 0 &&
           ip.row < shownRows(sections_[ip.section]);
}

void TableView::reloadData() {
    // Any open delete button is closed and every cell goes back to the pool before the model is
    // rebuilt.
    hideDeleteButton(false);
    for (auto& [ip, cell] : visible_)
        recycle(cell);
    visible_.clear();
    selected_.reset();
    sections_.clear();
    if (dataSource_) {
        const int count = std::max(0, dataSource_->numberOfSections(*this));
        sections_.resize(count);
        for (int s = 0; s < count; ++s) {
            Section& section = sections_[s];
            // Negative counts from the data source read as 0. Every height starts at -1, meaning
            // not measured yet.
            section.rows = std::max(0, dataSource_->numberOfRows(*this, s));
            section.expandable = dataSource_->canExpandSection(*this, s);
            section.heights.assign(section.rows, -1);
        }
    }
    loaded_ = true;
    offsetsStale_ = true;
    // The current width is recorded so the next layoutSubviews does not clear the heights measured
    // just now.
    measuredWidth_ = bounds().width();
    tile(false);
}

TableViewCell* TableView::makeCell(const IndexPath& ip) {
    const Section& s = sections_[ip.section];
    // Row 0 of an expandable section is its header and comes from expandableCell. Other rows come
    // from cellForRow.
    TableViewCell* cell = s.expandable && ip.row == 0
                              ? dataSource_->expandableCell(*this, ip.section)
                              : dataSource_->cellForRow(*this, ip);
    if (!cell)
        fatalError(QStringLiteral("the table's data source gave no cell for row %1 of section %2")
                       .arg(ip.row)
                       .arg(ip.section));
    return cell;
}

void TableView::recycle(TableViewCell* cell) {
    cell->removeFromSuperview();
    pool_[cell->reuseIdentifier()].push_back(cell);
}

double TableView::heightOf(const IndexPath& ip) {
    // A reference into the cache, so the value found below is stored for the next call.
    double& h = sections_[ip.section].heights[ip.row];
    // A measured height of 0 counts as known and is not measured again.
    if (h >= 0)
        return h;
    if (delegate_)
        h = delegate_->heightForRow(*this, ip);
    // Order of precedence: delegate, then rowHeight_, then the cell's own measure. Example: the
    // delegate answers 0 and rowHeight_ is 44, so the height is 44.
    if (h <= 0 && rowHeight_ > 0)
        h = rowHeight_;
    if (h <= 0) {
        // Measured on a cell configured for the row, which then goes back to the pool.
        TableViewCell* cell = makeCell(ip);
        h = std::max(0.0, cell->heightForWidth(bounds().width()));
        recycle(cell);
    }
    return h;
}

// Calls heightOf for every shown row, so the first layout measures all of them, not only those in
// sight.
void TableView::computeOffsets() {
    double y = 0;
    for (int s = 0; s < int(sections_.size()); ++s) {
        // Example: section 0 has three rows of 44, so section 1 starts at 132 and the content ends
        // after its shown rows.
        sections_[s].top = y;
        for (int r = 0; r < shownRows(sections_[s]); ++r)
            y += heightOf({s, r});
    }
    offsetsStale_ = false;
    setContentSize(QSizeF(bounds().width(), y));
}

QRectF TableView::rectForRow(const IndexPath& ip) const {
    if (!isShown(ip))
        return {};
    const Section& s = sections_[ip.section];
    double y = s.top;
    for (int r = 0; r < ip.row; ++r)
        y += std::max(0.0, s.heights[r]);
    return QRectF(0, y, bounds().width(), std::max(0.0, s.heights[ip.row]));
}

std::optional<IndexPath> TableView::indexPathForRow(const QPointF& p) const {
    if (p.y() < 0)
        return std::nullopt;
    // Scans from the last section back to the first whose top is at or above the point. A point
    // past that section's shown rows lies below the content and gives no row. Example: with tops 0
    // and 132, y = 150 falls in section 1, row 0 when that row is 44 tall.
    for (int s = int(sections_.size()) - 1; s >= 0; --s) {
        if (sections_[s].top > p.y())
            continue;
        double y = sections_[s].top;
        for (int r = 0; r < shownRows(sections_[s]); ++r) {
            y += sections_[s].heights[r];
            if (p.y() < y)
                return IndexPath{s, r};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& [ip, cell] : visible_)
        out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (const auto& [ip, cell] : visible_)
        out.push_back(ip);
    return out;
}

void TableView::tile(bool animated) {
    // tiling_ stops a nested call from tiling while this one is under way.
    if (!loaded_ || !dataSource_ || tiling_)
        return;
    tiling_ = true;
    // A scroll moves no row: the offsets are added up again only when rows change.
    if (offsetsStale_)
        computeOffsets();
    const QRectF seen = bounds();
    // Cells of rows gone from sight go back to the pool.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!isShown(it->first) || !rectForRow(it->first).intersects(seen)) {
            // Rows hidden by a collapse fade out when animated; rows merely scrolled out of sight
            // are recycled at once.
            fadeOut(it->second, animated && !isShown(it->first));
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::pair<TableViewCell*, QRectF>> moves;
    std::vector<TableViewCell*> appearing;
    // From the last section that starts above the visible area: those before it end above it.
    const auto firstSeen =
        std::lower_bound(sections_.begin(), sections_.end(), seen.top(),
                         [](const Section& section, double y) { return section.top < y; });
    // lower_bound finds the first section whose top is at or below the visible top. Starting one
    // before it includes the section that straddles the top edge. Example: with tops 0, 500 and
    // 900 and a visible top of 600, the loop starts at section 1.
    for (int s = std::max(0, int(firstSeen - sections_.begin()) - 1); s < int(sections_.size());
         ++s) {
        const Section& section = sections_[s];
        double y = section.top;
        if (y > seen.bottom())
            break;
        for (int r = 0; r < shownRows(section); ++r) {
            const double h = section.heights[r];
            const QRectF rect(0, y, seen.width(), h);
            y += h;
            // A zero-height row never intersects, so it is kept when it lies within the visible
            // span instead of being skipped.
            if (rect.bottom() < seen.top() || (h > 0 && !rect.intersects(seen)))
                continue;
            if (rect.top() > seen.bottom())
                break;
            const IndexPath ip{s, r};
            auto it = visible_.find(ip);
            if (it == visible_.end()) {
                TableViewCell* cell = makeCell(ip);
                cell->setFrame(rect);
                cell->setSelected(selected_ == ip, false);
                // New cells go below the delete button so the button stays above them.
                insertSubviewBelow(cell, deleteButton_);
                visible_[ip] = cell;
                if (animated) {
                    cell->setAlpha(0);
                    appearing.push_back(cell);
                }
            } else if (swiped_ != ip) {
                moves.emplace_back(it->second, rect);
            }
        }
    }
    // tiling_ is cleared before the frames are applied.
    tiling_ = false;
    if (!animated) {
        for (auto& [cell, rect] : moves)
            cell->setFrame(rect);
        return;
    }
    // Moved frames and new cells' alpha animate together. The lists are captured by value because
    // the block runs later.
    View::animate(animationDuration, [moves, appearing] {
        for (auto& [cell, rect] : moves)
            cell->setFrame(rect);
        for (TableViewCell* cell : appearing)
            cell->setAlpha(1);
    });
}

void TableView::fadeOut(TableViewCell* cell, bool animated) {
    if (!animated) {
        recycle(cell);
        return;
    }
    // The cell or the table may be destroyed before the fade ends, so the completion recycles only
    // when both are still alive. The caller has already removed the cell from visible_.
    QPointer<TableViewCell> guard(cell);
    QPointer<TableView> self(this);
    View::animate(
        animationDuration, [cell] { cell->setAlpha(0); },
        [guard, self](bool) {
            if (guard && self)
                self->recycle(guard);
        });
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!loaded_) {
        reloadData();
        return;
    }
    // A new width invalidates every cached height, since cells may measure differently. The
    // offsets are summed again in tile.
    if (bounds().width() != measuredWidth_) {
        measuredWidth_ = bounds().width();
        for (Section& s : sections_)
            std::fill(s.heights.begin(), s.heights.end(), -1.0);
        offsetsStale_ = true;
    }
    tile(false);
}

void TableView::scrollViewDidScroll(ScrollView&) {
    tile(false);
}

void TableView::scrollToRow(const IndexPath& ip, bool animated) {
    const QRectF rect = rectForRow(ip);
    // Rows that are not shown give an empty rect and do not scroll.
    if (rect.isNull())
        return;
    // Keeps the row's top within the scrollable range. Example: content 1000 tall and bounds 400
    // give maxY 600, so a row at 800 scrolls to 600.
    const double maxY = std::max(0.0, contentSize().height() - bounds().height());
    setContentOffset(QPointF(contentOffset().x(), std::clamp(rect.top(), 0.0, maxY)), animated);
    tile(false);
}

bool TableView::isSectionExpanded(int section) const {
    return section >= 0 && section < int(sections_.size()) && sections_[section].expanded;
}

void TableView::expandSection(int section, bool animated) {
    // Reloads first, so a section can be expanded before the first layout. collapseSection has no
    // such step because nothing is expanded before loading.
    if (!loaded_)
        reloadData();
    if (section < 0 || section >= int(sections_.size()) || !sections_[section].expandable ||
        sections_[section].expanded)
        return;
    sections_[section].expanded = true;
    offsetsStale_ = true;
    tile(animated);
}

void TableView::collapseSection(int section, bool animated) {
    if (section < 0 || section >= int(sections_.size()) || !sections_[section].expanded)
        return;
    // An open delete button in the collapsing section is closed so it does not stay over a row
    // that disappears.
    if (swiped_ && swiped_->section == section)
        hideDeleteButton(false);
    sections_[section].expanded = false;
    offsetsStale_ = true;
    tile(animated);
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths,
                           TableViewRowAnimation animation) {
    if (!loaded_)
        return;
    hideDeleteButton(false);
    std::vector<IndexPath> sorted = indexPaths;
    // Processing in descending order keeps the rows still to be handled at their indices. Example:
    // deleting (0,2) and (0,5) handles 5 first, then 2.
    std::sort(sorted.begin(), sorted.end());
    const bool animated = animation != TableViewRowAnimation::None;
    // From the last row up, so that earlier index paths stay valid.
    for (auto ip = sorted.rbegin(); ip != sorted.rend(); ++ip) {
        if (ip->section < 0 || ip->section >= int(sections_.size()))
            continue;
        Section& s = sections_[ip->section];
        if (ip->row < 0 || ip->row >= s.rows)
            continue;
        if (auto it = visible_.find(*ip); it != visible_.end()) {
            fadeOut(it->second, animated);
            visible_.erase(it);
        }
        // Rekeys the visible cells: those below the removed row move up one, e.g. (0,6) becomes
        // (0,5).
        std::map<IndexPath, TableViewCell*> shifted;
        for (auto& [path, cell] : visible_)
            shifted[path.section == ip->section && path.row > ip->row
                        ? IndexPath{path.section, path.row - 1}
                        : path] = cell;
        visible_ = std::move(shifted);
        s.heights.erase(s.heights.begin() + ip->row);
        --s.rows;
        if (selected_ == *ip)
            selected_.reset();
    }
    // The data source has the last word on the counts.
    if (dataSource_)
        for (int i = 0; i < int(sections_.size()); ++i) {
            const int rows = std::max(0, dataSource_->numberOfRows(*this, i));
            // A section whose count still disagrees with the data source loses all its cached
            // heights.
            if (rows != sections_[i].rows) {
                sections_[i].rows = rows;
                sections_[i].heights.assign(rows, -1);
            }
        }
    offsetsStale_ = true;
    // An animated tile slides the remaining cells into their new places while the removed ones
    // fade.
    tile(animated);
}

void TableView::selectRow(const IndexPath& ip) {
    // Only one row is selected at a time: the previous one is deselected first.
    if (selected_)
        deselectRow(*selected_, false);
    selected_ = ip;
    if (TableViewCell* cell = cellForRow(ip))
        cell->setSelected(true, false);
}

void TableView::deselectRow(const IndexPath& ip, bool animated) {
    if (TableViewCell* cell = cellForRow(ip))
        cell->setSelected(false, animated);
    if (selected_ == ip)
        selected_.reset();
}

// Swipe to delete

bool TableView::isHorizontalSwipe() const {
    const QPointF t = swipePan_->translationIn(this);
    // The drag counts as horizontal when |dx| > |dy|, e.g. (−30, 10) is horizontal.
    return std::abs(t.x()) > std::abs(t.y());
}

bool TableView::rowCanBeSwiped(const QPointF& point) {
    if (!dataSource_)
        return false;
    auto ip = indexPathForRow(point);
    if (!ip)
        return false;
    // Headers of expandable sections are never swiped.
    if (sections_[ip->section].expandable && ip->row == 0)
        return false;
    return dataSource_->canEditRow(*this, *ip);
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // The two pans are exclusive: the swipe begins exactly when the scroll pan refuses.
    if (&recognizer == swipePan_)
        return isHorizontalSwipe() && rowCanBeSwiped(recognizer.locationIn(this));
    if (&recognizer == panGestureRecognizer())
        return !(isHorizontalSwipe() && rowCanBeSwiped(recognizer.locationIn(this)));
    return true;
}

void TableView::placeDeleteButton(double reveal) {
    if (!swiped_)
        return;
    const QRectF row = rectForRow(*swiped_);
    // The button is `reveal` wide, anchored at the row's right edge, and the cell slides left by
    // the same amount. Example: reveal 30 on a 320-wide row gives the button x 290, width 30, and
    // the cell x −30.
    deleteButton_->setFrame(QRectF(row.right() - std::max(reveal, 0.0), row.top(),
                                   std::max(reveal, 0.0), row.height()));
    if (TableViewCell* cell = cellForRow(*swiped_))
        cell->setFrame(row.translated(-reveal, 0));
}

void TableView::swiped() {
    using State = GestureRecognizer::State;
    const State state = swipePan_->state();
    if (state == State::Began) {
        auto ip = indexPathForRow(swipePan_->locationIn(this));
        // Starting a swipe on a different row first closes the open one, animated.
        if (swiped_ && swiped_ != ip)
            hideDeleteButton(true);
        swiped_ = ip;
        deleteButton_->setTitle(localized(QStringLiteral("Delete")));
        deleteButton_->setHidden(false);
        bringSubviewToFront(deleteButton_);
        // The cell is raised above the button, so it slides off the button to uncover it. When the
        // touch is on no row, swiped_ is empty and the method returns below.
        if (TableViewCell* cell = swiped_ ? cellForRow(*swiped_) : nullptr)
            bringSubviewToFront(cell);
    }
    if (!swiped_)
        return;
    const double dx = swipePan_->translationIn(this).x();
    // Reveal is the leftward drag, kept between 0 and the table's width; a rightward drag gives 0.
    const double reveal = std::clamp(-dx + (state == State::Began ? 0 : 0), 0.0, bounds().width());
    if (state == State::Began || state == State::Changed) {
        placeDeleteButton(reveal);
        return;
    }
    // Released past half the button width (40) it snaps open to 80; otherwise it closes. Example:
    // a 50-point drag opens it.
    if (state == State::Ended && reveal > deleteButtonWidth / 2)
        showDeleteButton(*swiped_, true);
    else
        hideDeleteButton(true);
}

void TableView::showDeleteButton(const IndexPath& ip, bool animated) {
    if (!isShown(ip))
        return;
    swiped_ = ip;
    deleteButton_->setTitle(localized(QStringLiteral("Delete")));
    deleteButton_->setHidden(false);
    bringSubviewToFront(deleteButton_);
    if (TableViewCell* cell = cellForRow(ip))
        bringSubviewToFront(cell);
    if (animated)
        View::animate(animationDuration, [this] { placeDeleteButton(deleteButtonWidth); });
    else
        placeDeleteButton(deleteButtonWidth);
}

void TableView::hideDeleteButton(bool animated) {
    if (!swiped_)
        return;
    const IndexPath ip = *swiped_;
    TableViewCell* cell = cellForRow(ip);
    const QRectF row = rectForRow(ip);
    // swiped_ is cleared at once. The completion hides the button only if no new swipe has opened
    // one meanwhile.
    swiped_.reset();
    QPointer<Button> button(deleteButton_);
    auto close = [cell, row, button] {
        if (cell)
            cell->setFrame(row);
        if (button)
            button->setFrame(QRectF(row.right(), row.top(), 0, row.height()));
    };
    if (!animated) {
        close();
        deleteButton_->setHidden(true);
        return;
    }
    QPointer<TableView> self(this);
    View::animate(animationDuration, close, [self](bool) {
        if (self && !self->swiped_)
            self->deleteButton_->setHidden(true);
    });
}

void TableView::tapped(const QPointF& point) {
    if (swiped_) {
        // While a row is swiped, a tap only closes it; a tap on the button is left to the button's
        // own action.
        if (!deleteButton_->frame().contains(point))
            hideDeleteButton(true);
        return;
    }
    auto ip = indexPathForRow(point);
    if (!ip)
        return;
    const Section& s = sections_[ip->section];
    // A tap on an expandable header toggles its section instead of selecting the row.
    if (s.expandable && ip->row == 0) {
        if (s.expanded)
            collapseSection(ip->section, true);
        else
            expandSection(ip->section, true);
        return;
    }
    selectRow(*ip);
    if (delegate_)
        delegate_->didSelectRow(*this, *ip);
}

} // namespace pellwick

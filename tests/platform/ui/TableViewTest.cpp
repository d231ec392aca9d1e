/*
 * Tests a table view fed by a data source that serves sections of strings through one reusable
 * text cell kind, counting the cells it makes. Reloading and laying out must create cells only for
 * rows that meet the 320 x 200 table, and must reuse cells scrolled out of it. Expandable sections
 * show their first string as a header and open and close with animations that the manual clock
 * steps through. A swipe shows a delete button, which removes the row in the source and the table
 * together. An identifier that was never registered stops the program.
 */
#include "ScreenTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// Every row is a 40 point high cell, so row n of a single section spans y = 40n to 40n + 40.
class TextCell : public TableViewCell {
public:
    TextCell()
        : TableViewCell(QRectF(0, 0, 320, 40))
        , label(new Label(QRectF(8, 0, 300, 40))) {
        addSubview(label);
    }
    Label* label;
};

// Sections of strings; with `expandable`, the first string of each is its header.
struct Source : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<QString>> sections;
    bool expandable = false;
    int made = 0;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;

    int numberOfSections(TableView&) override { return int(sections.size()); }
    int numberOfRows(TableView&, int s) override { return int(sections[s].size()); }
    TableViewCell* cellForRow(TableView& t, const IndexPath& ip) override {
        // The cast relies on "Text" being registered with a factory that makes TextCell, as the
        // fixture does.
        auto* cell = static_cast<TextCell*>(t.dequeueReusableCell("Text", ip));
        cell->label->setText(sections[ip.section][ip.row]);
        return cell;
    }
    bool canExpandSection(TableView&, int) override { return expandable; }
    // An expandable section's header is its row 0, made like any other row.
    TableViewCell* expandableCell(TableView& t, int s) override { return cellForRow(t, {s, 0}); }
    bool canEditRow(TableView&, const IndexPath&) override { return true; }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle style,
                            const IndexPath& ip) override {
        if (style != TableViewCellEditingStyle::Delete)
            return;
        deleted.push_back(ip);
        // The string is erased from sections, then the table is told, so that afterwards both show
        // "a", "c".
        sections[ip.section].erase(sections[ip.section].begin() + ip.row);
        t.deleteRows({ip}, TableViewRowAnimation::Fade);
    }
    void didSelectRow(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

class TableViewTest : public ::testing::Test {
protected:
    TableViewTest() {
        root->setFrame(QRectF(0, 0, 390, 844));
        window.setRootView(root.get());
        root->addSubview(table);
        // The factory counts every cell it makes, letting tests tell reuse from new cells.
        table->registerCell("Text", [this] {
            ++source.made;
            return new TextCell;
        });
        table->setDataSource(&source);
        table->setTableDelegate(&source);
    }
    ~TableViewTest() override { window.setRootView(nullptr); }

    QString textAt(const IndexPath& ip) const {
        auto* cell = static_cast<TextCell*>(table->cellForRow(ip));
        return cell ? cell->label->text() : QString("<none>");
    }
    void load() {
        table->reloadData();
        table->layoutIfNeeded();
    }

    ScopedManualClock clock;
    Window window;
    std::unique_ptr<View> root = std::make_unique<View>();
    TableView* table = new TableView(QRectF(0, 0, 320, 200));
    Source source;
    TouchDriver touch{window};
};

TEST_F(TableViewTest, OnlyRowsInSightHaveCellsAndScrolledOutCellsAreReused) {
    std::vector<QString> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back(QString("row %1").arg(i));
    source.sections = {rows};
    load();
    // 100 rows of 40 give 4000 of content, and 200 of table height fits 200 / 40 = 5 cells.
    EXPECT_EQ(table->contentSize(), QSizeF(320, 4000));
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(textAt({0, 4}), "row 4");
    const int madeAtStart = source.made;

    // At offset 2000 the top row is 2000 / 40 = 50, and row 0 has left, so its cell is free for
    // reuse.
    table->setContentOffset(QPointF(0, 2000));
    EXPECT_EQ(textAt({0, 50}), "row 50");
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_LE(source.made, madeAtStart + 1) << "scrolling reuses the cells that left";

    // The tap point is in the table's scrolled coordinates: y 2045 falls in row 51, which spans
    // 2040 to 2080.
    touch.tap(table, QPointF(100, 2000 + 45));
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 51}}));
    EXPECT_TRUE(table->cellForRow({0, 51})->isSelected());
}

// Wherever a table of many sections is scrolled to, exactly the rows that meet the visible
// area have cells, those of a section that starts above it included.
TEST_F(TableViewTest, ScrolledAcrossSectionsTheRowsInSightHaveCells) {
    // 90 rows of 40 give 3600 of content. At offset 1080 the bounds span 1080 to 1280, so rows 27
    // to 31 meet them, while rows 26 and 32 only touch an edge. At 1081 row 32 meets them too;
    // 3400 is the last offset.
    source.sections.assign(30, {"a", "b", "c"});
    load();
    for (const double y : {0.0, 60.0, 1000.0, 1080.0, 1081.0, 3400.0, 1000.0, 0.0}) {
        SCOPED_TRACE(y);
        table->setContentOffset(QPointF(0, y));
        std::vector<IndexPath> meeting;
        for (int s = 0; s < 30; ++s)
            for (int r = 0; r < 3; ++r)
                if (table->rectForRow({s, r}).intersects(table->bounds()))
                    meeting.push_back({s, r});
        EXPECT_EQ(table->indexPathsForVisibleRows(), meeting);
    }
}

TEST_F(TableViewTest, ExpandableSectionsShowTheirHeaderAndOpenAnimated) {
    source.expandable = true;
    source.sections = {{"Step 1", "a", "b"}, {"Step 2"}, {"Step 3", "c"}};
    load();
    EXPECT_EQ(table->numberOfRows(0), 3);
    // Closed, each section shows only its header, so three rows of 40, though the source's count
    // for section 0 is 3.
    EXPECT_EQ(table->contentSize().height(), 3 * 40);
    EXPECT_EQ(textAt({2, 0}), "Step 3");

    table->expandSection(0, true);
    // Opening section 0 adds its two rows: 5 rows, 200 high.
    EXPECT_EQ(table->contentSize().height(), 5 * 40);
    // The new rows fade in while the headers below slide down.
    test::runFor(*clock, TableView::animationDuration / 2);
    EXPECT_GT(table->cellForRow({0, 1})->layer().presented<double>("opacity"), 0);
    EXPECT_LT(table->cellForRow({0, 1})->layer().presented<double>("opacity"), 1);
    test::runFor(*clock, TableView::animationDuration);
    EXPECT_EQ(textAt({0, 2}), "b");
    // Section 0 now spans 0 to 120 and section 1's header 120 to 160, so section 2's header starts
    // at 160.
    EXPECT_EQ(table->rectForRow({2, 0}), QRectF(0, 160, 320, 40));
    EXPECT_EQ(table->cellForRow({2, 0})->frame(), QRectF(0, 160, 320, 40));

    // Tapping a header toggles its section; a header-only section stays a header.
    touch.tap(table, QPointF(50, 20));
    test::runFor(*clock, TableView::animationDuration + 0.05);
    EXPECT_FALSE(table->isSectionExpanded(0));
    EXPECT_EQ(table->cellForRow({0, 1}), nullptr);
    // Section 1 has only its header, so expanding it adds no rows and the height stays 120.
    table->expandSection(1, false);
    EXPECT_EQ(table->contentSize().height(), 3 * 40);
    EXPECT_TRUE(source.selected.empty()) << "headers are not selected";
}

TEST_F(TableViewTest, SwipingARowShowsDeleteAndTappingItRemovesExactlyThatRow) {
    source.sections = {{"a", "b", "c"}};
    load();
    // A short swipe springs back; a long one keeps the button open.
    touch.press(table, QPointF(300, 60));
    touch.move(table, QPointF(280, 61));
    touch.move(table, QPointF(270, 61));
    touch.release(table, QPointF(270, 61));
    test::runFor(*clock, TableView::animationDuration + 0.05);
    EXPECT_FALSE(table->swipedRow());
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));

    touch.press(table, QPointF(300, 60));
    // Moving from 300 to 180 in steps of 20 drags the row 120 points left, past -60.
    for (double x = 290; x >= 180; x -= 20)
        touch.move(table, QPointF(x, 61));
    // Mid-swipe the row has moved left over its red button.
    EXPECT_LT(table->cellForRow({0, 1})->frame().left(), -60);
    EXPECT_FALSE(table->deleteButton()->isHidden());
    touch.release(table, QPointF(180, 61));
    test::runFor(*clock, TableView::animationDuration + 0.05);
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 1}));
    // Once open, the row rests exactly one button width to the left.
    EXPECT_EQ(table->cellForRow({0, 1})->frame().left(), -TableView::deleteButtonWidth);
    EXPECT_TRUE(source.selected.empty());

    // The tap point is in the button's own coordinates.
    touch.tap(table->deleteButton(), QPointF(40, 20));
    test::runFor(*clock, TableView::animationDuration + 0.05);
    EXPECT_EQ(source.deleted, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(source.sections[0], (std::vector<QString>{"a", "c"}));
    EXPECT_EQ(textAt({0, 1}), "c");
    // After the delete, "c" moves up into row 1 at y 40, and only two cells remain.
    EXPECT_EQ(table->cellForRow({0, 1})->frame(), QRectF(0, 40, 320, 40));
    EXPECT_EQ(table->visibleCells().size(), 2u);
}

// The fixture registers only "Text", so dequeuing "Nope" must stop the program with a message
// naming it.
TEST_F(TableViewTest, AnUnknownCellIdentifierStopsTheProgram) {
    EXPECT_DEATH(table->dequeueReusableCell("Nope"),
                 "unable to dequeue a cell with identifier Nope");
}

} // namespace
} // namespace pellwick

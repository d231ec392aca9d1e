/*
 * Tests the history and bookmark list screens, which share SavedSolutionsListVC and go through the
 * same checks by way of the kinds table. Each test archives solutions under a kind's preference
 * key, pushes that screen from the storyboard, and drives it with the touch driver. Rows are read
 * back through the two cell classes, and an entry is deleted by a leftward swipe followed by a tap
 * on the row's delete button. The empty-list notice is reached through each screen's own outlet,
 * and every loop pops to the root and drains the main queue before the next kind.
 */
#include "AppScene.h"

#include "app/FormulaScrollView.h"
#include "app/MathSolutionVC.h"
#include "app/SavedListCells.h"
#include "app/SavedSolutionsListVC.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "solver/SavedSolutions.h"

namespace pellwick {
namespace {

// solution(3) gives {"x+3=0", "x=-3", "Step:\nx"}: the number keeps the entries apart and makes
// them readable in failure output.
SolutionModel solution(int n) {
    return SolutionModel{QString("x+%1=0").arg(n), QString("x=-%1").arg(n), "Step:\nx"};
}

// The history screen and the bookmark screen behave alike on their own lists.
struct ListKind {
    const char* identifier;
    // Points at the preference key constant, so the table refers to it without a copy.
    const QString* key;
};
const ListKind kinds[] = {{"MathHistoryVC", &historyKey}, {"MathBookmarkVC", &bookmarksKey}};

class ListScreensTest : public test::AppScene {
protected:
    // Stores `count` solutions, newest (the highest number) first.
    void store(const ListKind& kind, int count) {
        QList<SolutionModel> list;
        // Counts down from count, so row 0 holds the highest number: store(kind, 3) archives
        // x+3=0, x+2=0, x+1=0 in that order.
        for (int i = count; i >= 1; --i)
            list << solution(i);
        Preferences::standard().setDataArray(*kind.key, archiveSolutions(list));
    }
    SavedSolutionsListVC* open(const ListKind& kind) {
        auto* screen = make<SavedSolutionsListVC>(kind.identifier);
        EXPECT_NE(screen, nullptr);
        return push(screen);
    }
    TableView* table(SavedSolutionsListVC* screen) {
        return test::descendant<TableView>(screen->view());
    }
    QString rowLatex(TableView* t, int row) {
        TableViewCell* cell = t->cellForRow({0, row});
        if (auto* h = qobject_cast<HistoryTVC*>(cell))
            return h->latexMTL->latex();
        if (auto* b = qobject_cast<BookmarkTVC*>(cell))
            return b->latexMTL->latex();
        return "<none>";
    }
    View* notice(SavedSolutionsListVC* screen) {
        if (auto* h = qobject_cast<MathHistoryVC*>(screen))
            return h->emptyV;
        // Precondition: the screen is one of the two kinds; anything that is not a history screen
        // is cast as a bookmark screen.
        return qobject_cast<MathBookmarkVC*>(screen)->emptyView;
    }
    void swipeDelete(TableView* t, int row) {
        // The pan starts at x 360 and moves left in steps of 20 to 200, 160 points in all, with a
        // one-point vertical nudge; the row's delete button must be open before it is tapped.
        const double y = t->rectForRow({0, row}).center().y();
        touch.press(t, QPointF(360, y));
        for (double x = 340; x >= 200; x -= 20)
            touch.move(t, QPointF(x, y + 1));
        touch.release(t, QPointF(200, y + 1));
        test::runFor(*clock, TableView::animationDuration + 0.05);
        ASSERT_EQ(t->swipedRow(), (IndexPath{0, row}));
        touch.tap(t->deleteButton(), QPointF(40, 20));
        test::runFor(*clock, TableView::animationDuration + 0.05);
    }
};

TEST_F(ListScreensTest, ListsShowNewestFirstAndASwipeDeletesExactlyThatEntry) {
    for (const ListKind& kind : kinds) {
        SCOPED_TRACE(kind.identifier);
        store(kind, 3);
        auto* screen = open(kind);
        TableView* t = table(screen);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(rowLatex(t, 0), "x+3=0");
        EXPECT_EQ(rowLatex(t, 2), "x+1=0");
        EXPECT_TRUE(notice(screen)->isHidden());

        // Deleting row 1 of three removes x+2=0 and stores solutions 3 and 1; the old row 2 moves
        // up into row 1.
        swipeDelete(t, 1);
        EXPECT_EQ(loadSolutions(*kind.key), (QList<SolutionModel>{solution(3), solution(1)}));
        EXPECT_EQ(rowLatex(t, 1), "x+1=0");
        // Two more deletes at row 0 leave nothing, which stores an empty data array and shows the
        // notice.
        swipeDelete(t, 0);
        swipeDelete(t, 0);
        EXPECT_EQ(Preferences::standard().dataArray(*kind.key), QList<QByteArray>{})
            << "the last delete stores an empty list";
        EXPECT_FALSE(notice(screen)->isHidden());
        // Each kind starts from the root with queued work run, so the second kind does not see the
        // first one's screen.
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

TEST_F(ListScreensTest, ARowOpensItsSolutionWhoseBookmarkIconTellsWhetherItIsBookmarked) {
    // Bookmarks hold solutions 2 and 1, and the history holds 3, 2 and 1.
    store(kinds[1], 2);
    store(kinds[0], 3);
    struct Case {
        const ListKind& kind;
        int row;
        SolutionModel opens;
        bool bookmarked;
        QList<SolutionModel> bookmarksAfterTap;
    };
    // Row 1 of the bookmarks opens solution 1 already saved, and tapping the bookmark keeps the
    // list as it was; row 0 of the history opens solution 3 unsaved, and the tap puts it at the
    // front. The third case opens that entry again and finds it saved by the case before.
    const Case cases[] = {
        {kinds[1], 1, solution(1), true, {solution(2), solution(1)}},
        {kinds[0], 0, solution(3), false, {solution(3), solution(2), solution(1)}},
        {kinds[0], 0, solution(3), true, {solution(3), solution(2), solution(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.identifier);
        auto* screen = open(c.kind);
        // x 100 falls inside the row, at the vertical middle of the rectangle the table gives for
        // it.
        touch.tap(table(screen), QPointF(100, table(screen)->rectForRow({0, c.row}).center().y()));
        test::runFor(*clock, NavigationController::transitionDuration + 0.3);
        auto* opened = qobject_cast<MathSolutionVC*>(top());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->solutionModel, c.opens);
        EXPECT_EQ(opened->isSaved, c.bookmarked);
        // isIdenticalTo requires the very same image, not merely equal pixels.
        EXPECT_TRUE(opened->bookmarkIV->image().isIdenticalTo(
            imageNamed(c.bookmarked ? "bookmark_saved" : "ic_bookmark")));
        opened->onBtnBookmark(nullptr);
        EXPECT_TRUE(opened->bookmarkIV->image().isIdenticalTo(imageNamed("bookmark_saved")));
        EXPECT_EQ(loadSavedLatexes(), c.bookmarksAfterTap);
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

TEST_F(ListScreensTest, AWideProblemScrollsSidewaysInItsRowWhichStillScrollsSwipesAndOpens) {
    QStringList terms;
    for (int i = 1; i <= 30; ++i)
        terms << QString("x_{%1}").arg(i);
    // Thirty terms x_{1}+…+x_{30}=0 make a formula more than twice as wide as its row.
    const SolutionModel wide{terms.join("+") + "=0", "x", "Step:\nx"};
    for (const ListKind& kind : kinds) {
        SCOPED_TRACE(kind.identifier);
        QList<SolutionModel> list{wide};
        // Nineteen more rows make the list tall enough to scroll.
        for (int i = 1; i < 20; ++i)
            list << solution(i);
        Preferences::standard().setDataArray(*kind.key, archiveSolutions(list));
        auto* screen = open(kind);
        TableView* t = table(screen);
        // The first row's formula and its place, as the table shows them now.
        auto placeOfFirstRow = [t] {
            auto* row = qobject_cast<SavedProblemTVC*>(t->cellForRow({0, 0}));
            return row ? qobject_cast<FormulaScrollView*>(row->latexMTL->superview()) : nullptr;
        };
        FormulaScrollView* place = placeOfFirstRow();
        ASSERT_NE(place, nullptr);
        EXPECT_GT(place->contentSize().width(), 2 * place->bounds().width());
        auto* narrow = qobject_cast<SavedProblemTVC*>(t->cellForRow({0, 1}));
        // A narrow formula's label is exactly as wide as the visible part of a row.
        EXPECT_EQ(narrow->latexMTL->frame().width(), place->bounds().width());

        // The formula's visible rectangle in the screen view's coordinates, where all the drags
        // below take place.
        const QRectF onScreen = place->convertRectTo(place->bounds(), screen->view());
        const double y = onScreen.center().y();
        // Up and down over the formula, the list scrolls.
        drag(screen->view(), {200, y + 20}, {200, y - 100});
        EXPECT_GT(t->contentOffset().y(), 50);
        t->setContentOffset({});
        t->layoutIfNeeded();
        place = placeOfFirstRow();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->contentOffset(), QPointF());
        // Rightwards, at its beginning, the formula does not move.
        drag(screen->view(), {onScreen.left() + 10, y}, {onScreen.right() - 10, y});
        EXPECT_EQ(place->contentOffset(), QPointF());
        EXPECT_FALSE(t->swipedRow());
        // Leftwards it scrolls to its end, and does not open the row's delete button...
        const double end = place->contentSize().width() - onScreen.width();
        // Each drag moves 20 points less than the visible width, so it can take several; at most
        // ten are tried, and none of them may open the delete button.
        for (int i = 0; i < 10 && place->contentOffset().x() < end; ++i) {
            drag(screen->view(), {onScreen.right() - 10, y}, {onScreen.left() + 10, y});
            EXPECT_FALSE(t->swipedRow());
        }
        EXPECT_EQ(place->contentOffset().x(), end);
        // ...which a swipe there opens.
        drag(screen->view(), {onScreen.right() - 10, y}, {onScreen.right() - 160, y});
        EXPECT_EQ(t->swipedRow(), (IndexPath{0, 0}));
        // Closed again without animation, so that the tap below opens the row.
        t->hideDeleteButton(false);
        // A tap on the formula opens its solution.
        touch.tap(screen->view(), onScreen.center());
        test::runFor(*clock, NavigationController::transitionDuration + 0.3);
        auto* opened = qobject_cast<MathSolutionVC*>(top());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->solutionModel, wide);
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

// A string stored under the history key, not a data array, is read as no entries at all.
TEST_F(ListScreensTest, NothingOrSomethingElseStoredGivesAnEmptyList) {
    Preferences::standard().setString(historyKey, "not a list");
    auto* screen = open(kinds[0]);
    EXPECT_EQ(table(screen)->numberOfRows(0), 0);
    EXPECT_FALSE(notice(screen)->isHidden());
}

} // namespace
} // namespace pellwick

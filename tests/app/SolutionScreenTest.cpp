/*
 * Tests the solution screen built from a SolutionModel. It checks how step text splits into
 * expanded sections with connecting header lines, when the no-solution notice shows, and how the
 * share table and share image are built. It also covers bookmarking, sideways scrolling of wide
 * formulas, and models that are empty or malformed. Each case opens a fresh screen through show(),
 * runs the manual clock past the load-time expansion, and pops back to the root before the next
 * case. Steps come from stepText(), in which each line ending in ":" starts a new group.
 */
#include "AppScene.h"

#include "app/ExplanationCells.h"
#include "app/FormulaScrollView.h"
#include "app/MathSolutionVC.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ShareSheet.h"
#include "solver/SavedSolutions.h"
#include "solver/StringsUtil.h"

namespace pellwick {
namespace {

class SolutionScreenTest : public test::AppScene {
protected:
    // Sets the model before the push so the screen has it when its view loads. The clock then runs
    // past the expand delay and the table animation, so sections are already expanded when the
    // test looks.
    MathSolutionVC* show(std::optional<SolutionModel> model) {
        auto* screen = make<MathSolutionVC>("MathSolutionVC");
        EXPECT_NE(screen, nullptr);
        // Returns null when the screen cannot be made; every caller asserts on the result.
        if (!screen)
            return nullptr;
        screen->solutionModel = std::move(model);
        push(screen);
        test::runFor(*clock, MathSolutionVC::expandDelay + TableView::animationDuration + 0.05);
        return screen;
    }
    static ExplanationHeaderTVC* header(TableView* table, int section) {
        return qobject_cast<ExplanationHeaderTVC*>(table->cellForRow({section, 0}));
    }
};

// Step text of `groups` steps, each a line ending in ":" and `lines` lines under it.
QString stepText(int groups, int lines) {
    // For example, stepText(2, 1) gives "Do thing 1:\nx = 0 + 0\nDo thing 2:\nx = 1 + 0".
    QStringList out;
    for (int g = 0; g < groups; ++g) {
        out << QString("Do thing %1:").arg(g + 1);
        for (int l = 0; l < lines; ++l)
            out << QString("x = %1 + %2").arg(g).arg(l);
    }
    return out.join("\n");
}

TEST_F(SolutionScreenTest, StepGroupsBecomeExpandedSectionsWithTheirHeaderLines) {
    struct Case {
        const char* name;
        QString steps;
        std::vector<ExSolvePosition> positions;
        std::vector<std::pair<bool, bool>> lines; // top, bottom shown
    };
    using P = ExSolvePosition;
    // A group's position decides its connecting lines. The first group hides its top line, the
    // last hides its bottom line, and a lone group counts as a start, so it shows only its bottom
    // line.
    const Case cases[] = {
        {"one group", stepText(1, 2), {P::start}, {{false, true}}},
        {"three groups",
         stepText(3, 1),
         {P::start, P::middle, P::end},
         {{false, true}, {true, true}, {true, false}}},
        {"a title without lines", "Only a title:", {P::start}, {{false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = show(SolutionModel{"x^2-4=0", "x=\\pm 2", c.steps});
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->explanationTbl->numberOfSections(), int(c.positions.size()));
        // Laying out the share picture fills shareTbl, so the same header checks can run on it
        // too.
        screen->layOutSharePicture();
        for (TableView* table : {screen->explanationTbl, screen->shareTbl}) {
            for (int s = 0; s < int(c.positions.size()); ++s) {
                ASSERT_NE(header(table, s), nullptr);
                EXPECT_EQ(header(table, s)->positionType, c.positions[s]);
                EXPECT_EQ(!header(table, s)->topLineIV->isHidden(), c.lines[s].first);
                EXPECT_EQ(!header(table, s)->bottomLineIV->isHidden(), c.lines[s].second);
                // The header title is the first line of the group, and row 1 holds the first line
                // under that title.
                EXPECT_EQ(header(table, s)->titleLbl->text(), screen->explanations[s][0]);
                EXPECT_TRUE(table->isSectionExpanded(s)) << "expanded 0.2 s after load";
                const int rows = int(screen->explanations[s].size());
                EXPECT_EQ(table->numberOfRows(s), rows);
                // "Only a title:" has a single row, so there is no content cell to check.
                if (rows > 1) {
                    auto* line = qobject_cast<ExplanationContentTVC*>(table->cellForRow({s, 1}));
                    ASSERT_NE(line, nullptr);
                    EXPECT_EQ(line->contentLbl->text(), screen->explanations[s][1]);
                }
            }
        }
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

TEST_F(SolutionScreenTest, NoSolutionNoticeShowsOnlyForTheNoSolutionText) {
    // Only the exact noSolutionFound text shows the notice. No case has steps, so there are never
    // any sections.
    const std::pair<std::optional<QString>, bool> cases[] = {
        {StringsUtil::noSolutionFound(), true},
        {QString("x=2"), false},
        {std::nullopt, false},
    };
    for (const auto& [output, shown] : cases) {
        auto* screen = show(SolutionModel{"x", output, std::nullopt});
        EXPECT_EQ(!screen->noSolutionV->isHidden(), shown);
        EXPECT_EQ(screen->explanationTbl->numberOfSections(), 0);
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

TEST_F(SolutionScreenTest, ShareImageHoldsEveryStep) {
    std::optional<QString> savedTo;
    ShareSheet::setSavePathChooser([](const QString&) { return QString(); });
    auto* screen = show(SolutionModel{"x^2-4=0", "x=\\pm 2", stepText(6, 4)});
    screen->layOutSharePicture();
    const double tableHeight = screen->shareTbl->contentSize().height();
    std::size_t rows = 0;
    for (const QStringList& group : screen->explanations)
        rows += group.size();
    // stepText(6, 4) gives 6 groups of one title and 4 lines each, which is 6 x 6 = 36 rows
    // including each group's content line.
    EXPECT_EQ(rows, 36u) << "6 titles, each with its line and 4 more";
    // The rows average more than 30 points each.
    EXPECT_GT(tableHeight, 36 * 30);
    // The share table is made as tall as its content and sits inside the share view, so no row
    // needs scrolling to appear.
    EXPECT_EQ(screen->shareTbl->frame().height(), tableHeight);
    EXPECT_GE(screen->shareV->frame().height(), screen->shareTbl->frame().bottom());
    EXPECT_EQ(screen->shareTbl->visibleCells().size(), rows) << "no row hidden by scrolling";

    screen->onBtnShare(nullptr);
    test::runFor(*clock, ViewController::presentationDuration + 0.05);
    auto* sheet = qobject_cast<ShareSheet*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    const QSizeF size = sheet->image().size();
    EXPECT_EQ(size.height(), screen->shareV->bounds().height());
    EXPECT_EQ(size.width(), 390);
    // The last step's line is drawn: the bottom rows of the picture are not all background.
    const QImage bitmap = sheet->image().uprightBitmap();
    const double scale = sheet->image().scale();
    // A point 18 above the table's bottom, times the image scale, falls in the last row. A pixel
    // there brighter than gray 150 counts as drawn.
    const int lastRowY = int((screen->shareTbl->frame().bottom() - 18) * scale);
    bool inked = false;
    for (int x = 0; x < bitmap.width() && !inked; ++x)
        inked = qGray(bitmap.pixel(x, lastRowY)) > 150;
    EXPECT_TRUE(inked);
}

// The steps of a long solution cost what is in sight: the table has cells only for the rows it
// shows, and the share view is filled only while its picture is taken.
TEST_F(SolutionScreenTest, ALongSolutionHasCellsOnlyForTheRowsInSight) {
    ShareSheet::setSavePathChooser([](const QString&) { return QString(); });
    auto* screen = show(SolutionModel{"x^2-4=0", "x=\\pm 2", stepText(200, 2)});
    TableView* steps = screen->explanationTbl;
    // This is how many 30-point rows fit in the table's height, plus 2 for rows partly shown at
    // the top and bottom. A 600-point table would allow 22.
    const auto fits = std::size_t(steps->bounds().height() / 30) + 2;
    EXPECT_EQ(steps->numberOfSections(), 200);
    EXPECT_TRUE(steps->isSectionExpanded(199));
    EXPECT_LE(steps->visibleCells().size(), fits);
    // The share table holds no cells until its picture is taken.
    EXPECT_TRUE(screen->shareTbl->visibleCells().empty());

    // Scrolling to the last line of the last section and rendering makes the table create that
    // cell, while the number of live cells stays within the limit.
    steps->scrollToRow({199, 2}, false);
    window.renderToImage(1);
    EXPECT_NE(steps->cellForRow({199, 2}), nullptr);
    EXPECT_LE(steps->visibleCells().size(), fits);

    screen->onBtnShare(nullptr);
    test::runFor(*clock, ViewController::presentationDuration + 0.05);
    auto* sheet = qobject_cast<ShareSheet*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // 200 sections of 3 rows at 30 points each give a floor of 18000 points, so the share image
    // holds every row even though the visible table never had cells for them.
    EXPECT_GT(sheet->image().size().height(), 200 * 3 * 30);
    EXPECT_TRUE(screen->shareTbl->visibleCells().empty()) << "emptied once its picture is taken";
}

TEST_F(SolutionScreenTest, BookmarkingStoresAProblemOnce) {
    // Removing the stored bookmarks first makes the saved list start empty.
    Preferences::standard().remove(bookmarksKey);
    const SolutionModel model{"x^2-4=0", "x=\\pm 2", "Step:\nx=2"};
    auto* screen = show(model);
    EXPECT_TRUE(screen->bookmarkIV->image().isIdenticalTo(imageNamed("ic_bookmark")));
    screen->onBtnBookmark(nullptr);
    // The second tap neither removes the bookmark nor repeats it: the list still holds the model
    // once.
    screen->onBtnBookmark(nullptr);
    EXPECT_EQ(loadSavedLatexes(), QList<SolutionModel>{model});
    EXPECT_TRUE(screen->bookmarkIV->image().isIdenticalTo(imageNamed("bookmark_saved")));

    // The same problem solved again shows as bookmarked, and bookmarking it adds no repeat.
    nav->popToRootViewController(false);
    auto* again = show(model);
    EXPECT_TRUE(again->bookmarkIV->image().isIdenticalTo(imageNamed("bookmark_saved")));
    again->onBtnBookmark(nullptr);
    EXPECT_EQ(loadSavedLatexes(), QList<SolutionModel>{model});
}

TEST_F(SolutionScreenTest, AWideProblemAndResultScrollSidewaysToTheirEnd) {
    QStringList terms;
    // Thirty terms, x_{1} + ... + x_{30} = 0, make a formula more than twice as wide as its place.
    for (int i = 1; i <= 30; ++i)
        terms << QString("x_{%1}").arg(i);
    const QString wide = terms.join("+") + "=0";
    auto* screen = show(SolutionModel{wide, wide, "Step:\nx"});
    for (MathLabel* label : {screen->inputMTLbl, screen->resultMTLbl}) {
        auto* place = qobject_cast<FormulaScrollView*>(label->superview());
        ASSERT_NE(place, nullptr);
        EXPECT_GT(label->frame().width(), 2 * place->bounds().width());
        EXPECT_EQ(label->frame().height(), place->bounds().height());
        // Dragged leftwards again and again, the formula stops with its end at the place's end.
        const QRectF onScreen = place->convertRectTo(place->bounds(), screen->view());
        const double y = onScreen.center().y();
        // Six nearly full-width leftward drags overshoot the end. The offset must stop at the
        // label's width less the visible width.
        for (int i = 0; i < 6; ++i)
            drag(screen->view(), {onScreen.right() - 10, y}, {onScreen.left() + 10, y + 2});
        EXPECT_EQ(place->contentOffset(), QPointF(label->frame().width() - onScreen.width(), 0));
        EXPECT_EQ(label->convertRectTo(label->bounds(), screen->view()).right(), onScreen.right());
    }

    // A formula that fits fills its place and does not move.
    nav->popToRootViewController(false);
    screen = show(SolutionModel{"x=1", "x=1", "Step:\nx"});
    auto* place = qobject_cast<FormulaScrollView*>(screen->inputMTLbl->superview());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(screen->inputMTLbl->frame(), place->bounds());
    const QRectF onScreen = place->convertRectTo(place->bounds(), screen->view());
    // A 150-point drag leaves a formula that fits at offset zero.
    drag(screen->view(), onScreen.center(), onScreen.center() - QPointF(150, 0));
    EXPECT_EQ(place->contentOffset(), QPointF());
}

TEST_F(SolutionScreenTest, BadSolutionsShowWhatTheyCanWithoutCrashing) {
    struct Case {
        const char* name;
        std::optional<SolutionModel> model;
    };
    const Case cases[] = {
        {"no model", std::nullopt},
        {"no fields", SolutionModel{}},
        {"LaTeX that does not parse", SolutionModel{"\\frac{1}{", "\\left( x", "a:"}},
        {"10 000 lines of steps", SolutionModel{"x", "y", stepText(1, 10000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = show(c.model);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->noSolutionV->isHidden());
        // Only the case whose LaTeX does not parse expects error text, and it expects it on both
        // labels.
        if (c.model && c.model->input == QString("\\frac{1}{")) {
            EXPECT_FALSE(screen->inputMTLbl->errorText().isEmpty());
            EXPECT_FALSE(screen->resultMTLbl->errorText().isEmpty());
        }
        // What the user sees renders, and the share image stays within its bounds.
        const QImage shown = window.renderToImage(1);
        EXPECT_FALSE(shown.isNull());
        screen->shareSnapshot();
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        auto* sheet = qobject_cast<ShareSheet*>(screen->presentedViewController());
        ASSERT_NE(sheet, nullptr);
        const QImage picture = sheet->image().bitmap();
        EXPECT_FALSE(picture.isNull());
        // The share bitmap is capped at 64 x 1024 x 1024 pixels, even for 10 000 lines of steps.
        EXPECT_LE(double(picture.width()) * picture.height(), 64.0 * 1024 * 1024 + 1);
        // The share sheet is dismissed before the pop so the next case starts with nothing
        // presented.
        screen->dismiss(false);
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

} // namespace
} // namespace pellwick

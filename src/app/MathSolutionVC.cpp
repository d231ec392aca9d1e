/*
 * Builds and runs the solution screen. solveAndPush asks the solver for a problem and, on success,
 * push creates the screen from the storyboard with its model. viewDidLoad reads the model into the
 * labels, the bookmark state and the step groups in `explanations`. The same groups feed both the
 * visible table and the off-screen share table. Sharing asks for photo access, moves to the main
 * thread, fills and sizes the share table, snapshots the share view, empties the table again and
 * presents the picture in a share sheet.
 */
#include "app/MathSolutionVC.h"

#include "app/ExplanationCells.h"
#include "app/FailureAlert.h"
#include "app/ScreenHelpers.h"
#include "platform/Dispatch.h"
#include "platform/Localization.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/HandOff.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Storyboard.h"
#include "solver/SavedSolutions.h"
#include "solver/SolveRequest.h"
#include "solver/StepSplitting.h"
#include "solver/StringsUtil.h"

#include <QPointer>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathSolutionVC);

MathSolutionVC::MathSolutionVC() = default;
MathSolutionVC::~MathSolutionVC() = default;

void MathSolutionVC::push(ViewController& from, const SolutionModel& model) {
    const Storyboard* board = from.storyboard();
    auto* solution =
        board ? board->instantiateViewController<MathSolutionVC>(QStringLiteral("MathSolutionVC"))
              : nullptr;
    // A storyboard without this identifier, or one whose controller is not a MathSolutionVC, gives
    // null, and nothing is pushed.
    if (!solution)
        return;
    solution->solutionModel = model;
    // The model is set before the push, so viewDidLoad already sees it.
    if (NavigationController* nav = from.navigationController())
        nav->pushViewController(solution, true);
    else
        delete solution;
}

void MathSolutionVC::solveAndPush(ViewController& from, const QString& latex) {
    // Nothing to ask: no wait, no message, nothing stored.
    if (isEmptyProblem(latex))
        return;
    // Shown before the request; the callback hides it on every path, including when the calling
    // screen has gone.
    showLoading();
    requestSolution(
        latex, [screen = QPointer<ViewController>(&from)](Expected<SolutionModel> model) {
            hideLoading();
            // The QPointer turns null if the calling screen was destroyed while the request ran,
            // so no popup or push targets a dead screen.
            if (!screen)
                return;
            if (!model) {
                const Error& failure = model.error();
                // Only network failures pass their error on to the popup; any other failure shows
                // the plain no-solution text.
                showRoadFailure(screen, UrlError::isNetworkFailure(failure) ? &failure : nullptr,
                                StringsUtil::noSolutionFound());
                return;
            }
            push(*screen, *model);
        });
}

QColor MathSolutionVC::resultBackground() {
    return QColor::fromRgbF(0.31470138f, 0.31470957f, 0.31470513f, 1);
}

void MathSolutionVC::viewDidLoad() {
    ViewController::viewDidLoad();
    // Opened from the history or the bookmarks, the problem may be bookmarked already.
    isSaved = solutionModel && isBookmarked(*solutionModel);
    updateBookmarkIcon();
    if (inputMTLbl) {
        inputMTLbl->setTextAlignment(MathTextAlignment::Left);
        inputMTLbl->setTextColor(Qt::white);
    }
    if (resultMTLbl) {
        resultMTLbl->setTextAlignment(MathTextAlignment::Center);
        resultMTLbl->setTextColor(Qt::white);
        resultMTLbl->setBackgroundColor(resultBackground());
    }
    // Without steps, `explanations` stays empty and both tables show no sections.
    if (solutionModel && solutionModel->stepbystep)
        explanations = splitStepByStep(*solutionModel->stepbystep);
    if (explanationTbl)
        explanationTbl->setDataSource(this);
    if (shareInMTL) {
        shareInMTL->setTextAlignment(MathTextAlignment::Left);
        shareInMTL->setTextColor(Qt::white);
    }
    if (shareOutMTL) {
        shareOutMTL->setTextAlignment(MathTextAlignment::Center);
        shareOutMTL->setTextColor(Qt::white);
        shareOutMTL->setBackgroundColor(resultBackground());
    }
    fillLabels();
    // The expansion runs expandDelay seconds later; the guard skips it if the screen was closed
    // first.
    QPointer<MathSolutionVC> self(this);
    dispatchMainAfter(expandDelay, [self] {
        if (self)
            self->expandAllSteps();
    });
}

void MathSolutionVC::fillLabels() {
    const QString input = solutionModel ? solutionModel->input.value_or(QString()) : QString();
    const std::optional<QString> output = solutionModel ? solutionModel->output : std::nullopt;
    for (MathLabel* label : {inputMTLbl, shareInMTL})
        if (label)
            label->setLatex(input);
    for (MathLabel* label : {resultMTLbl, shareOutMTL})
        if (label)
            label->setLatex(output.value_or(QString()));
    if (noSolutionV)
        noSolutionV->setHidden(!(output && *output == StringsUtil::noSolutionFound()));
}

void MathSolutionVC::expandAllSteps() {
    if (!explanationTbl)
        return;
    // Animated on the visible table, unlike the share table, which expands without animation
    // because it is only photographed.
    for (int s = 0; s < explanationTbl->numberOfSections(); ++s)
        explanationTbl->expandSection(s, true);
}

void MathSolutionVC::layOutSharePicture() {
    if (!shareTbl)
        return;
    shareTbl->setDataSource(this);
    shareTbl->reloadData();
    for (int s = 0; s < shareTbl->numberOfSections(); ++s)
        shareTbl->expandSection(s, false);
    if (shareTblHeight) {
        // The height constraint takes the table's full content height, so every expanded row is
        // inside the snapshot rather than scrolled out of it.
        shareTblHeight->setConstant(shareTbl->contentSize().height());
        // Two passes: the share view's height follows its table's, which the view's own pass
        // sets.
        for (int pass = 0; pass < 2; ++pass) {
            view()->setNeedsLayout();
            view()->layoutIfNeeded();
        }
    }
}

void MathSolutionVC::clearSharePicture() {
    if (!shareTbl)
        return;
    shareTbl->setDataSource(nullptr);
    shareTbl->reloadData();
}

// Fills the share table, takes the picture, then empties the table again so its rows are not kept
// between shares. With no share view, the result is an empty image.
Image MathSolutionVC::sharePicture() {
    if (!shareV)
        return {};
    layOutSharePicture();
    Image picture = snapshotImage(*shareV);
    clearSharePicture();
    return picture;
}

void MathSolutionVC::onBtnShare(QObject*) {
    shareSolution();
}

void MathSolutionVC::onBtnBookmark(QObject*) {
    bookmarkSolution();
}

void MathSolutionVC::onBtnBack(QObject*) {
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

void MathSolutionVC::shareSolution() {
    using handoff::PhotoAuthorization;
    // Already authorised: share at once. Otherwise the share happens only if the request is
    // granted, and only if the screen still exists.
    if (handoff::photoLibraryAuthorizationStatus() == PhotoAuthorization::Authorized) {
        shareSnapshot();
        return;
    }
    QPointer<MathSolutionVC> self(this);
    handoff::requestPhotoLibraryAuthorization([self](PhotoAuthorization status) {
        if (self && status == PhotoAuthorization::Authorized)
            self->shareSnapshot();
    });
}

void MathSolutionVC::shareSnapshot() {
    // The authorisation callback may arrive off the main thread; the work is re-posted there
    // because it lays out views and presents UI.
    if (!isMainThread()) {
        QPointer<MathSolutionVC> self(this);
        dispatchMain([self] {
            if (self)
                self->shareSnapshot();
        });
        return;
    }
    if (!shareV)
        return;
    presentShareSheet(sharePicture());
}

void MathSolutionVC::presentShareSheet(const Image& image) {
    present(new ShareSheet(image), true);
}

void MathSolutionVC::bookmarkSolution() {
    // Bookmarking happens once; a second tap does nothing, and this screen never removes a
    // bookmark.
    if (isSaved)
        return;
    isSaved = true;
    updateBookmarkIcon();
    // The icon changes even without a model, but only a model is stored.
    if (solutionModel)
        saveBookmark(*solutionModel);
}

void MathSolutionVC::updateBookmarkIcon() {
    if (bookmarkIV)
        bookmarkIV->setImage(
            imageNamed(isSaved ? QStringLiteral("bookmark_saved") : QStringLiteral("ic_bookmark")));
}

// Both tables share these counts, so the share picture holds the same groups as the screen.
int MathSolutionVC::numberOfSections(TableView&) {
    return int(explanations.size());
}

int MathSolutionVC::numberOfRows(TableView&, int section) {
    // A section beyond the groups has no rows instead of failing on an index.
    return section < explanations.size() ? int(explanations[section].size()) : 0;
}

TableViewCell* MathSolutionVC::expandableCell(TableView& table, int section) {
    auto* cell = qobject_cast<ExplanationHeaderTVC*>(
        table.dequeueReusableCell(QStringLiteral("HeaderCell"), {section, 0}));
    if (!cell)
        return nullptr;
    const int last = int(explanations.size()) - 1;
    // The first check wins. With three groups, 0 is start, 1 is middle and 2 is end; with a single
    // group, section 0 is start, never end.
    cell->positionType = section == 0      ? ExSolvePosition::start
                         : section == last ? ExSolvePosition::end
                                           : ExSolvePosition::middle;
    cell->applyPosition();
    if (cell->titleLbl && section < explanations.size() && !explanations[section].isEmpty())
        cell->titleLbl->setText(explanations[section].front());
    return cell;
}

TableViewCell* MathSolutionVC::cellForRow(TableView& table, const IndexPath& indexPath) {
    auto* cell = qobject_cast<ExplanationContentTVC*>(
        table.dequeueReusableCell(QStringLiteral("ContentCell"), indexPath));
    if (!cell)
        return nullptr;
    // Both indices are bounds-checked, so a stale or reused index path leaves the label untouched.
    if (cell->contentLbl && indexPath.section < explanations.size() &&
        indexPath.row < explanations[indexPath.section].size())
        cell->contentLbl->setText(explanations[indexPath.section][indexPath.row]);
    return cell;
}

} // namespace pellwick

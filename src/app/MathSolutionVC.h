#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "solver/SolutionModel.h"
#include "typeset/MathLabel.h"

#include <QStringList>

#include <optional>

namespace pellwick {

/// One solved problem: the problem and the result typeset, the steps as expandable groups, a
/// share button that offers a picture of the whole solution and a bookmark button. The share
/// view, off screen, is filled with every step only while its picture is taken: a long
/// solution has hundreds of rows.
class MathSolutionVC : public ViewController, public TableViewDataSource {
    Q_OBJECT
    Q_PROPERTY(pellwick::MathLabel* inputMTLbl MEMBER inputMTLbl)
    Q_PROPERTY(pellwick::MathLabel* resultMTLbl MEMBER resultMTLbl)
    Q_PROPERTY(pellwick::ImageView* inputIV MEMBER inputIV)
    Q_PROPERTY(pellwick::ImageView* outputIV MEMBER outputIV)
    Q_PROPERTY(pellwick::TableView* explanationTbl MEMBER explanationTbl)
    Q_PROPERTY(pellwick::View* shareV MEMBER shareV)
    Q_PROPERTY(pellwick::MathLabel* shareInMTL MEMBER shareInMTL)
    Q_PROPERTY(pellwick::MathLabel* shareOutMTL MEMBER shareOutMTL)
    Q_PROPERTY(pellwick::Label* shareExpLbl MEMBER shareExpLbl)
    Q_PROPERTY(pellwick::TableView* shareTbl MEMBER shareTbl)
    Q_PROPERTY(pellwick::LayoutConstraint* shareTblHeight MEMBER shareTblHeight)
    Q_PROPERTY(pellwick::ImageView* bookmarkIV MEMBER bookmarkIV)
    Q_PROPERTY(pellwick::View* noSolutionV MEMBER noSolutionV)

public:
    MathSolutionVC();
    ~MathSolutionVC() override;

    MathLabel* inputMTLbl = nullptr;
    MathLabel* resultMTLbl = nullptr;
    ImageView* inputIV = nullptr;
    ImageView* outputIV = nullptr;
    TableView* explanationTbl = nullptr;
    View* shareV = nullptr;
    MathLabel* shareInMTL = nullptr;
    MathLabel* shareOutMTL = nullptr;
    Label* shareExpLbl = nullptr;
    TableView* shareTbl = nullptr;
    LayoutConstraint* shareTblHeight = nullptr;
    ImageView* bookmarkIV = nullptr;
    View* noSolutionV = nullptr;

    /// The problem is among the bookmarks; read when the screen loads.
    bool isSaved = false;
    std::optional<SolutionModel> solutionModel;
    QList<QStringList> explanations;

    /// Pushes a solution screen for `model` onto `from`'s navigation controller; nothing happens
    /// without a storyboard or a navigation controller.
    static void push(ViewController& from, const SolutionModel& model);
    /// Solves `latex` under the loading indicator, then pushes its solution from `from`, or shows
    /// the no-solution popup; nothing when `from` has gone meanwhile. An empty problem does
    /// nothing at all.
    static void solveAndPush(ViewController& from, const QString& latex);

    /// The dark grey behind the results.
    static QColor resultBackground();
    static constexpr double expandDelay = 0.2;

    Q_INVOKABLE void onBtnShare(QObject* sender);
    Q_INVOKABLE void onBtnBookmark(QObject* sender);
    Q_INVOKABLE void onBtnBack(QObject* sender);

    void fillLabels();
    void expandAllSteps();
    /// The share view with every step expanded, at its full height, and its picture.
    void layOutSharePicture();
    Image sharePicture();
    /// Empties the share view's table again.
    void clearSharePicture();
    void shareSolution();
    void shareSnapshot();
    void presentShareSheet(const Image& image);
    void bookmarkSolution();
    void updateBookmarkIcon();

    // The data source of both tables.
    int numberOfSections(TableView&) override;
    int numberOfRows(TableView&, int section) override;
    bool canExpandSection(TableView&, int) override { return true; }
    TableViewCell* expandableCell(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
};

} // namespace pellwick

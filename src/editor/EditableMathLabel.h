#pragma once

#include "editor/CaretView.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/View.h"
#include "typeset/MathList.h"
#include "typeset/MathListIndex.h"

#include <QColor>
#include <QPointer>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace pellwick {

class EditableMathLabel;
class MathLabel;
class TapGestureRecognizer;

/// What the owner of an editor hears. Every method is optional.
class EditableMathLabelDelegate {
public:
    virtual ~EditableMathLabelDelegate() = default;
    /// Return was typed.
    virtual void returnPressed(EditableMathLabel*) {}
    /// The formula may have changed.
    virtual void textModified(EditableMathLabel*) {}
    virtual void didBeginEditing(EditableMathLabel*) {}
    virtual void didEndEditing(EditableMathLabel*) {}
};

/// The editable typeset formula: owns a math list, shows it through a typeset label, keeps the
/// caret's place in the nested list (the insertion index), marks the placeholder the caret is on,
/// turns taps into caret moves and takes key input while it is first responder. What each key
/// does to the list is in EditableMathLabelTyping.cpp.
class EditableMathLabel : public View, public KeyInput {
    Q_OBJECT
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(QMarginsF contentInsets READ contentInsets WRITE setContentInsets)
    Q_PROPERTY(pellwick::View* keyboard READ keyboard WRITE setKeyboard)

public:
    explicit EditableMathLabel(const QRectF& frame = {});
    ~EditableMathLabel() override;

    // The formula
    const std::shared_ptr<MathList>& mathList() const { return mathList_; }
    /// Shows `list` (a new empty list for null) with the caret at its end.
    void setMathList(std::shared_ptr<MathList> list);
    void clear();
    /// Every placeholder in `list` and its nested lists shows the white square again.
    static void clearPlaceholders(MathList* list);

    const std::optional<MathListIndex>& insertionIndex() const { return insertionIndex_; }
    MathLabel* label() const { return label_; }
    CaretView* caretView() const { return caretView_; }
    TapGestureRecognizer* tapGestureRecognizer() const { return tap_; }
    QTransform flipTransform() const { return flipTransform_; }

    double fontSize() const;
    void setFontSize(double size);
    QMarginsF contentInsets() const;
    void setContentInsets(const QMarginsF& insets);
    QColor highlightColor() const { return highlightColor_; }

    EditableMathLabelDelegate* delegate() const { return delegate_; }
    void setDelegate(EditableMathLabelDelegate* delegate) { delegate_ = delegate; }
    /// The input view shown while editing; a view that adopts MathKeyboard.
    View* keyboard() const { return keyboard_; }
    void setKeyboard(View* keyboard) { keyboard_ = keyboard; }

    // Editing
    /// Becomes first responder unless it is already.
    void startEditing();
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    View* inputView() const override { return keyboard_; }

    // Key input (the rules)
    bool hasText() const override;
    void insertText(const QString& text) override;
    void deleteBackward() override;
    /// The physical keyboard's caret keys walk every place in reading order, into and out of
    /// every structure; Home and End go to the start and end of the formula.
    void moveCaret(CaretMove move) override;
    /// The atom a one-character key text makes; null for none.
    static std::unique_ptr<MathAtom> atomForCharacter(QChar character);

    // Caret and hit-testing
    /// The index nearest to `point` (editor coordinates); none without a display tree.
    std::optional<MathListIndex> closestIndexToPoint(QPointF point);
    /// Where the caret stands for `index`, in display-tree coordinates (y up); (0, 0) without a
    /// display tree, (-1, -1) for no position.
    QPointF caretRectForIndex(const std::optional<MathListIndex>& index);
    /// Moves the caret to the index nearest to `point` (editor coordinates).
    void moveCaretToPoint(QPointF point);
    /// Puts the caret on the first empty slot in reading order; false, and the caret left where
    /// it was, when there is none.
    bool moveCaretToFirstEmptySlot();
    /// Re-marks the placeholders and places the caret after a change of list or index.
    void insertionPointChanged();

    void enableTap(bool enabled);
    void highlightCharacterAtIndex(const MathListIndex& index);
    void clearHighlights();
    QSizeF mathDisplaySize() const;
    /// Inserts the atoms of `list` at the top-level position nearest to `point`.
    void insertMathList(const MathList& list, QPointF point);

    bool pointInside(const QPointF& point) const override;
    void layoutSubviews() override;

private:
    void tapped(QPointF location);
    /// Measures the formula and places it in the label, slid no further than its width allows.
    void fitLabelToFormula();
    /// Draws the formula slid by `slide_`.
    void placeFormula();
    /// Slides a formula wider than the editor so that the caret at `caret` (editor
    /// coordinates, before sliding) stays in view; answers the caret's place after it.
    QPointF keepInView(QPointF caret);

    // The typing rules' steps.
    void handleExponentButton();
    void handleSubscriptButton();
    void handleScriptButton(SubIndexType type);
    void handleSlashButton();
    void handleRadical(bool withDegree);
    MathListIndex getIndexAfterSpecialStructure(MathListIndex index, SubIndexType type) const;
    /// The place after the radical whose radicand or degree is `part`.
    MathListIndex getOutOfRadical(const MathListIndex& part) const;
    void handleMoveCaretToPrev();
    void handleMoveCaretToNext();
    void removePlaceholderIfPresent();
    bool updatePlaceholderIfPresent(std::unique_ptr<MathAtom>& atom);
    /// Puts `atom` in the place of a placeholder at `index`, with the placeholder's scripts;
    /// answers false, and leaves `atom`, when there is none.
    bool replacePlaceholder(const MathListIndex& index, std::unique_ptr<MathAtom>& atom);
    /// Backspace with the caret at `index`: changes the list and answers the caret's new place,
    /// or none when nothing stands before the caret.
    std::optional<MathListIndex> backspaceAt(const MathListIndex& index);
    /// Backspace after the nucleus of the atom at `place`, before its scripts; answers the
    /// caret's new place.
    MathListIndex removeNucleus(const MathListIndex& place);
    /// Removes part `part` of the atom at `owner`, a structure that holds nothing typed, and
    /// answers where the caret stood before it was typed.
    MathListIndex removeStructure(const MathListIndex& owner, SubIndexType part);
    /// Puts a placeholder back in the part emptied at `place`; answers `place`.
    MathListIndex refill(const MathListIndex& place);
    /// The caret's place before `index` in reading order; none at the start of the formula.
    std::optional<MathListIndex> previousPlace(const MathListIndex& index) const;
    void insertParens();
    void insertAbsValue();
    void insertPair(QChar open, QChar close);
    static bool isTrigFunction(const QString& text);
    /// Every place the caret can rest in the formula, in reading order.
    std::vector<MathListIndex> places() const;
    /// The caret's place, the end of the list when there is none.
    MathListIndex caretIndex() const;
    void listChanged();

    CaretView* caretView_ = nullptr;
    std::optional<MathListIndex> insertionIndex_;
    QTransform flipTransform_;
    std::shared_ptr<MathList> mathList_;
    QColor highlightColor_;
    EditableMathLabelDelegate* delegate_ = nullptr;
    QPointer<View> keyboard_;
    MathLabel* label_ = nullptr;
    TapGestureRecognizer* tap_ = nullptr;
    double slide_ = 0;        // how far the formula is moved sideways to keep the caret in view
    double formulaWidth_ = 0; // the formula's width with room for the caret on both sides
};

} // namespace pellwick

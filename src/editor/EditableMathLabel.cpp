/*
 * Keeps an editable formula on screen: it owns a shared math list, hands it to a child typeset
 * label and tracks the caret as an optional insertion index into the nested list. Taps go through
 * closestIndexToPoint, which flips editor coordinates into the display tree's y-up space. After
 * any change of list or index, insertionPointChanged marks the caret's placeholder, lays the label
 * out again, asks caretRectForIndex where the caret stands and maps that back through
 * flipTransform_. A formula wider than the editor is slid sideways by slide_, within what
 * formulaWidth_ allows, so that keepInView can keep the caret off the edges.
 */
#include "editor/EditableMathLabel.h"

#include "editor/CaretPlaces.h"
#include "editor/DisplayEditing.h"
#include "editor/EmptySlots.h"
#include "editor/MathKeyboard.h"
#include "editor/MathListEditing.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/MathLabel.h"
#include "typeset/MathSymbols.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(EditableMathLabel);

namespace {
constexpr double defaultFontSize = 30;

MathKeyboard* asKeyboard(View* view) {
    return dynamic_cast<MathKeyboard*>(view);
}
} // namespace

EditableMathLabel::EditableMathLabel(const QRectF& frame)
    : View(frame) {
    tap_ = new TapGestureRecognizer;
    tap_->addAction([this](GestureRecognizer& g) { tapped(g.locationIn(this)); });
    addGestureRecognizer(this, tap_);
    // label_ and caretView_ are still null here, so this call only gives mathList_ an empty list
    // and insertionPointChanged returns at once; the call at the end of the constructor hands the
    // list to the label.
    setMathList(nullptr);
    setUserInteractionEnabled(true);

    // The label stays the editor's size and clear, on the editor's own background: a formula
    // wider than the editor slides inside it, so that a key costs what the editor shows however
    // long the formula grows.
    label_ = new MathLabel(bounds());
    label_->setFontSize(defaultFontSize);
    label_->setTextColor(Qt::white);
    label_->setUserInteractionEnabled(false);
    label_->setTextAlignment(MathTextAlignment::Center);
    addSubview(label_);
    // Maps display-tree points (y up) to editor points (y down): y' = height − y, so with a height
    // of 100 a caret at y 30 is drawn at y 70.
    flipTransform_ = QTransform(1, 0, 0, -1, 0, bounds().height());

    caretView_ = new CaretView(this);
    caretView_->setCaretColor(Qt::white);
    highlightColor_ = QColor::fromRgbF(0.8f, 0, 0, 1);
    setMathList(nullptr);
}

EditableMathLabel::~EditableMathLabel() {
    // The caret is ours also while it is out of the view tree.
    if (!caretView_->superview())
        delete caretView_;
}

// --- the formula ---------------------------------------------------------------------------

void EditableMathLabel::setMathList(std::shared_ptr<MathList> list) {
    // mathList_ is never null after this, which is why hasText and the rest dereference it without
    // a check.
    mathList_ = list ? std::move(list) : std::make_shared<MathList>();
    if (label_)
        label_->setMathList(mathList_);
    // The caret goes to the end of the top level: for three atoms, position 3.
    insertionIndex_ = MathListIndex::at(mathList_->size());
    insertionPointChanged();
}

void EditableMathLabel::clear() {
    setMathList(nullptr);
    insertionPointChanged();
}

void EditableMathLabel::clearPlaceholders(MathList* list) {
    if (!list)
        return;
    // Recurses into both scripts, a radical's degree and radicand, and a fraction's parts; absent
    // parts come back as null and stop at the check above.
    for (const auto& atom : *list) {
        if (atom->type() == MathAtomType::Placeholder)
            atom->setNucleus(MathAtomFactory::staticText(MathSymbols::whiteSquare));
        clearPlaceholders(atom->superscript());
        clearPlaceholders(atom->subscript());
        if (auto* radical = atom->as<RadicalAtom>()) {
            clearPlaceholders(radical->degree());
            clearPlaceholders(&radical->radicand());
        }
        if (auto* fraction = atom->as<FractionAtom>()) {
            clearPlaceholders(&fraction->numerator());
            clearPlaceholders(&fraction->denominator());
        }
    }
}

bool EditableMathLabel::hasText() const {
    return !mathList_->isEmpty();
}

double EditableMathLabel::fontSize() const {
    return label_ ? label_->fontSize() : defaultFontSize;
}

void EditableMathLabel::setFontSize(double size) {
    label_->setFontSize(size);
    caretView_->setFontSize(size);
    setTintColor(Qt::white);
    insertionPointChanged();
}

QMarginsF EditableMathLabel::contentInsets() const {
    return label_->contentInsets();
}

void EditableMathLabel::setContentInsets(const QMarginsF& insets) {
    label_->setContentInsets(insets);
}

void EditableMathLabel::layoutSubviews() {
    View::layoutSubviews();
    fitLabelToFormula();
    // Rebuilt here because the editor's height, which the flip depends on, may have changed.
    flipTransform_ = QTransform(1, 0, 0, -1, 0, bounds().height());
    label_->layoutIfNeeded();
    insertionPointChanged();
}

// --- responder lifecycle -------------------------------------------------------------------

void EditableMathLabel::startEditing() {
    if (!isFirstResponder())
        becomeFirstResponder();
}

bool EditableMathLabel::becomeFirstResponder() {
    if (!View::becomeFirstResponder())
        return false;
    // The first tap clears the index (see tapped), so editing that starts from a tap puts the
    // caret at the end.
    if (!insertionIndex_)
        insertionIndex_ = MathListIndex::at(mathList_->size());
    if (MathKeyboard* keys = asKeyboard(keyboard_))
        keys->startedEditing(this);
    insertionPointChanged();
    if (delegate_)
        delegate_->didBeginEditing(this);
    return true;
}

bool EditableMathLabel::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // The keyboard hears of the end before the view gives up first responder, while
    // isFirstResponder is still true.
    if (MathKeyboard* keys = asKeyboard(keyboard_))
        keys->finishedEditing(this);
    const bool resigned = View::resignFirstResponder();
    insertionPointChanged();
    if (delegate_)
        delegate_->didEndEditing(this);
    return resigned;
}

// --- taps and the caret --------------------------------------------------------------------

void EditableMathLabel::tapped(QPointF location) {
    if (isFirstResponder()) {
        // A tap that hits nothing the display can place falls back to the end of the formula.
        insertionIndex_ = closestIndexToPoint(location);
        if (!insertionIndex_)
            insertionIndex_ = MathListIndex::at(mathList_->size());
        caretView_->showHandle(false);
        insertionPointChanged();
    } else {
        // The first tap starts editing with the caret at the end; later taps place it.
        insertionIndex_.reset();
        caretView_->showHandle(false);
        startEditing();
    }
}

void EditableMathLabel::moveCaretToPoint(QPointF point) {
    insertionIndex_ = closestIndexToPoint(point);
    caretView_->showHandle(false);
    insertionPointChanged();
}

bool EditableMathLabel::moveCaretToFirstEmptySlot() {
    const auto slot = firstEmptySlot(*mathList_, label_->labelMode() == MathLabelMode::Display);
    if (!slot)
        return false;
    insertionIndex_ = *slot;
    caretView_->showHandle(false);
    insertionPointChanged();
    return true;
}

std::optional<MathListIndex> EditableMathLabel::closestIndexToPoint(QPointF point) {
    label_->layoutIfNeeded();
    const MathListDisplay* root = label_->displayList();
    if (!root)
        return std::nullopt;
    // The display tree's y points up from the bottom of the label.
    const QPointF inLabel = convertPointTo(point, label_);
    // Same flip as flipTransform_, but with the label's height: for a height of 100, a tap at y 30
    // becomes y 70.
    const QPointF flipped(inLabel.x(), label_->bounds().height() - inLabel.y());
    return pellwick::closestIndexToPoint(*root, flipped);
}

QPointF EditableMathLabel::caretRectForIndex(const std::optional<MathListIndex>& index) {
    label_->layoutIfNeeded();
    const MathListDisplay* root = label_->displayList();
    // Without a display tree this answers (0, 0), not noCaretPosition, so insertionPointChanged
    // still places the caret, at the label's bottom-left corner.
    if (!root)
        return {0, 0};
    return caretPositionForIndex(*root, index);
}

void EditableMathLabel::insertionPointChanged() {
    if (!caretView_ || !label_)
        return; // still being made
    if (!isFirstResponder()) {
        caretView_->removeFromSuperview();
        return;
    }
    // Every placeholder is reset to white first, so at most the one under the caret ends up black.
    clearPlaceholders(mathList_.get());
    // A caret on an empty slot, or just behind one, stands on it and shows it black.
    if (insertionIndex_)
        insertionIndex_ = restingPlace(*mathList_, *insertionIndex_);
    if (MathAtom* atom = atomAtListIndex(*mathList_, insertionIndex_);
        atom && atom->type() == MathAtomType::Placeholder)
        atom->setNucleus(MathAtomFactory::staticText(MathSymbols::blackSquare));
    // The nuclei may have changed: lay out before asking where the caret goes.
    label_->invalidate();
    fitLabelToFormula();
    const QPointF caret = caretRectForIndex(insertionIndex_);
    // With no position the caret view keeps its old place and is not added to the view tree.
    if (caret == noCaretPosition)
        return;
    caretView_->setPosition(keepInView(flipTransform_.map(caret)));
    if (!caretView_->superview()) {
        addSubview(caretView_);
        setNeedsDisplay();
    }
    caretView_->delayBlink();
}

namespace {
constexpr double viewEdge = 20; // room kept between the caret and the editor's sides
}

void EditableMathLabel::fitLabelToFormula() {
    label_->setFrame(QRectF(QPointF(0, 0), bounds().size()));
    const double width = bounds().width();
    // A formula 300 wide needs 340: room for the caret at viewEdge on each side.
    const double needed = label_->sizeThatFits({}).width() + 2 * viewEdge;
    formulaWidth_ = std::max(width, needed);
    // The slide stays in [width − formulaWidth_, 0]: for an editor 200 wide and a formula needing
    // 340, in [−140, 0]; a formula that fits gives [0, 0], so it never slides.
    slide_ = std::clamp(slide_, width - formulaWidth_, 0.0);
    placeFormula();
}

void EditableMathLabel::placeFormula() {
    // Centred as in a label as wide as the formula, that label slid by `slide_`.
    label_->setContentOffset({slide_ + (formulaWidth_ - bounds().width()) / 2, 0});
}

QPointF EditableMathLabel::keepInView(QPointF caret) {
    const double width = bounds().width();
    double slide = slide_;
    // For an editor 200 wide, a caret at x 190 lies past 180, so the slide drops by 10 and the
    // caret comes back to 180.
    if (caret.x() > width - viewEdge)
        slide -= caret.x() - (width - viewEdge);
    else if (caret.x() < viewEdge)
        slide += viewEdge - caret.x();
    // The clamp can stop the slide short, leaving the caret nearer the edge than viewEdge at
    // either end of the formula.
    slide = std::clamp(slide, width - formulaWidth_, 0.0);
    if (slide != slide_) {
        // The caret moves by exactly what the formula moved, so it stays on the same spot of the
        // formula.
        caret.rx() += slide - slide_;
        slide_ = slide;
        placeFormula();
    }
    return caret;
}

void EditableMathLabel::enableTap(bool enabled) {
    tap_->setEnabled(enabled);
}

void EditableMathLabel::highlightCharacterAtIndex(const MathListIndex& index) {
    label_->layoutIfNeeded();
    if (MathListDisplay* root = label_->displayList()) {
        pellwick::highlightCharacterAtIndex(*root, index, highlightColor_);
        label_->setNeedsDisplay();
    }
}

void EditableMathLabel::clearHighlights() {
    label_->invalidate();
}

QSizeF EditableMathLabel::mathDisplaySize() const {
    return label_->sizeThatFits(label_->bounds().size());
}

void EditableMathLabel::insertMathList(const MathList& list, QPointF point) {
    const auto nearest = closestIndexToPoint(point);
    // Only the top-level atom position of the nearest index is kept: a tap inside a fraction at
    // position 2 inserts before that fraction, at position 2.
    MathListIndex index = MathListIndex::at(nearest ? nearest->atomPosition() : mathList_->size());
    for (const auto& atom : list) {
        // Each atom is cloned, so `list` is left as it was; the index moves on each time, so
        // inserting a and b at 2 puts a at 2, b at 3 and the caret at 4.
        insertAtomAtListIndex(*mathList_, atom->clone(), index);
        index = index.next();
    }
    label_->setMathList(mathList_);
    insertionIndex_ = index;
    insertionPointChanged();
}

bool EditableMathLabel::pointInside(const QPointF& point) const {
    if (View::pointInside(point))
        return true;
    // The caret's handle may hang below the editor.
    return caretView_->superview() == this &&
           caretView_->pointInside(convertPointTo(point, caretView_));
}

} // namespace pellwick

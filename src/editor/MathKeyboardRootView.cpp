#include "editor/MathKeyboardRootView.h"

#include "editor/PopupBalloon.h"
#include "platform/Log.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/ShapeLayer.h"

#include <mutex>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathKeyboardRootView);

const std::array<const char*, MathKeyboardRootView::pageCount> MathKeyboardRootView::pageFiles = {
    "KeyboardPage", "KeyboardPageTab2", "KeyboardPageTab3", "KeyboardPageTab4"};

const QColor MathKeyboardRootView::tabColor = QColor(237, 231, 251);
const QColor MathKeyboardRootView::selectedTabColor = QColor(218, 203, 253);
const QColor MathKeyboardRootView::balloonColor = QColor(222, 215, 242);
const QColor MathKeyboardRootView::highlightColor = QColor(199, 191, 221);

namespace {

// The first top-level object of an interface file as a `T`; the others are not kept.
template <class T>
T* loadFirst(const QString& name, const Bundle& bundle, QObject* owner) {
    auto file = InterfaceFile::load(name, bundle);
    if (!file) {
        logLine(file.error());
        return nullptr;
    }
    auto made = file->instantiate(owner);
    if (!made) {
        logLine(made.error());
        return nullptr;
    }
    T* first = made->empty() ? nullptr : qobject_cast<T*>(made->front());
    for (QObject* object : *made)
        if (object != first)
            delete object;
    if (!first)
        logLine(QStringLiteral("interface file %1 does not begin with a %2")
                    .arg(name, QString::fromLatin1(T::staticMetaObject.className())));
    return first;
}

} // namespace

MathKeyboardRootView::MathKeyboardRootView(const QRectF& frame)
    : View(frame) {}

MathKeyboardRootView::~MathKeyboardRootView() {
    closePopup();
}

Bundle MathKeyboardRootView::getMathKeyboardResourcesBundle() {
    return Bundle::main();
}

MathKeyboardRootView* MathKeyboardRootView::sharedInstance() {
    // Made once; it lives as long as the program.
    static MathKeyboardRootView* const instance = load();
    return instance;
}

MathKeyboardRootView* MathKeyboardRootView::load() {
    auto* root = loadFirst<MathKeyboardRootView>(QStringLiteral("MathKeyboardRootView"),
                                                 getMathKeyboardResourcesBundle(), nullptr);
    if (!root) {
        // Still a keyboard, without its tabs, so that typing goes on.
        root = new MathKeyboardRootView(QRectF(0, 0, 390, 300));
        root->awakeFromNib();
    }
    return root;
}

void MathKeyboardRootView::awakeFromNib() {
    const Bundle bundle = getMathKeyboardResourcesBundle();
    View* container = contentView ? contentView.data() : this;
    for (const char* name : pageFiles) {
        KeyboardPage* page = loadFirst<KeyboardPage>(QString::fromLatin1(name), bundle, this);
        if (!page) // already said which file and why; the page stays empty
            page = new KeyboardPage;
        // Every tab switch fades pages in and out: their pictures are drawn in idle time.
        page->layer().setDrawnAhead(true);
        keyboards_.push_back(page);
    }
    currentTab_ = -1;
    // Only the first page shows at first; the others come in when their tab is picked.
    for (KeyboardPage* page : keyboards_) {
        addFullSizeView(page, container);
        page->setHidden(true);
    }
    if (popMaskView)
        popMaskView->setHidden(true);
    switchKeyboard(0);
    subDirectLeft_ = true;
    keyArray_.clear();
    isPopupSubKeyView_ = false;
}

void MathKeyboardRootView::addFullSizeView(View* view, View* container) {
    container->addSubview(view);
    autolayout::pinEdges(view, 0, container);
}

// Pages

Button* MathKeyboardRootView::tabButton(int index) const {
    switch (index) {
    case 0:
        return numbersTab;
    case 1:
        return operationsTab;
    case 2:
        return functionsTab;
    case 3:
        return lettersTab;
    default:
        return nullptr;
    }
}

void MathKeyboardRootView::greyTabButtons() {
    for (int i = 0; i < pageCount; ++i)
        if (Button* tab = tabButton(i))
            tab->setBackgroundColor(tabColor);
}

void MathKeyboardRootView::switchKeyboard(int index) {
    greyTabButtons();
    if (Button* tab = tabButton(index))
        tab->setBackgroundColor(selectedTabColor);
    switchMathKeyboard(index);
}

void MathKeyboardRootView::switchTabs(QObject* sender) {
    if (auto* view = qobject_cast<View*>(sender))
        switchKeyboard(view->tag());
}

void MathKeyboardRootView::switchMathKeyboard(int index) {
    if (index < 0 || index >= int(keyboards_.size()) || index == currentTab_)
        return;
    currentTab_ = index;
    assignAndAnimateKeyboard(index);
}

void MathKeyboardRootView::assignAndAnimateKeyboard(int index) {
    KeyboardPage* incoming = keyboards_.at(size_t(index));
    KeyboardPage* outgoing = currentKeyboard_;
    incoming->setHidden(false);
    incoming->setAlpha(0.5);
    if (outgoing)
        outgoing->setAlpha(1.0);
    const QPointer<MathKeyboardRootView> self(this);
    View::animate(
        0.1,
        [incoming, outgoing] {
            incoming->setAlpha(1.0);
            if (outgoing && outgoing != incoming)
                outgoing->setAlpha(0.5);
        },
        [self](bool) {
            // Pages behind the opaque front page cannot be seen; not drawing them keeps a
            // key's popup quick to draw.
            if (self)
                for (KeyboardPage* page : self->keyboards_)
                    page->setHidden(page != self->currentKeyboard_);
        });
    if (View* container = incoming->superview())
        container->bringSubviewToFront(incoming);
    currentKeyboard_ = incoming;
}

// Editing hooks

void MathKeyboardRootView::startedEditing(View* editor) {
    for (KeyboardPage* page : keyboards_)
        page->setTextView(editor);
}

void MathKeyboardRootView::finishedEditing(View*) {
    for (KeyboardPage* page : keyboards_)
        page->setTextView(nullptr);
}

// Popup

QPainterPath MathKeyboardRootView::getBezierPathOfPopViewFrom(const QRectF& key) {
    const PopupBalloon balloon = PopupBalloon::around(key, int(keyArray_.size()), frame().width());
    subDirectLeft_ = balloon.opensRight;
    popSubViewFrame_ = balloon.rowFrame;
    return balloon.path;
}

void MathKeyboardRootView::showPopupViewWith(const MathKeyboardModels& keys, View* sender) {
    if (!sender)
        return;
    if (popMaskView)
        popMaskView->setHidden(false);
    const QRectF key = sender->convertRectTo(sender->bounds(), this);
    closePopup();
    keyArray_ = keys;

    const QPainterPath path = getBezierPathOfPopViewFrom(key);
    popLayer_ = std::make_shared<ShapeLayer>();
    // The layer's space is the root view's, as if it had no bounds of its own at (0, 0); real
    // bounds keep the balloon inside what gets drawn.
    const QRectF area = path.boundingRect();
    popLayer_->setBounds(area);
    popLayer_->setPosition(area.center());
    popLayer_->setPath(path);
    popLayer_->setStrokeColor(Qt::white);
    popLayer_->setShadowColor(Qt::black);
    popLayer_->setShadowOffset(QSizeF(5, 5));
    popLayer_->setFillColor(balloonColor);
    layer().addSublayer(popLayer_);

    popSubView_ = new View(popSubViewFrame_);
    const QSizeF size = sender->frame().size();
    const int n = int(keyArray_.size());
    for (int k = 0; k < n; ++k) {
        const auto& model = keyArray_[size_t(subDirectLeft_ ? k : n - 1 - k)];
        if (Button* button = model->keyBtn()) {
            button->setFrame(QRectF(size.width() * k, 0, size.width(), size.height()));
            popSubView_->addSubview(button);
        }
    }
    updatePopupView(0);
    addSubview(popSubView_);
    isPopupSubKeyView_ = true;
}

void MathKeyboardRootView::updatePopupView(int index) {
    for (int i = 0; i < int(keyArray_.size()); ++i)
        if (Button* button = keyArray_[size_t(i)]->keyBtn())
            button->setBackgroundColor(i == index ? highlightColor : QColor(Qt::transparent));
}

void MathKeyboardRootView::closePopup() {
    if (popSubView_) {
        // The alternatives' buttons belong to their models, not to the row.
        const std::vector<View*> buttons = popSubView_->subviews();
        for (View* button : buttons)
            button->removeFromSuperview();
        delete popSubView_;
        popSubView_ = nullptr;
    }
    if (popLayer_) {
        popLayer_->removeFromSuperlayer();
        popLayer_.reset();
    }
}

void MathKeyboardRootView::hidePopView() {
    closePopup();
}

int MathKeyboardRootView::getIndexOfSubViewByTouchLocation(const QPointF& point) const {
    return PopupBalloon::slotAt(popSubViewFrame_, int(keyArray_.size()), point.x());
}

// Touches

MathKeyboardModel* MathKeyboardRootView::alternativeUnder(const TouchSet& touches) const {
    // Only a popup on screen is tracked: a touch elsewhere must not commit the last one again.
    if (!popSubView_ || touches.empty() || keyArray_.empty())
        return nullptr;
    const int n = int(keyArray_.size());
    const int slot = getIndexOfSubViewByTouchLocation(touches.back()->locationIn(this));
    return keyArray_[size_t(subDirectLeft_ ? slot : n - 1 - slot)].get();
}

void MathKeyboardRootView::touchesBegan(const TouchSet& touches, const TouchEvent&) {
    if (MathKeyboardModel* alternative = alternativeUnder(touches))
        for (size_t i = 0; i < keyArray_.size(); ++i)
            if (keyArray_[i].get() == alternative)
                updatePopupView(int(i));
}

void MathKeyboardRootView::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    touchesBegan(touches, event);
}

void MathKeyboardRootView::commit(MathKeyboardModel& alternative) {
    if (alternative.action())
        alternative.action()();
    else if (currentKeyboard_)
        currentKeyboard_->keyPressed(alternative.keyBtn());
}

void MathKeyboardRootView::touchesEnded(const TouchSet& touches, const TouchEvent&) {
    if (MathKeyboardModel* under = alternativeUnder(touches)) {
        // The alternatives stay alive while their action runs, whatever it does to the keyboard.
        const MathKeyboardModels alive = keyArray_;
        commit(*under);
    }
    hidePopView();
    if (popMaskView)
        popMaskView->setHidden(true);
}

void MathKeyboardRootView::touchesCancelled(const TouchSet&, const TouchEvent&) {
    // An interrupted touch is not a choice: the popup closes and nothing is typed.
    hidePopView();
    if (popMaskView)
        popMaskView->setHidden(true);
}

} // namespace pellwick

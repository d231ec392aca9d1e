/*
 * Draws one key of the maths keyboard and turns its settings into the popup's alternatives. The
 * four setters only store a value and ask for layout, and setupKey then brings the inner button
 * and the expand mark in line with those values on each layout pass. On a touch going down the key
 * builds its alternatives once, from its title, and hands them to the keyboard root view, found
 * among its superviews or else the shared one. Moves, lifts and cancels go straight to that root
 * view, which tracks the finger over the popup row.
 */
#include "editor/MathKeyboardButton.h"

#include "editor/KeyboardPage.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyInput.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathKeyboardButton);

namespace {

// Side of the square expand mark in the key's top-right corner: on a key 60 wide it covers x 50 to
// 60 and y 0 to 10.
constexpr double expandMarkSize = 10;

// Inserts `text` into the editor of `page`, if it has one.
MathKeyboardModel::Callback inserting(QPointer<KeyboardPage> page, QString text) {
    // The page is held by QPointer, so a page destroyed before the alternative is committed makes
    // the callback do nothing; an editor that does not adopt KeyInput is skipped too.
    return [page, text] {
        if (page)
            if (auto* editor = dynamic_cast<KeyInput*>(page->textView()))
                editor->insertText(text);
    };
}

// Runs a key action of `page` with `key` as its sender.
MathKeyboardModel::Callback calling(QPointer<KeyboardPage> page, QPointer<MathKeyboardButton> key,
                                    void (KeyboardPage::*action)(QObject*)) {
    // The key reaches the action as its sender through a QPointer, so it arrives as null if the
    // key is gone; only a missing page stops the call.
    return [page, key, action] {
        if (page)
            (page->*action)(key);
    };
}

} // namespace

MathKeyboardButton::MathKeyboardButton(const QRectF& frame)
    : View(frame)
    , keyBtn_(new Button)
    , expandMarkIV_(new ImageView) {
    keyBtn_->setUserInteractionEnabled(false);
    keyBtn_->setFont(Fonts::system(20));
    addSubview(keyBtn_);
    addSubview(expandMarkIV_); // above the key's button
    expandMarkIV_->setContentMode(ContentMode::ScaleAspectFit);
    expandMarkIV_->setImage(imageNamed(QStringLiteral("expandMark")));
    setupKey();
}

MathKeyboardButton::~MathKeyboardButton() = default;

void MathKeyboardButton::setTitleStr(const QString& title) {
    titleStr_ = title;
    setNeedsLayout();
}

void MathKeyboardButton::setImage(const Image& image) {
    image_ = image;
    setNeedsLayout();
}

void MathKeyboardButton::setTintCol(const QColor& colour) {
    tintCol_ = colour;
    setNeedsLayout();
}

void MathKeyboardButton::setHasMultiKey(bool multi) {
    hasMultiKey_ = multi;
    setNeedsLayout();
}

void MathKeyboardButton::layoutSubviews() {
    setupKey();
}

void MathKeyboardButton::setupKey() {
    // Runs on every layout pass: only what changed is set, so that a key's title is not laid
    // out and drawn again each time.
    const QSizeF size = frame().size();
    const QRectF whole(QPointF(0, 0), size);
    if (keyBtn_->frame() != whole)
        keyBtn_->setFrame(whole);
    // An image, when set, wins: the button then shows no title, and the tint goes to the image
    // instead of the title's colour.
    const bool showsImage = !image_.isNull();
    if (showsImage != !keyBtn_->image().isNull() ||
        (showsImage && !keyBtn_->image().isIdenticalTo(image_)))
        keyBtn_->setImage(showsImage ? image_ : Image());
    const QString title = showsImage ? QString() : titleStr_;
    if (keyBtn_->title() != title)
        keyBtn_->setTitle(title);
    if (showsImage && keyBtn_->tintColor() != tintCol_)
        keyBtn_->setTintColor(tintCol_);
    if (!showsImage && keyBtn_->titleColor() != tintCol_)
        keyBtn_->setTitleColor(tintCol_);
    const QRectF mark(size.width() - expandMarkSize, 0, expandMarkSize, expandMarkSize);
    if (expandMarkIV_->frame() != mark)
        expandMarkIV_->setFrame(mark);
    // Equal values here mean a mismatch: hidden while the key has alternatives, or shown while it
    // has none.
    if (expandMarkIV_->isHidden() == hasMultiKey_)
        expandMarkIV_->setHidden(!hasMultiKey_);
}

MathKeyboardRootView* MathKeyboardButton::rootView() const {
    for (View* v = superview(); v; v = v->superview())
        if (auto* root = qobject_cast<MathKeyboardRootView*>(v))
            return root;
    return MathKeyboardRootView::sharedInstance();
}

std::shared_ptr<MathKeyboardModel>
MathKeyboardButton::makeKeyModel(const QString& title, const Image* image,
                                 MathKeyboardModel::Callback action) {
    auto model = std::make_shared<MathKeyboardModel>();
    auto* button = new Button;
    button->setUserInteractionEnabled(false);
    if (image) {
        button->setImage(*image);
    } else {
        button->setTitle(title);
        button->setTitleColor(QColor(2, 2, 2));
        button->setFont(Fonts::system(22));
    }
    model->setKeyBtn(button);
    model->setAction(std::move(action));
    return model;
}

void MathKeyboardButton::buildKeyList() {
    // The alternatives are made once; setKeyList with no list makes the next touch build them
    // again, with whatever page is current then.
    if (keyList_)
        return;
    MathKeyboardRootView* root = rootView();
    const QPointer<KeyboardPage> page = root ? root->currentKeyboard() : nullptr;
    const QPointer<MathKeyboardButton> self(this);
    const QString& t = titleStr_;
    MathKeyboardModels list;
    // Title alternatives made without an action are committed by the root view handing their
    // button to the current page's keyPressed.
    auto title = [&](const QString& text, MathKeyboardModel::Callback action = {}) {
        list.push_back(makeKeyModel(text, nullptr, std::move(action)));
    };
    auto picture = [&](const Image& image, MathKeyboardModel::Callback action) {
        list.push_back(makeKeyModel({}, &image, std::move(action)));
    };
    // The root is held by QPointer, so a page-switch alternative does nothing once the keyboard is
    // gone.
    auto toPage = [root = QPointer<MathKeyboardRootView>(root)](int index) {
        return [root, index] {
            if (root)
                root->switchMathKeyboard(index);
        };
    };

    // AC types the word reset into the editor instead of its own title.
    if (t == QLatin1String("AC")) {
        title(t, inserting(page, QStringLiteral("reset")));
    } else if (t == QLatin1String("x") && hasMultiKey_) {
        title(QStringLiteral("x"));
        title(QStringLiteral("y"));
        title(QStringLiteral("z"));
    } else if (t == QLatin1String("exponent")) {
        picture(imageNamed(QStringLiteral("Exponent")),
                calling(page, self, &KeyboardPage::exponentPressed));
        picture(imageNamed(QStringLiteral("exponent2")), inserting(page, QStringLiteral("^2")));
        picture(imageNamed(QStringLiteral("exponent3")), inserting(page, QStringLiteral("^3")));
    } else if (t == QLatin1String(".") && hasMultiKey_) {
        title(QStringLiteral("."));
        title(QStringLiteral(","));
    } else if (t == QLatin1String("backspace")) {
        picture(image_, calling(page, self, &KeyboardPage::backspacePressed));
    } else if (t == QLatin1String("enter")) {
        picture(image_, calling(page, self, &KeyboardPage::enterPressed));
    } else if (t == QLatin1String("send")) {
        picture(image_, calling(page, self, &KeyboardPage::dismissPressed));
    } else if (t == QLatin1String("special") || t == QLatin1String("xyz") ||
               t == QLatin1String("123")) {
        // The three page-switch alternatives, rotated so the first leads to the next page.
        auto radical = [&] {
            auto model = std::make_shared<MathKeyboardModel>();
            auto* button = new Button;
            button->setUserInteractionEnabled(false);
            button->setImage(imageNamed(QStringLiteral("Sqrt with Power")));
            model->setKeyBtn(button);
            model->setAction(toPage(1));
            list.push_back(model);
        };
        auto letters = [&] { title(QStringLiteral("xyz"), toPage(2)); };
        auto numbers = [&] { title(QStringLiteral("123"), toPage(0)); };
        // With tag 1, for example, the row reads xyz, 123, radical, and the first choice leads to
        // page 2.
        if (tag() == 0) {
            radical();
            letters();
            numbers();
        } else if (tag() == 1) {
            letters();
            numbers();
            radical();
        } else {
            numbers();
            radical();
            letters();
        }
    } else {
        // Any other title, an empty one included, gives one alternative showing that title and
        // having no action.
        title(t);
    }
    keyList_ = std::move(list);
}

void MathKeyboardButton::tappedKey() {
    MathKeyboardRootView* root = rootView();
    if (!root)
        return;
    if (!keyList_)
        buildKeyList();
    // The key itself is the sender, so the balloon is drawn over this key's frame.
    root->showPopupViewWith(*keyList_, this);
}

void MathKeyboardButton::touchesBegan(const TouchSet&, const TouchEvent&) {
    // The popup opens on touch-down rather than on release, so the finger can slide straight onto
    // an alternative.
    tappedKey();
}

void MathKeyboardButton::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    // The root view owns the popup, so it decides which slot the finger is over and what lifting
    // it commits.
    if (MathKeyboardRootView* root = rootView())
        root->touchesMoved(touches, event);
}

void MathKeyboardButton::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    if (MathKeyboardRootView* root = rootView())
        root->touchesEnded(touches, event);
}

void MathKeyboardButton::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    // An interrupted touch closes the popup without committing anything.
    if (MathKeyboardRootView* root = rootView())
        root->touchesCancelled(touches, event);
}

} // namespace pellwick

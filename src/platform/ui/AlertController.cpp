/*
 * Builds and runs an alert screen. loadView makes the dimmed full-size root view and hands it a
 * callback that runs layoutBox. viewDidLoad builds the rounded box with its two labels, plus one
 * button and one separator for each action, so only actions added before the view loads get a
 * button. layoutBox stacks the text, places the buttons and centres the box. A button tap goes
 * through choose, which takes only the first choice, dismisses the controller and runs that
 * action's handler once the dismissal completes.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/OwnerLayoutView.h"
#include "platform/ui/Window.h"

namespace pellwick {

namespace {
constexpr double buttonHeight = 44;
constexpr double padding = 16;
const QColor separatorColor(60, 60, 67, 80);
} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : message_(message)
    , style_(style) {
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

AlertController::~AlertController() = default;

void AlertController::addAction(AlertAction action) {
    actions_.push_back(std::move(action));
}

Button* AlertController::buttonForAction(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertController::loadView() {
    auto* v = new OwnerLayoutView(
        *this, [this] { layoutBox(); }, QRectF(QPointF(0, 0), Window::defaultSize));
    v->setBackgroundColor(QColor(0, 0, 0, 100));
    setView(v);
}

void AlertController::viewDidLoad() {
    ViewController::viewDidLoad();
    box_ = new View;
    box_->setBackgroundColor(QColor(242, 242, 247));
    box_->layer().setCornerRadius(14);
    box_->setClipsToBounds(true);
    titleLabel_ = new Label;
    titleLabel_->setFont(Fonts::system(17, QFont::DemiBold));
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setText(title());
    messageLabel_ = new Label;
    messageLabel_->setFont(Fonts::system(13));
    messageLabel_->setTextAlignment(Qt::AlignHCenter);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const AlertAction& a = actions_[i];
        auto* b = new Button(QRectF(), Button::Type::Custom);
        b->setTitle(a.title);
        const bool destructive = a.style == AlertAction::Style::Destructive;
        b->setTitleColor(destructive ? QColor(255, 59, 48) : QColor(0, 122, 255));
        b->setTitleColor(QColor(0, 0, 0, 90), ControlState::Highlighted);
        b->setFont(Fonts::system(17, a.style == AlertAction::Style::Cancel ? QFont::DemiBold
                                                                           : QFont::Normal));
        // The button keeps the action's index rather than a reference into actions_, and choose
        // checks that index against actions_ again.
        b->addAction([this, i](Control&, const TouchEvent*) { choose(i); },
                     ControlEvent::TouchUpInside);
        auto* line = new View;
        line->setBackgroundColor(separatorColor);
        box_->addSubview(line);
        box_->addSubview(b);
        buttons_.push_back(b);
        separators_.push_back(line);
    }
    view()->addSubview(box_);
    layoutBox();
}

void AlertController::layoutBox() {
    // The root view's layout callback can run before viewDidLoad has built the box, and with no
    // box there is nothing to place.
    if (!box_)
        return;
    const double inner = boxWidth - 2 * padding;
    double y = padding + 4;
    // Each label with text takes its fitted height plus a 4 point gap, while an empty label gets a
    // zero-height frame and adds no space. Example with inner 238: a 22 high title sits at y 20
    // and a 16 high message at y 46, so y ends at 66, and at 78 after the next step.
    for (Label* l : {titleLabel_, messageLabel_}) {
        if (l->text().isEmpty()) {
            l->setFrame(QRectF(padding, y, inner, 0));
            continue;
        }
        const double h = l->sizeThatFits(QSizeF(inner, 0)).height();
        l->setFrame(QRectF(padding, y, inner, h));
        y += h + 4;
    }
    y += padding - 4;
    // Exactly two buttons share one row, 135 points wide each, at x 0 and 135. One, three or more
    // buttons are stacked full width, 44 high each.
    const bool sideBySide = buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QRectF frame;
        if (sideBySide)
            frame = QRectF(i * boxWidth / 2, y, boxWidth / 2, buttonHeight);
        else
            frame = QRectF(0, y + i * buttonHeight, boxWidth, buttonHeight);
        buttons_[i]->setFrame(frame);
        // Side by side, the first line runs above both buttons and the second divides them.
        separators_[i]->setFrame(sideBySide && i == 1
                                     ? QRectF(frame.left(), frame.top(), 0.5, buttonHeight)
                                     : QRectF(0, frame.top(), boxWidth, 0.5));
    }
    // The box height is the final y: with two buttons and the example above it is 78 + 44 = 122,
    // and with three it is 78 + 132 = 210.
    y += sideBySide ? buttonHeight : buttonHeight * buttons_.size();
    const QRectF b = view()->bounds();
    box_->setFrame(QRectF(b.center().x() - boxWidth / 2, b.center().y() - y / 2, boxWidth, y));
}

void AlertController::choose(std::size_t index) {
    // chosen_ makes repeated taps during the dismissal do nothing.
    if (chosen_ || index >= actions_.size())
        return;
    chosen_ = true;
    // The action is copied into the completion, so the handler and its argument no longer depend
    // on actions_ or on the controller when the dismissal finishes.
    const AlertAction action = actions_[index];
    dismiss(true, [action] {
        if (action.handler)
            action.handler(action);
    });
}

} // namespace pellwick

/*
 * Shows a self-closing alert card over a host view. show creates the popup at the host's bounds,
 * lays it out, fades it in and starts a timer that closes it after the options' duration. The
 * constructor builds the dark veil, the white card with title, message and button, and the badge,
 * which is a child of the popup itself so that it can straddle the card's top edge. The popup
 * closes from the button, from a tap outside both card and badge, or from the timer. close works
 * only once: it fades the popup out and then deletes it.
 */
#include "platform/ui/AlertPopup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPainter>
#include <QPointer>

namespace pellwick {

namespace {

constexpr double iconSide = 56;
constexpr double padding = 20;

QColor styleColor(AlertPopup::Style style) {
    // The entries follow Style's values 0 to 3 (Success, Error, Warning, Info), and the mask keeps
    // any index within the four entries.
    static const QColor colors[] = {QColor(52, 199, 89), QColor(235, 64, 52), QColor(255, 159, 10),
                                    QColor(0, 122, 255)};
    return colors[int(style) & 3];
}

// The round badge at the top of the card with its sign.
class IconView : public View {
public:
    IconView(const QRectF& frame, AlertPopup::Style style)
        : View(frame)
        , style_(style) {}
    void draw(QPainter& p, const QRectF&) override {
        p.setRenderHint(QPainter::Antialiasing);
        // The inset is half the 4 point white stroke, so the outline is not cut off at the view's
        // edge.
        const QRectF b = bounds().adjusted(2, 2, -2, -2);
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(styleColor(style_));
        p.drawEllipse(b);
        QPen sign(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(sign);
        const QPointF c = b.center();
        switch (style_) {
        case AlertPopup::Style::Success:
            p.drawPolyline(QPolygonF{c + QPointF(-10, 0), c + QPointF(-3, 8), c + QPointF(11, -8)});
            break;
        case AlertPopup::Style::Error:
            p.drawLine(c + QPointF(-8, -8), c + QPointF(8, 8));
            p.drawLine(c + QPointF(8, -8), c + QPointF(-8, 8));
            break;
        // Warning and Info both get an upright bar with a dot below it; the round cap turns the
        // point into a dot.
        default:
            p.drawLine(c + QPointF(0, -11), c + QPointF(0, 3));
            p.drawPoint(c + QPointF(0, 11));
            break;
        }
    }

private:
    AlertPopup::Style style_;
};

} // namespace

AlertPopup* AlertPopup::show(View* host, const Options& options) {
    if (!host)
        return nullptr;
    auto* popup = new AlertPopup(host->bounds(), options);
    host->addSubview(popup);
    // Laying out before the fade gives the card its final frame while it is still transparent.
    popup->layoutIfNeeded();
    popup->setAlpha(0);
    View::animate(fadeDuration, [popup] { popup->setAlpha(1); });
    // The timer callback reaches the popup only through this guard, so it does nothing once the
    // popup is gone.
    QPointer<AlertPopup> guard(popup);
    popup->timer_ = std::make_unique<Timer>(options.duration, false, [guard](Timer&) {
        if (guard)
            guard->close();
    });
    return popup;
}

AlertPopup::AlertPopup(const QRectF& frame, const Options& options)
    : View(frame)
    , options_(options) {
    // Stands for the blurred backdrop: a dark veil that keeps the card readable on any screen.
    setBackgroundColor(QColor(20, 20, 24, 150));
    card_ = new View;
    card_->setBackgroundColor(Qt::white);
    card_->layer().setCornerRadius(12);
    addSubview(card_);
    icon_ = new IconView(QRectF(0, 0, iconSide, iconSide), options.style);
    addSubview(icon_);
    title_ = new Label;
    title_->setFont(Fonts::system(18, QFont::DemiBold));
    title_->setTextColor(QColor(30, 30, 30));
    title_->setTextAlignment(Qt::AlignHCenter);
    title_->setNumberOfLines(0);
    title_->setText(options.title);
    message_ = new Label;
    message_->setFont(Fonts::system(15));
    message_->setTextColor(QColor(90, 90, 90));
    message_->setTextAlignment(Qt::AlignHCenter);
    message_->setNumberOfLines(0);
    message_->setText(options.message);
    button_ = new Button(QRectF(), Button::Type::Custom);
    button_->setTitle(options.closeTitle);
    button_->setTitleColor(Qt::white);
    button_->setFont(Fonts::system(16, QFont::DemiBold));
    button_->setBackgroundColor(styleColor(options.style));
    button_->layer().setCornerRadius(8);
    button_->addAction([this](Control&, const TouchEvent*) { close(); },
                       ControlEvent::TouchUpInside);
    card_->addSubview(title_);
    card_->addSubview(message_);
    card_->addSubview(button_);
    auto* tap = new TapGestureRecognizer;
    tap->setCancelsTouchesInView(false);
    tap->addAction([this](GestureRecognizer& g) { tappedBackground(g.locationIn(this)); });
    addGestureRecognizer(this, tap);
}

AlertPopup::~AlertPopup() = default;

void AlertPopup::layoutSubviews() {
    View::layoutSubviews();
    const QRectF b = bounds();
    // The card is 300 wide but keeps 20 points free on each side of a narrow host, so a 320 wide
    // host gives 280. Example at width 300 (inner 260): y starts 40 below the card top, which
    // leaves room for the lower half of the badge. A 24 high title then ends at 64, the message
    // starts at 72, and a 40 high message puts the button at 130, making the card 190 high.
    const double width = std::min(cardWidth, b.width() - 40);
    const double inner = width - 2 * padding;
    double y = iconSide / 2 + 12;
    const double titleH = title_->sizeThatFits(QSizeF(inner, 0)).height();
    title_->setFrame(QRectF(padding, y, inner, titleH));
    y += titleH + 8;
    const double messageH = message_->sizeThatFits(QSizeF(inner, 0)).height();
    message_->setFrame(QRectF(padding, y, inner, messageH));
    y += messageH + 18;
    button_->setFrame(QRectF(padding, y, inner, 40));
    y += 40 + padding;
    const QRectF card(b.center().x() - width / 2, b.center().y() - y / 2, width, y);
    card_->setFrame(card);
    // The badge is centred on the card's top edge, with half of it above the card.
    icon_->setFrame(
        QRectF(card.center().x() - iconSide / 2, card.top() - iconSide / 2, iconSide, iconSide));
}

void AlertPopup::tappedBackground(const QPointF& point) {
    // The point is in the popup's coordinates, which is the same space as the card's and badge's
    // frames, because both are direct subviews.
    if (options_.closesOnTapOutside && !card_->frame().contains(point) &&
        !icon_->frame().contains(point))
        close();
}

void AlertPopup::close() {
    // closing_ makes later calls, such as a second tap or the timer, do nothing once the fade has
    // started.
    if (closing_)
        return;
    closing_ = true;
    timer_.reset();
    setUserInteractionEnabled(false);
    // The completion deletes the popup later, and only through a guard, because the popup may
    // already have been destroyed along with its host.
    QPointer<AlertPopup> self(this);
    View::animate(
        fadeDuration, [this] { setAlpha(0); },
        [self](bool) {
            if (self)
                self->deleteLater();
        });
}

} // namespace pellwick

/*
 * Shows a spinning activity indicator, alone or inside a window-wide overlay. The view advances
 * phase_ through steps positions on a repeating Timer and redraws, painting either a ring of
 * fading dots (type 5) or a rotating arc. The shared presenter builds one overlay on the key
 * window's alert level, holding the spinner and an optional message, and starts the spinner;
 * stopAnimating deletes that overlay.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QtMath>

namespace pellwick {

ActivityIndicatorView::ActivityIndicatorView(const QRectF& frame, int type, const QColor& color)
    : View(frame)
    , type_(type)
    , color_(color) {
    setUserInteractionEnabled(false);
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::startAnimating() {
    // A second start keeps the running timer instead of adding another.
    if (timer_)
        return;
    // Each tick moves one step, so a full turn takes 1/turnsPerSecond seconds: with 12 steps and
    // one turn a second the timer fires every 1/12 s.
    timer_ = std::make_unique<Timer>(1.0 / (steps * turnsPerSecond), true, [this](Timer&) {
        phase_ = (phase_ + 1) % steps;
        setNeedsDisplay();
    });
}

void ActivityIndicatorView::stopAnimating() {
    // Dropping the timer stops the phase where it is, so the last frame stays drawn.
    timer_.reset();
}

void ActivityIndicatorView::draw(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    // Drawing fits a square of the smaller side, centred on the view.
    const double side = std::min(b.width(), b.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(b.center());
    if (type_ == 5) {
        // Dots on a ring, the leading one largest and fully opaque, the tail fading.
        const double dot = side / 7;
        const double radius = side / 2 - dot;
        for (int i = 0; i < steps; ++i) {
            // How many steps dot i trails the leading dot at phase_: with 8 steps and phase 2, dot
            // 2 has age 0, dot 1 age 1 and dot 3 age 7.
            const int age = (phase_ - i + steps) % steps;
            QColor c = color_;
            // Opacity falls from the colour's own alpha at age 0 towards a fifth of it, and the
            // radius towards half of dot/2.
            c.setAlphaF(color_.alphaF() * (1.0 - 0.8 * age / steps));
            const double r = dot / 2 * (1.0 - 0.5 * age / steps);
            // Dot 0 sits at the top, the others follow clockwise because y grows downward.
            const double a = 2 * M_PI * i / steps - M_PI / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            painter.drawEllipse(QPointF(radius * std::cos(a), radius * std::sin(a)), r, r);
        }
        return;
    }
    QPen pen(color_, side / 10, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The arc is inset by the pen width so its round caps stay inside the view.
    const double r = side / 2 - pen.widthF();
    // Qt counts angles in sixteenths of a degree; the start turns 360/steps degrees clockwise each
    // step and the arc spans 270 degrees: with 8 steps, phase 2 starts at -1440, that is -90
    // degrees.
    painter.drawArc(QRectF(-r, -r, 2 * r, 2 * r), -phase_ * 16 * 360 / steps, 270 * 16);
}

ActivityIndicatorPresenter& ActivityIndicatorPresenter::shared() {
    static ActivityIndicatorPresenter presenter;
    return presenter;
}

void ActivityIndicatorPresenter::startAnimating(const ActivityData& data) {
    Window* window = keyWindow();
    // Over everything the window shows, the keyboard included: nothing is typed while waiting.
    View* root = window && window->rootView() ? window->alertLevel() : nullptr;
    // With no key window or no root view, only a log line is written and nothing is shown.
    if (!root) {
        logLine(QStringLiteral("The loading indicator has no window to show on"));
        return;
    }
    // A call while an overlay is shown only raises it; the new data is not applied.
    if (overlay_) {
        root->bringSubviewToFront(overlay_);
        return;
    }
    auto* overlay = new View(root->bounds());
    overlay->setBackgroundColor(data.backgroundColor);
    const QRectF b = overlay->bounds();
    auto* spinner = new ActivityIndicatorView(
        QRectF(b.center() - QPointF(data.size.width() / 2, data.size.height() / 2), data.size),
        data.type, data.color);
    overlay->addSubview(spinner);
    if (!data.message.isEmpty()) {
        // The message spans the overlay less 16 px at each side, 8 px under the spinner.
        auto* text = new Label(QRectF(16, spinner->frame().bottom() + 8, b.width() - 32, 24));
        text->setText(data.message);
        text->setTextColor(data.textColor);
        text->setTextAlignment(Qt::AlignHCenter);
        text->setFont(Fonts::system(15, QFont::DemiBold));
        overlay->addSubview(text);
    }
    root->addSubview(overlay);
    spinner->startAnimating();
    overlay_ = overlay;
}

void ActivityIndicatorPresenter::stopAnimating() {
    // Deleting a null overlay does nothing, so stopping without a start is harmless.
    delete overlay_.data();
    overlay_ = nullptr;
}

} // namespace pellwick

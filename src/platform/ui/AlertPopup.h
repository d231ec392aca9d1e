#pragma once

#include "platform/Timer.h"
#include "platform/ui/View.h"

#include <QString>

#include <memory>

namespace pellwick {

class Button;
class Label;

/// A popup card over a dimmed screen with an icon, a title, a message and a close button. It
/// fades in, and fades out on its button, on a tap beside the card, or by itself after its
/// duration.
class AlertPopup : public View {
    Q_OBJECT

public:
    enum class Style { Success = 0, Error = 1, Warning = 2, Info = 3 };

    struct Options {
        Style style = Style::Error;
        QString title;
        QString message;
        QString closeTitle = QStringLiteral("OK");
        double duration = 10.0;
        bool closesOnTapOutside = true;
    };

    /// Shows a new popup filling `host` (on top of its subviews); the host owns it.
    static AlertPopup* show(View* host, const Options& options);
    ~AlertPopup() override;

    void close();
    bool isClosing() const { return closing_; }
    View* card() const { return card_; }
    Label* titleLabel() const { return title_; }
    Label* messageLabel() const { return message_; }
    Button* closeButton() const { return button_; }

    static constexpr double cardWidth = 300;
    static constexpr double fadeDuration = 0.25;

    void layoutSubviews() override;

private:
    AlertPopup(const QRectF& frame, const Options& options);
    void tappedBackground(const QPointF& point);

    Options options_;
    View* card_ = nullptr;
    View* icon_ = nullptr;
    Label* title_ = nullptr;
    Label* message_ = nullptr;
    Button* button_ = nullptr;
    std::unique_ptr<Timer> timer_;
    bool closing_ = false;
};

} // namespace pellwick

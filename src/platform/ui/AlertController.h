#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

#include <functional>
#include <vector>

namespace pellwick {

class Button;
class Label;

/// One button of an alert. The handler runs after the alert has closed.
struct AlertAction {
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    QString title;
    Style style = Style::Default;
    std::function<void(const AlertAction&)> handler;
};

/// A small box over a dimmed screen with a title, a message and its action buttons; any button
/// closes it. Two actions sit side by side, other counts one above the other.
class AlertController : public ViewController {
    Q_OBJECT

public:
    enum class Style { ActionSheet = 0, Alert = 1 };

    AlertController(const QString& title, const QString& message, Style style = Style::Alert);
    ~AlertController() override;

    const QString& message() const { return message_; }
    Style preferredStyle() const { return style_; }
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return actions_; }
    /// The button of action `index`, once the view is loaded; nullptr otherwise.
    Button* buttonForAction(std::size_t index) const;
    /// The box that holds title, message and buttons.
    View* box() const { return box_; }

    static constexpr double boxWidth = 270;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutBox();
    void choose(std::size_t index);

    QString message_;
    Style style_;
    std::vector<AlertAction> actions_;
    View* box_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* messageLabel_ = nullptr;
    std::vector<Button*> buttons_;
    std::vector<View*> separators_;
    bool chosen_ = false;
};

} // namespace pellwick

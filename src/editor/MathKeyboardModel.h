#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace pellwick {

class Button;
class Image;

/// One alternative of a key popup: the button shown in the popup row and what committing it
/// does. Without an action, committing inserts the button's title into the editor.
class MathKeyboardModel {
public:
    using Callback = std::function<void()>;

    MathKeyboardModel() = default;
    ~MathKeyboardModel();
    MathKeyboardModel(const MathKeyboardModel&) = delete;
    MathKeyboardModel& operator=(const MathKeyboardModel&) = delete;

    /// The button; the model owns it, except while a popup row shows it.
    Button* keyBtn() const { return keyBtn_; }
    void setKeyBtn(Button* button);
    const Callback& action() const { return action_; }
    void setAction(Callback action) { action_ = std::move(action); }

    /// Gives the button the image (when there is one) or else the title, and stores the action.
    void setFieldsWithTitle(const QString& title, const Image* image, Callback action);

private:
    QPointer<Button> keyBtn_;
    Callback action_;
};

using MathKeyboardModels = std::vector<std::shared_ptr<MathKeyboardModel>>;

} // namespace pellwick

/*
 * Holds one popup alternative: the button it deletes when replaced or destroyed, and the action
 * that committing it runs.
 */
#include "editor/MathKeyboardModel.h"

#include "platform/ui/Button.h"

namespace pellwick {

MathKeyboardModel::~MathKeyboardModel() {
    delete keyBtn_.data();
}

void MathKeyboardModel::setKeyBtn(Button* button) {
    // Setting the same button again must not delete it.
    if (button == keyBtn_)
        return;
    delete keyBtn_.data();
    keyBtn_ = button;
}

void MathKeyboardModel::setFieldsWithTitle(const QString& title, const Image* image,
                                           Callback action) {
    if (keyBtn_) {
        if (image)
            keyBtn_->setImage(*image);
        else
            keyBtn_->setTitle(title);
    }
    action_ = std::move(action);
}

} // namespace pellwick

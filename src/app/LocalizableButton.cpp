/*
 * Sets a button's normal title from a localisation key when an interface file wakes it, and again
 * on each language change. Without a key, waking does nothing.
 */
#include "app/LocalizableButton.h"

#include "platform/Localization.h"
#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(LocalizableButton);

LocalizableButton::LocalizableButton(const QRectF& frame)
    : Button(frame) {}

LocalizableButton::~LocalizableButton() = default;

void LocalizableButton::awakeFromNib() {
    if (key_.isEmpty())
        return;
    language_.follow(this, [this] { setText(); });
}

void LocalizableButton::setText() {
    if (!key_.isEmpty())
        setTitle(localized(key_), ControlState::Normal);
}

} // namespace pellwick

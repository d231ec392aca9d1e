/*
 * Sets a label's text from a localisation key plus an optional suffix, on waking and again on each
 * language change.
 */
#include "app/LocalizableLabel.h"

#include "platform/Localization.h"
#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(LocalizableLabel);

LocalizableLabel::LocalizableLabel(const QRectF& frame)
    : Label(frame) {}

LocalizableLabel::~LocalizableLabel() = default;

void LocalizableLabel::awakeFromNib() {
    if (key_.isEmpty())
        return;
    language_.follow(this, [this] { setText(); });
}

void LocalizableLabel::setText() {
    if (key_.isEmpty())
        return;
    QString text = localized(key_);
    // The suffix is left off when the key yields empty text, so the label never shows the suffix
    // on its own.
    if (!extra_.isEmpty() && !text.isEmpty())
        text += extra_;
    Label::setText(text);
}

} // namespace pellwick

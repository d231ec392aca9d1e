/*
 * Runs the owner's layout callback after the base layout, and skips it once the owner object has
 * been destroyed.
 */
#include "platform/ui/OwnerLayoutView.h"

#include <utility>

namespace pellwick {

OwnerLayoutView::OwnerLayoutView(QObject& owner, std::function<void()> layout, const QRectF& frame)
    : View(frame)
    , owner_(&owner)
    , layout_(std::move(layout)) {}

void OwnerLayoutView::layoutSubviews() {
    View::layoutSubviews();
    if (owner_)
        layout_();
}

} // namespace pellwick

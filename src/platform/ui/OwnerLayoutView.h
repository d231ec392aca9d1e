#pragma once

#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

namespace pellwick {

/// A controller's root view that, after laying out its subviews, lets the controller place
/// what it put in it; once the owner is gone it lays out as a plain view.
class OwnerLayoutView : public View {
public:
    OwnerLayoutView(QObject& owner, std::function<void()> layout, const QRectF& frame);

    void layoutSubviews() override;

private:
    QPointer<QObject> owner_;
    std::function<void()> layout_;
};

} // namespace pellwick

#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace pellwick {

/// Shows rectangles over a picture, given relative to the view's size, bringing them in one
/// after another with a small pop.
class OverlayView : public View {
    Q_OBJECT

public:
    OverlayView();

    /// The box views shown now, in the order they were added.
    const std::vector<View*>& boxViews() const { return boxViews_; }
    void setBoxViews(std::vector<View*> views) { boxViews_ = std::move(views); }

    /// Replaces the boxes shown. Each box has the numbers "xmin", "ymin", "xmax" and "ymax"
    /// (0..1 of the width or height). The boxes pop in from the smallest "xmax" to the largest,
    /// 0.04 s apart; `completion` runs on the main queue after the whole seconds of the last
    /// box's delay plus 1.2 s.
    virtual void displayBoxes(const QList<QVariantMap>& boxes, std::function<void()> completion);
    /// Adds one box with `frame` (in this view's points), popping in after `delay` seconds.
    virtual void addBox(const QRectF& frame, double delay);
    /// Shrinks `box` away and then removes and deletes it; the caller drops it from `boxViews`.
    virtual void removeBox(View* box);

private:
    std::vector<View*> boxViews_;
};

} // namespace pellwick

#pragma once

#include "platform/Timer.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>

namespace pellwick {

/// Recognises two fingers moving apart or together: `scale` is their distance now over their
/// distance when the gesture began. On a desktop the mouse wheel with Ctrl held pinches too,
/// about the pointer; such a gesture ends once the wheel has rested for `wheelRest` seconds.
class PinchGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    /// The scale since the gesture began (1 until it does).
    qreal scale() const { return scale_; }
    /// Makes the scale read `scale` from now on, as a pan's translation can be reset.
    void setScale(qreal scale);
    /// How fast the scale changes, per second.
    qreal velocity() const { return velocity_; }

    /// Pinches by `factor` about `windowPoint`, as one step of the Ctrl-wheel.
    void zoomByWheel(const QPointF& windowPoint, qreal factor);

    /// How much the fingers' distance changes before the gesture begins, in points.
    static constexpr qreal hysteresis = 8;
    /// The scale of one wheel notch.
    static constexpr qreal wheelStep = 1.1;
    static constexpr double wheelRest = 0.3;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    qreal fingerDistance() const;
    void changeScale(qreal scale);
    void wheelRested();

    qreal scale_ = 1;
    qreal baseScale_ = 1;     // the scale when the fingers were `startDistance_` apart
    qreal startDistance_ = 0; // 0 while fewer than two fingers are down
    qreal velocity_ = 0;
    double lastChange_ = 0;
    std::unique_ptr<Timer> wheelRest_;
};

} // namespace pellwick

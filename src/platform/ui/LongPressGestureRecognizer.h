#pragma once

#include "platform/Timer.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>

namespace pellwick {

/// Recognises fingers held still for a while; then reports their moves until they lift.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
    Q_PROPERTY(double minimumPressDuration READ minimumPressDuration WRITE setMinimumPressDuration)
    Q_PROPERTY(double allowableMovement READ allowableMovement WRITE setAllowableMovement)

public:
    /// Seconds on the program's clock.
    double minimumPressDuration() const { return duration_; }
    void setMinimumPressDuration(double seconds) { duration_ = std::max(0.0, seconds); }
    /// How far the fingers may move before the press begins, in points.
    qreal allowableMovement() const { return movement_; }
    void setAllowableMovement(qreal points) { movement_ = points; }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int n) { fingers_ = std::max(1, n); }

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    double duration_ = 0.5;
    qreal movement_ = 10;
    int fingers_ = 1;
    QPointF start_;
    std::unique_ptr<Timer> timer_; // while the fingers are held down
};

} // namespace pellwick

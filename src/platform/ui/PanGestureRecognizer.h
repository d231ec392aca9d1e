#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <vector>

namespace pellwick {

/// Recognises a drag: begins once the fingers have moved a little, then reports every move.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
    Q_PROPERTY(
        int minimumNumberOfTouches READ minimumNumberOfTouches WRITE setMinimumNumberOfTouches)
    Q_PROPERTY(
        int maximumNumberOfTouches READ maximumNumberOfTouches WRITE setMaximumNumberOfTouches)

public:
    int minimumNumberOfTouches() const { return minimum_; }
    void setMinimumNumberOfTouches(int n) { minimum_ = std::max(1, n); }
    int maximumNumberOfTouches() const { return maximum_; }
    void setMaximumNumberOfTouches(int n) { maximum_ = std::max(1, n); }

    /// How far the fingers have moved since they went down, in `view`'s coordinates.
    QPointF translationIn(const View* view) const;
    /// Makes the translation read `translation` in `view`'s coordinates from now on.
    void setTranslation(const QPointF& translation, const View* view);
    /// How fast the fingers moved lately, in `view`'s points per second.
    QPointF velocityIn(const View* view) const;

    /// How far the fingers move before the drag begins, in points.
    static constexpr qreal hysteresis = 10;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    int minimum_ = 1;
    int maximum_ = 1000;
    void sample();

    QPointF origin_; // window points where the translation is zero
    struct Sample {
        double time;
        QPointF point;
    };
    std::vector<Sample> samples_; // the last moves, in window points
};

} // namespace pellwick

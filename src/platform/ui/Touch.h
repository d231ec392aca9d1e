#pragma once

#include <QPointF>
#include <QPointer>

#include "platform/ui/View.h"

#include <vector>

namespace pellwick {

class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger (or the mouse) on the screen, from the moment it goes down until it lifts or is
/// cancelled. The same object is handed out for every step of that sequence.
class Touch {
public:
    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    /// The view the touch went down on; it keeps receiving the touch wherever it moves.
    View* view() const { return view_; }
    /// 1 for a single tap, 2 for the second of a quick double tap, and so on.
    int tapCount() const { return tapCount_; }
    /// Seconds on the program's clock when the touch last changed.
    double timestamp() const { return timestamp_; }

    /// Where the touch is, in `view`'s coordinates (window coordinates for nullptr).
    QPointF locationIn(const View* view) const;
    QPointF previousLocationIn(const View* view) const;
    /// Where the touch is, in window points.
    QPointF windowLocation() const { return location_; }

    /// The gesture recognisers that receive this touch.
    const std::vector<QPointer<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }

private:
    friend class TouchDispatcher;

    int id_ = 0;
    TouchPhase phase_ = TouchPhase::Began;
    QPointer<View> view_;
    int tapCount_ = 1;
    double timestamp_ = 0;
    QPointF location_;
    QPointF previous_;
    std::vector<QPointer<GestureRecognizer>> recognizers_;
    bool cancelledForView_ = false;
};

using TouchSet = std::vector<Touch*>;

/// The touches on the screen at one moment.
class TouchEvent {
public:
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return touches_; }
    /// The touches that went down on `view` or one of its subviews.
    TouchSet touchesFor(const View* view) const;

private:
    friend class TouchDispatcher;
    TouchSet touches_;
    double timestamp_ = 0;
};

} // namespace pellwick

#pragma once

#include "platform/ui/Touch.h"

#include <QObject>
#include <QPointer>
#include <QWheelEvent>

#include <map>
#include <memory>

namespace pellwick {

class GestureRecognizer;
class Window;

/// Turns a window's mouse and touch events into touches: finds the view under each new touch,
/// hands the touches to the gesture recognisers of that view and the views above it, then to
/// the view itself, unless a recogniser has taken them.
class TouchDispatcher : public QObject {
    Q_OBJECT

public:
    /// Watches `window`'s events; the window owns the dispatcher.
    explicit TouchDispatcher(Window* window);
    ~TouchDispatcher() override;

    /// The dispatcher of `window`, made on first use.
    static TouchDispatcher* of(Window* window);

    /// Two presses closer than this in seconds (and near each other) make a double tap.
    static double multipleTapInterval();
    /// How far one notch of the mouse wheel scrolls, in points.
    static constexpr qreal wheelNotch = 40;

    // The steps of a touch, in window points. Mouse and touch events come through these.
    void touchBegan(int id, const QPointF& point);
    void touchMoved(int id, const QPointF& point);
    void touchEnded(int id, const QPointF& point);
    void touchCancelled(int id);
    /// The mouse wheel at `point`: with Ctrl held it pinches the nearest view that has a pinch
    /// recogniser, else it scrolls the nearest scroll view that can move that way.
    void wheel(const QPointF& point, const QWheelEvent& event);
    /// Cancels every touch on the window.
    void cancelAll();

    /// A recogniser has begun or recognised: it takes its touches from other recognisers that
    /// may not share them and, if it cancels touches in its view, from the views.
    static void recognizerClaimsTouches(GestureRecognizer& recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(Touch* touch, TouchPhase phase, const QPointF& point);
    void deliver(const std::vector<Touch*>& touches, TouchPhase phase);
    QPointF toWindowPoints(const QPointF& viewportPoint) const;

    QPointer<Window> window_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    TouchEvent event_;
    double lastPressTime_ = -1e9;
    QPointF lastPressPoint_;
    int lastTapCount_ = 0;
    static TouchEvent* currentEvent_;
};

} // namespace pellwick

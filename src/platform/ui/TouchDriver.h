#pragma once

#include <QPoint>
#include <QPointF>

namespace pellwick {

class View;
class Window;

/// Plays touches on a window for tests and tools, as mouse events through the window's own
/// event path. Points are given in a view's coordinates.
class TouchDriver {
public:
    explicit TouchDriver(Window& window);

    void press(const View* view, const QPointF& point);
    void move(const View* view, const QPointF& point);
    void release(const View* view, const QPointF& point);
    /// Releases where the touch last was.
    void release();
    /// Takes the touch away without a release, as the system does when it interrupts.
    void cancel();
    /// A press and a release at the same point.
    void tap(const View* view, const QPointF& point);

    /// More fingers at once, told apart by `finger` (any number other fingers do not use).
    void pressFinger(int finger, const View* view, const QPointF& point);
    void moveFinger(int finger, const View* view, const QPointF& point);
    void releaseFinger(int finger, const View* view, const QPointF& point);

    /// Turns the mouse wheel over `point` by `angleDelta` (eighths of a degree; 120 is one
    /// notch, positive away from the user), with `modifiers` held.
    void wheel(const View* view, const QPointF& point, const QPoint& angleDelta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    QPointF toViewport(const View* view, const QPointF& point) const;
    void send(int type, const QPointF& viewportPoint, int button, int buttons);

    Window& window_;
    QPointF last_;
};

} // namespace pellwick

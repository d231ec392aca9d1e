/*
 * Plays input on a window. Single-pointer presses, moves, releases and wheel turns are built as Qt
 * mouse and wheel events in viewport pixels and sent to the viewport, where the dispatcher's
 * filter turns them into touches. Extra fingers skip Qt and call the dispatcher's touch methods
 * directly with window points. last_ keeps the last mouse position for release().
 */
#include "platform/ui/TouchDriver.h"

#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace pellwick {

TouchDriver::TouchDriver(Window& window)
    : window_(window) {
    // Creates the dispatcher up front, so its filter is installed before the first event is sent.
    TouchDispatcher::of(&window);
}

QPointF TouchDriver::toViewport(const View* view, const QPointF& point) const {
    // View coordinates go to scene (window) points, then through the viewport transform into
    // pixels; the dispatcher later applies the inverse transform to get back the same window
    // point.
    const QPointF scene = view ? view->mapToScene(point) : point;
    return window_.viewportTransform().map(scene);
}

void TouchDriver::send(int type, const QPointF& viewportPoint, int button, int buttons) {
    QWidget* viewport = window_.viewport();
    const QPointF global = viewport->mapToGlobal(viewportPoint);
    // The local and window positions are both the viewport point, and the global position comes
    // from mapToGlobal.
    QMouseEvent event(QEvent::Type(type), viewportPoint, viewportPoint, global,
                      Qt::MouseButton(button), Qt::MouseButtons(buttons), Qt::NoModifier);
    // sendEvent is synchronous, so the touch has been fully dispatched when this returns.
    QCoreApplication::sendEvent(viewport, &event);
    last_ = viewportPoint;
}

void TouchDriver::press(const View* view, const QPointF& point) {
    send(QEvent::MouseButtonPress, toViewport(view, point), Qt::LeftButton, Qt::LeftButton);
}

void TouchDriver::move(const View* view, const QPointF& point) {
    // No button changes on a move, but left is held in buttons(), which is what the filter checks
    // before moving the touch.
    send(QEvent::MouseMove, toViewport(view, point), Qt::NoButton, Qt::LeftButton);
}

void TouchDriver::release(const View* view, const QPointF& point) {
    // Left is the button released, and no buttons remain held afterwards.
    send(QEvent::MouseButtonRelease, toViewport(view, point), Qt::LeftButton, Qt::NoButton);
}

void TouchDriver::release() {
    send(QEvent::MouseButtonRelease, last_, Qt::LeftButton, Qt::NoButton);
}

void TouchDriver::cancel() {
    // The filter turns a lost grab into a cancel of the mouse touch.
    QEvent event(QEvent::UngrabMouse);
    QCoreApplication::sendEvent(window_.viewport(), &event);
}

namespace {
// Fingers get ids of their own, apart from the mouse's.
constexpr int firstFingerId = 1000;

QPointF toWindow(const View* view, const QPointF& point) {
    // Fingers bypass the viewport, so only the view-to-window mapping applies and there is no
    // viewport transform.
    return view ? view->mapToScene(point) : point;
}
} // namespace

void TouchDriver::pressFinger(int finger, const View* view, const QPointF& point) {
    // Finger 0 gets id 1000, away from the mouse's id of -1.
    TouchDispatcher::of(&window_)->touchBegan(firstFingerId + finger, toWindow(view, point));
}

void TouchDriver::moveFinger(int finger, const View* view, const QPointF& point) {
    TouchDispatcher::of(&window_)->touchMoved(firstFingerId + finger, toWindow(view, point));
}

void TouchDriver::releaseFinger(int finger, const View* view, const QPointF& point) {
    TouchDispatcher::of(&window_)->touchEnded(firstFingerId + finger, toWindow(view, point));
}

void TouchDriver::wheel(const View* view, const QPointF& point, const QPoint& angleDelta,
                        Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = window_.viewport();
    const QPointF at = toViewport(view, point);
    // With an empty pixel delta, the dispatcher takes the notch path and scales angleDelta by
    // wheelNotch.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

void TouchDriver::tap(const View* view, const QPointF& point) {
    // Two taps within the double-click interval and 44 points of each other give the second a
    // tapCount of 2.
    press(view, point);
    release(view, point);
}

} // namespace pellwick

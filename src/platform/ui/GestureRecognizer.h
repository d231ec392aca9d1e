#pragma once

#include "platform/ui/Action.h"
#include "platform/ui/Touch.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace pellwick {

class GestureRecognizer;
class View;

/// Optional hooks of a recogniser's owner. The delegate is not owned and must outlive the
/// recogniser or be cleared first.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    /// Asked when the recogniser is about to leave its possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    /// Asked for each new touch; false keeps the touch from the recogniser.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) {
        return true;
    }
    /// Whether two recognisers may both recognise the same touches.
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&,
                                                                GestureRecognizer&) {
        return false;
    }
};

/// Watches the touches of its view (and of the view's subviews) for one gesture. A view owns its
/// recognisers. Actions run when the state changes: for a discrete gesture once, when it is
/// recognised; for a continuous one at began, every change, and the end or cancel.
class GestureRecognizer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool cancelsTouchesInView READ cancelsTouchesInView WRITE setCancelsTouchesInView)

public:
    enum class State { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };
    static constexpr State Recognized = State::Ended;

    GestureRecognizer();
    ~GestureRecognizer() override;

    /// Calls `action` (see `Action`) on `target` at each report; a missing method is an error
    /// in the program and stops it.
    void addTarget(QObject* target, const QString& action);
    void addAction(std::function<void(GestureRecognizer&)> action);
    void removeTarget(QObject* target);

    View* view() const { return view_; }
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    /// Switching a recogniser off cancels a gesture in progress.
    void setEnabled(bool enabled);
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
    /// When set (the default), recognising takes the touches away from the view: it is told
    /// they were cancelled and sees no more of them.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    /// The centre of the recogniser's touches (where they were last) in `view`'s coordinates.
    QPointF locationIn(const View* view) const;
    int numberOfTouches() const { return int(touches_.size()); }

protected:
    virtual bool isDiscrete() const { return false; }
    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);
    /// Back to the possible state after a gesture; subclasses clear their own state.
    virtual void reset();

    /// Moves to `state`, asking whether to begin first, and reports it.
    void setState(State state);
    /// The touches being watched, in window points.
    QPointF centroid() const;
    const std::vector<Touch*>& touches() const { return touches_; }
    /// Where a gesture without touches (the mouse wheel) takes place, in window points.
    void setWindowLocation(const QPointF& point) { lastLocation_ = point; }

private:
    friend class TouchDispatcher;
    friend void addGestureRecognizer(View* view, GestureRecognizer* recognizer);

    bool shouldBegin();
    void report();
    void dispatchTouches(TouchPhase phase, const TouchSet& touches, const TouchEvent& event);
    void touchFinished(Touch* touch);

    QPointer<View> view_;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    GestureRecognizerDelegate* delegate_ = nullptr;
    std::vector<Action> targetActions_;
    std::vector<std::function<void(GestureRecognizer&)>> actions_;
    std::vector<Touch*> touches_;
    QPointF lastLocation_;
};

/// Attaches `recognizer` to `view`, which takes ownership of it.
void addGestureRecognizer(View* view, GestureRecognizer* recognizer);
/// Detaches and deletes it.
void removeGestureRecognizer(View* view, GestureRecognizer* recognizer);
/// The recognisers attached to `view`, in the order they were added.
std::vector<GestureRecognizer*> gestureRecognizers(const View* view);

} // namespace pellwick

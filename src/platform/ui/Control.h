#pragma once

#include "platform/ui/Action.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QFlags>

#include <functional>
#include <optional>
#include <vector>

namespace pellwick {

enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    AllTouchEvents = 0x0fffu,
    AllEvents = 0xffffffffu,
};
Q_DECLARE_FLAGS(ControlEvents, ControlEvent)
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlEvents)

enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
Q_DECLARE_FLAGS(ControlStates, ControlState)
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlStates)

/// A view that turns touches into control events and sends them to the actions registered for
/// them. A control is highlighted while a touch that went down on it is inside it (with a
/// margin, so a finger may stray a little). A disabled control passes its touches on.
class Control : public View, public TouchResponder {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)

public:
    explicit Control(const QRectF& frame = {});
    ~Control() override;

    /// Calls `action` on `target` for `events` (see `Action`); a missing method is an error
    /// in the program and stops it.
    void addTarget(QObject* target, const QString& action, ControlEvents events);
    void addAction(std::function<void(Control&, const TouchEvent*)> action, ControlEvents events);
    /// Forgets the target's actions for `events`.
    void removeTarget(QObject* target, ControlEvents events = ControlEvent::AllEvents);
    /// Runs the actions of every event in `events`, in the order they were added.
    void sendActions(ControlEvents events, const TouchEvent* event = nullptr);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    /// Set on every step of a touch; subclasses may watch it.
    virtual void setHighlighted(bool highlighted);
    ControlStates state() const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    /// How far outside its bounds a touch still counts as inside, in points.
    static constexpr qreal touchMargin = 70;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    /// A control keeps single taps to itself: a one-tap recogniser of a view above it does not
    /// begin while the control is being touched.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    /// Called after enabled, selected or highlighted changed, to refresh the look.
    virtual void stateDidChange() {}
    virtual bool beginTracking(const Touch& touch, const TouchEvent& event);
    virtual bool continueTracking(const Touch& touch, const TouchEvent& event);
    virtual void endTracking(const Touch* touch, const TouchEvent& event);
    virtual void cancelTracking(const TouchEvent& event);

private:
    struct Entry {
        ControlEvents events;
        Action action;
    };
    bool isInside(const Touch& touch) const;

    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    std::optional<int> trackedTouch_;
};

} // namespace pellwick

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace pellwick {

class TouchEvent;

/// A method of a target object found by its action name, as interface files and targets name
/// them: "done" takes no argument, "tapped:" the sender, "pressed:forEvent:" the sender and the
/// touch event. The method is an invokable or a slot of the target's class; a sender parameter
/// may be any QObject class the sender is, an event parameter a `const TouchEvent*`. Calling
/// an action whose target is gone does nothing.
class Action {
public:
    /// The action `name` on `target`; nothing when the target has no such method.
    static std::optional<Action> bind(QObject* target, const QString& name);
    /// An action made in code.
    static Action fromFunction(std::function<void(QObject* sender, const TouchEvent* event)> f);

    void operator()(QObject* sender, const TouchEvent* event) const;
    QObject* target() const { return target_; }
    const QString& name() const { return name_; }

private:
    Action() = default;
    QPointer<QObject> target_;
    bool hasTarget_ = false;
    QString name_;
    std::function<void(QObject*, const TouchEvent*)> call_;
};

} // namespace pellwick

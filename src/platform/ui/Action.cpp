/*
 * Binds an action name to a method of a target object through Qt's meta-object system, or wraps a
 * plain function. bind takes the text before the first colon as the method name and the number of
 * colons as a bound on its parameters, then accepts only slots or invokables whose parameters are
 * each a QObject pointer (the sender) or a TouchEvent pointer (the event). The stored closure
 * invokes that method by index; operator() skips the call once a bound target has been destroyed.
 */
#include "platform/ui/Action.h"

#include "platform/ui/Touch.h"

#include <QDebug>
#include <QMetaMethod>

namespace pellwick {

namespace {

enum class ArgKind { Sender, Event };

// QObject pointer types are told by their meta-type flag; TouchEvent is matched by its type name
// in four spellings, and any other parameter makes the method unusable.
std::optional<ArgKind> argumentKind(const QMetaMethod& method, int index) {
    const QMetaType type = method.parameterMetaType(index);
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return ArgKind::Sender;
    const QByteArray name = method.parameterTypes().value(index);
    if (name == "const pellwick::TouchEvent*" || name == "pellwick::TouchEvent*" ||
        name == "const TouchEvent*" || name == "TouchEvent*")
        return ArgKind::Event;
    return std::nullopt;
}

} // namespace

std::optional<Action> Action::bind(QObject* target, const QString& name) {
    if (!target || name.isEmpty())
        return std::nullopt;
    // "pressed:forEvent:" has two colons and the method name "pressed"; a method with fewer
    // parameters than colons also matches, so "tapped:" can bind a tapped() that takes none.
    const int colons = int(name.count(u':'));
    const QByteArray method = name.section(u':', 0, 0).toLatin1();
    const QMetaObject* meta = target->metaObject();
    // Subclass methods follow their base's in Qt's indices, so searching downward tries the most
    // derived class first.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        // More than two parameters are refused because the call passes at most a sender and an
        // event.
        if (m.name() != method || m.parameterCount() > colons || m.parameterCount() > 2)
            continue;
        if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method)
            continue;
        std::vector<ArgKind> kinds;
        for (int p = 0; p < m.parameterCount(); ++p) {
            const auto kind = argumentKind(m, p);
            if (!kind)
                break;
            kinds.push_back(*kind);
        }
        if (int(kinds.size()) != m.parameterCount())
            continue;
        // The sender's class is checked only when the first parameter is the sender.
        const QMetaObject* senderClass = kinds.empty() || kinds[0] != ArgKind::Sender
                                             ? nullptr
                                             : m.parameterMetaType(0).metaObject();
        Action action;
        action.target_ = target;
        action.hasTarget_ = true;
        action.name_ = name;
        const int index = m.methodIndex();
        action.call_ = [target, index, kinds, senderClass](QObject* sender,
                                                           const TouchEvent* event) {
            // Slot 0 is the return value; leaving it null discards whatever the method returns.
            void* args[3] = {nullptr, nullptr, nullptr};
            QObject* senderArg = sender;
            // A sender of the wrong class is reported and the call is skipped; a null sender is
            // passed on as null.
            if (senderClass && sender && !senderClass->cast(sender)) {
                qWarning("action %s: the sender is not a %s", target->metaObject()->className(),
                         senderClass->className());
                return;
            }
            for (size_t k = 0; k < kinds.size(); ++k)
                args[k + 1] = kinds[k] == ArgKind::Sender ? static_cast<void*>(&senderArg)
                                                          : static_cast<void*>(&event);
            QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, index, args);
        };
        return action;
    }
    return std::nullopt;
}

Action Action::fromFunction(std::function<void(QObject*, const TouchEvent*)> f) {
    Action action;
    action.call_ = std::move(f);
    return action;
}

void Action::operator()(QObject* sender, const TouchEvent* event) const {
    // A bound action whose target was destroyed does nothing; one made from a function has no
    // target and is always called.
    if (hasTarget_ && !target_)
        return;
    if (call_)
        call_(sender, event);
}

} // namespace pellwick

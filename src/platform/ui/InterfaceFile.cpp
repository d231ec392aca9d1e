/*
 * Turns a parsed interface file into live objects in two passes, run by a fresh Builder for each
 * build. make creates objects depth first, sets their properties and attaches subviews and gesture
 * recognisers, recording each object with a pointer to its JSON node. connect then revisits those
 * records to add constraints, outlets, owner outlets and actions, and finally calls awakeFromNib.
 * The first error stops all later work, and discard then deletes what was made and is not yet held
 * by anything. The JSON nodes are only pointed to, so root_ must stay unchanged while a build
 * runs.
 */
#include "platform/ui/InterfaceFile.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/InterfaceMembers.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>

namespace pellwick {

namespace {

using json = nlohmann::json;

// A value that is not a string, such as null or a number, reads as an empty string, which no name
// in the tables below matches.
QString str(const json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

const std::pair<const char*, ControlEvent> eventNames[] = {
    {"touchDown", ControlEvent::TouchDown},
    {"touchDownRepeat", ControlEvent::TouchDownRepeat},
    {"touchDragInside", ControlEvent::TouchDragInside},
    {"touchDragOutside", ControlEvent::TouchDragOutside},
    {"touchDragEnter", ControlEvent::TouchDragEnter},
    {"touchDragExit", ControlEvent::TouchDragExit},
    {"touchUpInside", ControlEvent::TouchUpInside},
    {"touchUpOutside", ControlEvent::TouchUpOutside},
    {"touchCancel", ControlEvent::TouchCancel},
    {"valueChanged", ControlEvent::ValueChanged},
    {"primaryActionTriggered", ControlEvent::PrimaryActionTriggered},
};

// NotAnAttribute has no spelling here; a constraint only gets it by leaving out "second".
const std::pair<const char*, LayoutAttribute> attributeNames[] = {
    {"left", LayoutAttribute::Left},       {"right", LayoutAttribute::Right},
    {"top", LayoutAttribute::Top},         {"bottom", LayoutAttribute::Bottom},
    {"leading", LayoutAttribute::Leading}, {"trailing", LayoutAttribute::Trailing},
    {"width", LayoutAttribute::Width},     {"height", LayoutAttribute::Height},
    {"centerX", LayoutAttribute::CenterX}, {"centerY", LayoutAttribute::CenterY},
};

const std::pair<const char*, LayoutRelation> relationNames[] = {
    {"==", LayoutRelation::Equal},
    {"<=", LayoutRelation::LessThanOrEqual},
    {">=", LayoutRelation::GreaterThanOrEqual},
};

// A linear search where the first exact, case-sensitive match wins; an unlisted name gives
// nullopt, which each caller turns into a build error.
template <typename T, size_t N>
std::optional<T> named(const std::pair<const char*, T> (&table)[N], const QString& name) {
    for (const auto& [n, value] : table)
        if (name == QLatin1String(n))
            return value;
    return std::nullopt;
}

// Working state of one build; every make call must finish before connect, because connect resolves
// ids that exist only once all nodes are made.
class Builder {
public:
    explicit Builder(QObject* owner)
        : owner_(owner) {}

    QString error;
    std::vector<QObject*> tops;

    // Returns null on any failure, and once error is set every further call returns null at once,
    // so a failure deep in the tree unwinds every level; superview is null for top-level, nested
    // and recogniser nodes.
    QObject* make(const json& node, View* superview) {
        if (!error.isEmpty())
            return nullptr;
        if (!node.is_object() || !node.contains("class"))
            return fail(QStringLiteral("an object without a class"));
        const QString cls = str(node["class"]);
        const auto* info = ClassRegistry::shared().find(cls);
        if (!info)
            return fail(QStringLiteral("unknown class %1").arg(cls));
        QObject* object = info->make();
        // Recorded before anything can fail, so discard can find this object if a later step
        // fails.
        made_.push_back({object, cls, &node});
        if (node.contains("id")) {
            const QString id = str(node["id"]);
            // Ids share one table across the build, constraint ids included; a repeat fails
            // instead of replacing the earlier object.
            if (ids_.count(id))
                return fail(QStringLiteral("the id %1 is used twice").arg(id));
            ids_[id] = object;
        }
        auto* view = qobject_cast<View*>(object);
        if (superview) {
            if (!view)
                return fail(QStringLiteral("the subview %1 is not a view").arg(cls));
            superview->addSubview(view);
        }
        // Keys are applied in nlohmann::json's iteration order, which is sorted by key for its
        // default object type.
        if (node.contains("properties")) {
            const json& properties = node["properties"];
            if (!properties.is_object())
                return fail(QStringLiteral("the properties of %1 are not an object").arg(cls));
            for (const auto& [key, value] : properties.items())
                if (!setProperty(*object, cls, QString::fromStdString(key), value))
                    return nullptr;
        }
        // A non-view fails only when its subviews list has entries; an empty or absent list never
        // enters the loop.
        for (const json* sub : list(node, "subviews")) {
            if (!view)
                return fail(QStringLiteral("%1 is not a view and has no subviews").arg(cls));
            if (!make(*sub, view))
                return nullptr;
        }
        // A made object that is not a GestureRecognizer, or any recogniser on a non-view, is
        // deleted here; its QPointer in made_ then reads null, so discard skips it.
        for (const json* g : list(node, "gestureRecognizers")) {
            QObject* made = make(*g, nullptr);
            auto* recognizer = qobject_cast<GestureRecognizer*>(made);
            if (!made)
                return nullptr;
            if (!recognizer || !view) {
                delete made;
                return fail(QStringLiteral("gesture recognisers go on views"));
            }
            addGestureRecognizer(view, recognizer);
        }
        return object;
    }

    // Constraints, outlets and actions, once every object exists; then the awake calls.
    bool connect(const json& root) {
        // Constraints go first because they can add ids that outlets name; every pass walks made_
        // in creation order, depth first.
        for (const Made& m : made_)
            if (!makeConstraints(m))
                return false;
        for (const Made& m : made_)
            if (!connectOutlets(*m.object, m.cls, *m.node, "outlets", "outletCollections"))
                return false;
        // Owner outlets come from the file's root, with $self meaning the owner; only ids made in
        // this build resolve, so with instantiate(identifier) they must point into that entry.
        if (owner_) {
            const QString cls = ClassRegistry::nameOf(*owner_->metaObject());
            if (!connectOutlets(*owner_, cls, root, "ownerOutlets", "ownerOutletCollections"))
                return false;
        }
        for (const Made& m : made_)
            if (!connectActions(m))
                return false;
        // Reached only after every pass succeeded, so no object is woken after a failure.
        for (const Made& m : made_)
            if (auto* awake = dynamic_cast<InterfaceObject*>(m.object.data()))
                awake->awakeFromNib();
        return true;
    }

private:
    // node points into the file's JSON so later passes can reread the object's constraints,
    // outlets and actions.
    struct Made {
        QPointer<QObject> object;
        QString cls;
        const json* node;
    };

    // Returns nullptr so pointer-returning callers can write return fail(...); bool callers use
    // fail(...), false.
    std::nullptr_t fail(const QString& message) {
        if (error.isEmpty())
            error = message;
        return nullptr;
    }

    // The items of a list member, in place: the builder keeps pointers to them.
    static std::vector<const json*> list(const json& node, const char* key) {
        std::vector<const json*> out;
        if (node.contains(key) && node[key].is_array())
            for (const json& item : node[key])
                out.push_back(&item);
        return out;
    }

    bool setProperty(QObject& object, const QString& cls, const QString& key, const json& value) {
        if (value.is_object() && value.contains("class")) {
            // An object made in place and connected like an outlet.
            if (!interfaceMembers::hasOutlet(object, key))
                return fail(QStringLiteral("class %1 has no outlet %2").arg(cls, key)), false;
            // Built through make, so the nested object joins made_ and later gets its own
            // constraints, outlets, actions and awake call.
            QObject* nested = make(value, nullptr);
            if (!nested)
                return false;
            nested_.push_back(nested);
            // A non-view nested object gets object as its QObject parent; a nested view gets no
            // parent here.
            if (!qobject_cast<View*>(nested))
                nested->setParent(&object);
            const QString problem = interfaceMembers::setOutlet(object, key, nested);
            return problem.isEmpty() || (fail(problem), false);
        }
        const QString problem = interfaceMembers::setProperty(object, key, value);
        return problem.isEmpty() || (fail(problem), false);
    }

    // "$self" is the object whose JSON is being read, "$owner" the build's owner, which may be
    // null, and anything else an id from ids_; unknown ids and deleted objects give null.
    QObject* lookUp(const QString& id, QObject* self) {
        if (id == QLatin1String("$self"))
            return self;
        if (id == QLatin1String("$owner"))
            return owner_;
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second.data();
    }

    // Defaults: first is "$self", relation "==", multiplier 1, constant 0, priority
    // LayoutConstraint::required, and secondAttribute falls back to attribute. So {"attribute":
    // "width", "constant": 100} gives self.width == 100 with no second item, and {"second": "box",
    // "attribute": "top"} relates self.top to box.top.
    bool makeConstraints(const Made& m) {
        for (const json* item : list(*m.node, "constraints")) {
            const json& c = *item;
            auto* self = qobject_cast<View*>(m.object);
            auto* first = qobject_cast<View*>(lookUp(str(c.value("first", json("$self"))), self));
            const auto attribute = named(attributeNames, str(c.value("attribute", json())));
            const auto relation = named(relationNames, str(c.value("relation", json("=="))));
            View* second = nullptr;
            // With no second view, NotAnAttribute keeps the optional engaged so the completeness
            // check passes.
            std::optional<LayoutAttribute> secondAttribute = LayoutAttribute::NotAnAttribute;
            if (c.contains("second") && !c["second"].is_null()) {
                second = qobject_cast<View*>(lookUp(str(c["second"]), self));
                secondAttribute = named(
                    attributeNames, str(c.value("secondAttribute", c.value("attribute", json()))));
                // An unknown or non-view second fails here, while an unknown first or a non-view
                // declaring object is reported as incomplete below.
                if (!second)
                    return fail(QStringLiteral("a constraint names an unknown view")), false;
            }
            if (!self || !first || !attribute || !relation || !secondAttribute)
                return fail(QStringLiteral("a constraint of %1 is incomplete").arg(m.cls)), false;
            // A missing or non-numeric value falls back to the default instead of failing.
            auto number = [&](const char* key, double fallback) {
                return c.contains(key) && c[key].is_number() ? c[key].get<double>() : fallback;
            };
            auto* constraint =
                new LayoutConstraint(first, *attribute, *relation, second, *secondAttribute,
                                     number("multiplier", 1), number("constant", 0));
            constraint->setPriority(float(number("priority", LayoutConstraint::required)));
            addConstraint(self, constraint);
            if (c.contains("id")) {
                const QString id = str(c["id"]);
                if (ids_.count(id))
                    return fail(QStringLiteral("the id %1 is used twice").arg(id)), false;
                ids_[id] = constraint;
            }
        }
        return true;
    }

    // $self here means object itself. The outlet name is checked before the target, so a misspelt
    // outlet is reported even when its id is also unknown.
    bool connectOutlets(QObject& object, const QString& cls, const json& node, const char* key,
                        const char* collectionKey) {
        if (node.contains(key) && node[key].is_object()) {
            for (const auto& [name, id] : node[key].items()) {
                const QString outlet = QString::fromStdString(name);
                QObject* target = lookUp(str(id), &object);
                if (!interfaceMembers::hasOutlet(object, outlet))
                    return fail(QStringLiteral("class %1 has no outlet %2").arg(cls, outlet)),
                           false;
                if (!target)
                    return fail(QStringLiteral("outlet %1 names the unknown id %2")
                                    .arg(outlet, str(id))),
                           false;
                if (QString problem = interfaceMembers::setOutlet(object, outlet, target);
                    !problem.isEmpty())
                    return fail(problem), false;
            }
        }
        if (node.contains(collectionKey) && node[collectionKey].is_object()) {
            for (const auto& [name, ids] : node[collectionKey].items()) {
                const QString outlet = QString::fromStdString(name);
                std::vector<QObject*> targets;
                // A collection value that is not an array counts as empty, so the outlet receives
                // an empty list instead of an error.
                for (const json& id : ids.is_array() ? ids : json::array()) {
                    QObject* target = lookUp(str(id), &object);
                    if (!target)
                        return fail(QStringLiteral("outlet collection %1 names the unknown id %2")
                                        .arg(outlet, str(id))),
                               false;
                    targets.push_back(target);
                }
                if (QString problem =
                        interfaceMembers::setOutletCollection(object, outlet, targets);
                    !problem.isEmpty())
                    return fail(problem), false;
            }
        }
        return true;
    }

    // The target and action name must pass Action::bind; then a Control also needs a known event,
    // a GestureRecognizer takes none, and any other class fails.
    bool connectActions(const Made& m) {
        for (const json* item : list(*m.node, "actions")) {
            const json& a = *item;
            const QString targetId = str(a.value("target", json("$owner")));
            // Made without an owner, the file's connections to its owner have nowhere to go.
            if (targetId == QLatin1String("$owner") && !owner_)
                continue;
            QObject* target = lookUp(targetId, m.object);
            const QString action = str(a.value("action", json()));
            if (!target || !Action::bind(target, action))
                return fail(QStringLiteral("%1 has no action %2 on its target").arg(m.cls, action)),
                       false;
            if (auto* control = qobject_cast<Control*>(m.object)) {
                const auto event = named(eventNames, str(a.value("event", json())));
                if (!event)
                    return fail(QStringLiteral("an action of %1 has no known event").arg(m.cls)),
                           false;
                control->addTarget(target, action, *event);
            } else if (auto* recognizer = qobject_cast<GestureRecognizer*>(m.object)) {
                recognizer->addTarget(target, action);
            } else {
                return fail(QStringLiteral("%1 sends no actions").arg(m.cls)), false;
            }
        }
        return true;
    }

public:
    // After a failure: deletes what was made and belongs to nothing yet.
    void discard() {
        // Deleting a top also deletes its QObject children, and their QPointers in made_ then read
        // null, so nothing is deleted twice.
        for (QObject* object : tops)
            delete object;
        // Walking newest first, this deletes only what nothing holds: no QObject parent, no
        // superview, and not a nested outlet target. A top-level object whose make failed partway
        // never reached tops and is freed here.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            QObject* object = it->object;
            if (!object || object->parent() ||
                std::find(nested_.begin(), nested_.end(), object) != nested_.end())
                continue;
            if (auto* view = qobject_cast<View*>(object); view && view->superview())
                continue;
            delete object;
        }
    }

private:
    // May be null; then owner outlets are skipped and actions aimed at "$owner" are dropped.
    QObject* owner_;
    std::vector<QPointer<QObject>> nested_;
    std::vector<Made> made_;
    // QPointer values, so an id whose object was deleted resolves as unknown.
    std::map<QString, QPointer<QObject>> ids_;
};

} // namespace

// For the name "Settings" this reads ui/Settings.json under the bundle's path; an unreadable file
// fails with Qt's error text.
Expected<InterfaceFile, QString> InterfaceFile::load(const QString& name, const Bundle& bundle) {
    const QString path = QDir(bundle.path()).filePath(QStringLiteral("ui/%1.json").arg(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected<QString>{
            QStringLiteral("interface file %1 cannot be read (%2)").arg(name, file.errorString())};
    return fromData(file.readAll(), name);
}

Expected<InterfaceFile, QString> InterfaceFile::fromData(const QByteArray& data,
                                                         const QString& name) {
    InterfaceFile file;
    file.name_ = name;
    // Parsed without exceptions: malformed input yields a discarded value instead of throwing.
    file.root_ = json::parse(data.begin(), data.end(), nullptr, false);
    if (file.root_.is_discarded())
        return Unexpected<QString>{QStringLiteral("interface file %1 is not valid JSON").arg(name)};
    // From here on, root_["objects"] is known to be an array, which identifiers and both
    // instantiate calls rely on.
    if (!file.root_.is_object() || !file.root_.contains("objects") ||
        !file.root_["objects"].is_array())
        return Unexpected<QString>{
            QStringLiteral("interface file %1 has no list of objects").arg(name)};
    return file;
}

QStringList InterfaceFile::identifiers() const {
    QStringList out;
    // A non-string identifier is listed as an empty string.
    for (const json& object : root_["objects"])
        if (object.is_object() && object.contains("identifier"))
            out << str(object["identifier"]);
    return out;
}

// Stops making at the first error and runs connect only if every node was made; an error from
// either phase triggers discard and comes back prefixed with the file name.
Expected<std::vector<QObject*>, QString> InterfaceFile::build(const std::vector<const json*>& tops,
                                                              QObject* owner) const {
    Builder builder(owner);
    for (const json* node : tops) {
        QObject* object = builder.make(*node, nullptr);
        if (object)
            builder.tops.push_back(object);
        if (!builder.error.isEmpty())
            break;
    }
    if (builder.error.isEmpty())
        builder.connect(root_);
    if (!builder.error.isEmpty()) {
        builder.discard();
        return Unexpected<QString>{
            QStringLiteral("interface file %1: %2").arg(name_, builder.error)};
    }
    return builder.tops;
}

Expected<std::vector<QObject*>, QString> InterfaceFile::instantiate(QObject* owner) const {
    std::vector<const json*> tops;
    for (const json& object : root_["objects"])
        tops.push_back(&object);
    return build(tops, owner);
}

Expected<QObject*, QString> InterfaceFile::instantiate(const QString& identifier,
                                                       QObject* owner) const {
    for (const json& object : root_["objects"]) {
        if (!object.is_object() || str(object.value("identifier", json())) != identifier)
            continue;
        auto made = build({&object}, owner);
        if (!made)
            return Unexpected<QString>{made.error()};
        // build was given one node, so a success holds exactly one object.
        return made->front();
    }
    return Unexpected<QString>{
        QStringLiteral("interface file %1 has no entry %2").arg(name_, identifier)};
}

} // namespace pellwick

/*
 * Applies members named by an interface file to an object through Qt's meta-object system. Each
 * entry point first resolves the name with ownProperty, which admits only writable properties
 * declared below QObject or QGraphicsObject. It then sorts the property by its meta type: a
 * QObject pointer is an outlet, a sequence of QObject pointers is an outlet collection, and
 * anything else is a plain property whose value fromInterfaceValue converts. Each setter refuses
 * the other kinds.
 */
#include "platform/ui/InterfaceMembers.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/InterfaceValue.h"

#include <QGraphicsObject>
#include <QMetaProperty>
#include <QSequentialIterable>

#include <optional>

namespace pellwick::interfaceMembers {

namespace {

// The property a file may set: one a class of ours declares, not one of Qt's own base classes.
std::optional<QMetaProperty> ownProperty(const QObject& object, const QString& name) {
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return std::nullopt;
    // Property counts include inherited ones, so the count of the nearest Qt base reached on the
    // way up marks where the class's own properties begin; objectName, declared by QObject, falls
    // below it.
    int firstOwn = 0;
    for (const QMetaObject* m = meta; m; m = m->superClass())
        if (m == &QGraphicsObject::staticMetaObject || m == &QObject::staticMetaObject) {
            firstOwn = m->propertyCount();
            break;
        }
    if (index < firstOwn)
        return std::nullopt;
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable())
        return std::nullopt;
    return property;
}

bool isOutlet(const QMetaProperty& p) {
    return p.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// The class of the items of an outlet collection (a QList of QObject pointers), or null.
const QMetaObject* collectionItemClass(const QMetaProperty& p) {
    const QMetaType type = p.metaType();
    if (!QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>()))
        return nullptr;
    // A default-constructed value of the property's type only serves to reach its container
    // metadata; its contents never matter.
    QVariant empty(type);
    QSequentialIterable items;
    if (!QMetaType::view(type, empty.data(), QMetaType::fromType<QSequentialIterable>(), &items))
        return nullptr;
    const QMetaType item = items.metaContainer().valueMetaType();
    return item.flags().testFlag(QMetaType::PointerToQObject) ? item.metaObject() : nullptr;
}

QString className(const QObject& object) {
    return ClassRegistry::nameOf(*object.metaObject());
}

} // namespace

QString setProperty(QObject& object, const QString& name, const nlohmann::json& value) {
    const auto property = ownProperty(object, name);
    // Outlets and collections are refused here so that only the outlet setters fill them.
    if (!property || isOutlet(*property) || collectionItemClass(*property))
        return QStringLiteral("class %1 has no property %2").arg(className(object), name);
    const auto variant = fromInterfaceValue(property->metaType(), value);
    if (!variant)
        return QStringLiteral("%1: the value of %2 has the wrong form: %3")
            .arg(className(object), name, QString::fromStdString(value.dump()));
    property->write(&object, *variant);
    return {};
}

bool hasOutlet(const QObject& object, const QString& name) {
    const auto property = ownProperty(object, name);
    return property && isOutlet(*property);
}

QString setOutlet(QObject& object, const QString& name, QObject* target) {
    const auto property = ownProperty(object, name);
    if (!property || !isOutlet(*property))
        return QStringLiteral("class %1 has no outlet %2").arg(className(object), name);
    const QMetaObject* wanted = property->metaType().metaObject();
    // A null target skips the class check; otherwise the target must be of the outlet's class or a
    // subclass.
    if (target && wanted && !wanted->cast(target))
        return QStringLiteral("outlet %1 takes a %2, not a %3")
            .arg(name, QString::fromLatin1(wanted->className()),
                 QString::fromLatin1(target->metaObject()->className()));
    // A QObject pointer of any class is stored as that pointer.
    property->write(&object, QVariant(property->metaType(), &target));
    return {};
}

QString setOutletCollection(QObject& object, const QString& name,
                            const std::vector<QObject*>& targets) {
    const auto property = ownProperty(object, name);
    const QMetaObject* itemClass = property ? collectionItemClass(*property) : nullptr;
    if (!itemClass)
        return QStringLiteral("class %1 has no outlet collection %2").arg(className(object), name);
    // Targets go into a fresh list, so the collection is replaced rather than extended; a target
    // of the wrong class returns before the write, leaving the property unchanged.
    QVariant list(property->metaType());
    QSequentialIterable items;
    QMetaType::view(list.metaType(), list.data(), QMetaType::fromType<QSequentialIterable>(),
                    &items);
    for (QObject* target : targets) {
        if (!itemClass->cast(target))
            return QStringLiteral("outlet collection %1 takes %2 objects")
                .arg(name, QString::fromLatin1(itemClass->className()));
        items.metaContainer().addValue(list.data(), &target);
    }
    property->write(&object, list);
    return {};
}

} // namespace pellwick::interfaceMembers

#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pellwick {

template <>
std::vector<std::pair<const char*, ContentMode>> enumNames<ContentMode>();
template <>
std::vector<std::pair<const char*, Button::Type>> enumNames<Button::Type>();

/// The classes interface files may name: how each is made, and the properties, outlets and
/// outlet collections that may be set on it by name. A class inherits what its base declares.
class ClassRegistry {
public:
    /// Sets a property from its file value; gives an error text, empty on success.
    using PropertySetter = std::function<QString(QObject&, const nlohmann::json&)>;
    /// Connects an outlet; gives an error text, empty on success.
    using OutletSetter = std::function<QString(QObject&, QObject*)>;
    using CollectionSetter = std::function<QString(QObject&, const std::vector<QObject*>&)>;

    struct ClassInfo {
        QString name;
        QString base;
        std::function<QObject*()> make;
        std::map<QString, PropertySetter> properties;
        std::map<QString, OutletSetter> outlets;
        std::map<QString, CollectionSetter> collections;
    };

    template <typename T>
    class Builder;

    /// The registry, with the platform's own classes in it.
    static ClassRegistry& shared();

    /// Declares `name`, made with `new T`.
    template <typename T>
    Builder<T> add(const QString& name, const QString& base = {});
    /// Declares `name` as a class that is only made in code: making it from an interface file
    /// stops the program.
    template <typename T>
    Builder<T> addCodeOnly(const QString& name, const QString& base = {});

    const ClassInfo* find(const QString& name) const;
    /// Looks a member up in the class and then its bases.
    const PropertySetter* property(const QString& className, const QString& name) const;
    const OutletSetter* outlet(const QString& className, const QString& name) const;
    const CollectionSetter* collection(const QString& className, const QString& name) const;

private:
    ClassRegistry();
    ClassInfo& declare(const QString& name, const QString& base, std::function<QObject*()> make);
    template <typename Member>
    const Member* lookUp(const QString& className, const QString& name,
                         std::map<QString, Member> ClassInfo::*table) const;

    std::map<QString, ClassInfo> classes_;
};

template <typename T>
class ClassRegistry::Builder {
public:
    explicit Builder(ClassInfo& info)
        : info_(info) {}

    /// A property set through a member function taking one value.
    template <typename V, typename R>
    Builder& property(const QString& name, R (T::*setter)(V)) {
        return property<std::decay_t<V>>(
            name, [setter](T& o, const std::decay_t<V>& v) { (o.*setter)(v); });
    }
    /// A property set through a function.
    template <typename V>
    Builder& property(const QString& name, std::function<void(T&, const V&)> set) {
        info_.properties[name] = [name, set](QObject& o, const nlohmann::json& value) {
            const auto v = fromInterfaceValue<V>(value);
            if (!v)
                return QStringLiteral("the value of %1 has the wrong form: %2")
                    .arg(name, QString::fromStdString(value.dump()));
            set(static_cast<T&>(o), *v);
            return QString();
        };
        return *this;
    }
    /// An outlet held in a member (a pointer or a QPointer to a QObject class).
    template <typename O, typename Holder>
    Builder& outlet(const QString& name, Holder T::*member) {
        info_.outlets[name] = [name, member](QObject& o, QObject* target) {
            O* typed = qobject_cast<O*>(target);
            if (target && !typed)
                return QStringLiteral("outlet %1 takes a %2, not a %3")
                    .arg(name, QString::fromLatin1(O::staticMetaObject.className()),
                         QString::fromLatin1(target->metaObject()->className()));
            static_cast<T&>(o).*member = typed;
            return QString();
        };
        return *this;
    }
    /// An outlet connected through a function.
    template <typename O>
    Builder& outlet(const QString& name, std::function<void(T&, O*)> set) {
        info_.outlets[name] = [name, set](QObject& o, QObject* target) {
            O* typed = qobject_cast<O*>(target);
            if (target && !typed)
                return QStringLiteral("outlet %1 takes a %2")
                    .arg(name, QString::fromLatin1(O::staticMetaObject.className()));
            set(static_cast<T&>(o), typed);
            return QString();
        };
        return *this;
    }
    /// An outlet collection held in a vector member of pointers or QPointers.
    template <typename O, typename Holder>
    Builder& outletCollection(const QString& name, std::vector<Holder> T::*member) {
        info_.collections[name] = [name, member](QObject& o, const std::vector<QObject*>& all) {
            std::vector<Holder> typed;
            for (QObject* item : all) {
                O* t = qobject_cast<O*>(item);
                if (!t)
                    return QStringLiteral("outlet collection %1 takes %2 objects")
                        .arg(name, QString::fromLatin1(O::staticMetaObject.className()));
                typed.push_back(t);
            }
            static_cast<T&>(o).*member = std::move(typed);
            return QString();
        };
        return *this;
    }

private:
    ClassInfo& info_;
};

template <typename T>
ClassRegistry::Builder<T> ClassRegistry::add(const QString& name, const QString& base) {
    return Builder<T>(declare(name, base, [] { return static_cast<QObject*>(new T); }));
}

/// Stops the program: this class may only be made in code.
[[noreturn]] void codeOnlyClassMadeFromInterfaceFile();

template <typename T>
ClassRegistry::Builder<T> ClassRegistry::addCodeOnly(const QString& name, const QString& base) {
    return Builder<T>(
        declare(name, base, []() -> QObject* { codeOnlyClassMadeFromInterfaceFile(); }));
}

} // namespace pellwick

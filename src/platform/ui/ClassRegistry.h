#pragma once

// How a class becomes something an interface file may name:
//
// 1. Where the class is declared, say what a file may set, with Qt's meta-object:
//      Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)   // a value
//      Q_PROPERTY(pellwick::Label* titleLabel MEMBER titleLabel)         // an outlet
//      Q_PROPERTY(QList<pellwick::Button*> keys MEMBER keys)             // an outlet collection
//      Q_INVOKABLE void keyPressed(pellwick::Button* sender);             // an action (or a slot)
//    Values take the forms that InterfaceValue.h lists; an enumeration declared with Q_ENUM
//    also takes its key names with the first letter in lower case ("scaleAspectFit"). An
//    outlet is a pointer to a QObject class, an outlet collection a QList of such pointers;
//    spell the types in full (with "pellwick::") so that the meta-object finds them. A class
//    has what its bases declare; Qt's own properties (objectName, opacity, pos...) are not a
//    file's to set.
//
// 2. In the class's own .cpp file, at namespace scope, one line:
//      PELLWICK_INTERFACE_CLASS(CircularProgress);
//    A file makes the class with `T::fromInterfaceFile(QRectF())` when it has that, else with
//    `new T`. A class that may only be made in code says so instead with
//      PELLWICK_CODE_ONLY_CLASS(CameraViewController);
//    and a file that names it stops the program.
//
// Files name a class without its namespace. Libraries are linked whole, so the line in the
// .cpp is enough: nothing needs to call into the file.

#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QObject;
struct QMetaObject;

namespace pellwick {

/// The classes interface files may name, with how each is made.
class ClassRegistry {
public:
    struct ClassInfo {
        const QMetaObject* metaObject = nullptr;
        std::function<QObject*()> make;
    };

    static ClassRegistry& shared();

    /// Declares T, made by a file as the comment above says. Gives true, for static registrars.
    template <typename T>
    bool add();
    /// Declares T as made only in code: a file that names it stops the program.
    template <typename T>
    bool addCodeOnly();

    const ClassInfo* find(const QString& name) const;
    /// The name a file gives the class: its class name without the namespace.
    static QString nameOf(const QMetaObject& metaObject);

private:
    ClassRegistry() = default;
    bool declare(const QMetaObject& metaObject, std::function<QObject*()> make);

    std::map<QString, ClassInfo> classes_;
};

/// Stops the program: this class may only be made in code.
[[noreturn]] void codeOnlyClassMadeFromInterfaceFile();

template <typename T>
bool ClassRegistry::add() {
    return declare(T::staticMetaObject, []() -> QObject* {
        if constexpr (requires { T::fromInterfaceFile(QRectF()); })
            return T::fromInterfaceFile(QRectF()).release();
        else
            return new T;
    });
}

template <typename T>
bool ClassRegistry::addCodeOnly() {
    return declare(T::staticMetaObject, []() -> QObject* { codeOnlyClassMadeFromInterfaceFile(); });
}

} // namespace pellwick

#define PELLWICK_REGISTRAR_NAME2(line) pellwickInterfaceClassRegistered##line
#define PELLWICK_REGISTRAR_NAME(line) PELLWICK_REGISTRAR_NAME2(line)

/// Registers a class for interface files from its own .cpp file (see the top of this file).
#define PELLWICK_INTERFACE_CLASS(T)                                                                \
    [[maybe_unused]] static const bool PELLWICK_REGISTRAR_NAME(__LINE__) =                         \
        ::pellwick::ClassRegistry::shared().add<T>()
/// Registers a class that interface files may name but only code may make.
#define PELLWICK_CODE_ONLY_CLASS(T)                                                                \
    [[maybe_unused]] static const bool PELLWICK_REGISTRAR_NAME(__LINE__) =                         \
        ::pellwick::ClassRegistry::shared().addCodeOnly<T>()

#pragma once

#include "platform/Expected.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/ViewController.h"

#include <QString>

#include <memory>

namespace pellwick {

/// An interface file whose top-level controllers are made by their storyboard identifier
/// ("MainNav", "MathSolutionVC", ...). Controllers made from it remember it, so that a screen
/// can make the next one from its own storyboard.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    /// The storyboard in the interface file `name`, read once and kept.
    static Expected<std::shared_ptr<const Storyboard>, QString>
    named(const QString& name, const Bundle& bundle = Bundle::main());
    static std::shared_ptr<const Storyboard> fromFile(InterfaceFile file);

    const QString& name() const { return file_.name(); }
    /// A new controller for `identifier`; the caller owns it.
    Expected<ViewController*, QString> instantiate(const QString& identifier) const;
    /// As `instantiate`, typed; a failure is written to the console and gives nullptr.
    template <typename T>
    T* instantiateViewController(const QString& identifier) const;

private:
    explicit Storyboard(InterfaceFile file)
        : file_(std::move(file)) {}
    InterfaceFile file_;
};

void logStoryboardFailure(const QString& problem);

template <typename T>
T* Storyboard::instantiateViewController(const QString& identifier) const {
    auto made = instantiate(identifier);
    if (!made) {
        logStoryboardFailure(made.error());
        return nullptr;
    }
    auto* typed = qobject_cast<T*>(*made);
    if (!typed) {
        logStoryboardFailure(
            QStringLiteral("storyboard %1: %2 is not a %3")
                .arg(name(), identifier, QString::fromLatin1(T::staticMetaObject.className())));
        delete *made;
    }
    return typed;
}

} // namespace pellwick

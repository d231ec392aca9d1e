/*
 * Caches storyboards by bundle and name behind one mutex, and makes controllers from their
 * interface file. Each controller is tagged with the shared storyboard it came from.
 */
#include "platform/ui/Storyboard.h"

#include "platform/Log.h"
#include "platform/ui/ViewController.h"

#include <QMutex>

#include <map>

namespace pellwick {

Expected<std::shared_ptr<const Storyboard>, QString> Storyboard::named(const QString& name,
                                                                       const Bundle& bundle) {
    static QMutex mutex;
    static std::map<QString, std::shared_ptr<const Storyboard>> loaded;
    // The bundle path is in the key, so the same name in two bundles is cached separately.
    const QString key = bundle.path() + QLatin1Char('/') + name;
    // The lock is held through the load, so concurrent callers asking for the same file read it
    // only once.
    QMutexLocker lock(&mutex);
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second;
    auto file = InterfaceFile::load(name, bundle);
    // A failed load is not cached; the next call tries the file again.
    if (!file)
        return Unexpected<QString>{file.error()};
    auto storyboard = fromFile(std::move(*file));
    loaded[key] = storyboard;
    return storyboard;
}

std::shared_ptr<const Storyboard> Storyboard::fromFile(InterfaceFile file) {
    return std::shared_ptr<const Storyboard>(new Storyboard(std::move(file)));
}

Expected<ViewController*, QString> Storyboard::instantiate(const QString& identifier) const {
    auto made = file_.instantiate(identifier);
    if (!made)
        return Unexpected<QString>{made.error()};
    auto* controller = qobject_cast<ViewController*>(*made);
    if (!controller) {
        // The made object is not a controller; it is deleted because the caller gets nothing to
        // own.
        delete *made;
        return Unexpected<QString>{
            QStringLiteral("storyboard %1: %2 is not a view controller").arg(name(), identifier)};
    }
    // shared_from_this works because the constructor is private and every storyboard is created by
    // fromFile inside a shared_ptr.
    controller->setStoryboard(shared_from_this());
    return controller;
}

void logStoryboardFailure(const QString& problem) {
    logLine(problem);
}

} // namespace pellwick

/*
 * Keeps the table from a class's short name to its meta-object and maker, which interface files
 * look classes up in; the header's registrar macros fill it through declare while statics are
 * made, and find reads it.
 */
#include "platform/ui/ClassRegistry.h"
#include "platform/FatalError.h"

#include <QMetaObject>

namespace pellwick {

void codeOnlyClassMadeFromInterfaceFile() {
    fatalError(QStringLiteral("init(coder:) has not been implemented"));
}

ClassRegistry& ClassRegistry::shared() {
    // Made on first use: classes register themselves while the program's statics are made.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

QString ClassRegistry::nameOf(const QMetaObject& metaObject) {
    return QString::fromLatin1(metaObject.className()).section(QStringLiteral("::"), -1);
}

bool ClassRegistry::declare(const QMetaObject& metaObject, std::function<QObject*()> make) {
    // Keyed by nameOf, so "pellwick::Control" is stored as "Control"; a later declaration with the
    // same short name replaces the earlier entry.
    classes_[nameOf(metaObject)] = ClassInfo{&metaObject, std::move(make)};
    return true;
}

const ClassRegistry::ClassInfo* ClassRegistry::find(const QString& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

} // namespace pellwick

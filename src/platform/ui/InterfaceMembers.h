#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

class QObject;

namespace pellwick {

/// Sets what an interface file names on an object through the object's meta-object (see
/// ClassRegistry.h for how a class declares them). Each gives an error text, empty on success.
namespace interfaceMembers {

QString setProperty(QObject& object, const QString& name, const nlohmann::json& value);
bool hasOutlet(const QObject& object, const QString& name);
QString setOutlet(QObject& object, const QString& name, QObject* target);
QString setOutletCollection(QObject& object, const QString& name,
                            const std::vector<QObject*>& targets);

} // namespace interfaceMembers
} // namespace pellwick

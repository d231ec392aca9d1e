#pragma once

#include "platform/Expected.h"
#include "platform/ui/Bundle.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace pellwick {

/// A declarative layout file: a tree of objects of registered classes with their properties,
/// subviews, gesture recognisers, layout constraints, outlets and actions. Each call to
/// `instantiate` makes a fresh set of objects; the caller owns the top-level ones.
///
/// The file is JSON:
///   {"objects": [OBJECT...], "ownerOutlets": {NAME: ID}, "ownerOutletCollections": {...}}
/// where an OBJECT is
///   {"class": NAME, "id": ID, "identifier": NAME (top level only),
///    "properties": {NAME: VALUE or OBJECT}, "subviews": [OBJECT...],
///    "gestureRecognizers": [OBJECT...], "constraints": [CONSTRAINT...],
///    "outlets": {NAME: ID}, "outletCollections": {NAME: [ID...]},
///    "actions": [{"event": CONTROL EVENT (controls only), "target": ID or "$owner",
///                 "action": NAME}]}
/// and a CONSTRAINT is {"id", "first", "attribute", "relation" ("==", "<=", ">="), "second",
/// "secondAttribute", "multiplier", "constant", "priority"}, its items given by id ("$self" for
/// the object that declares it). ClassRegistry.h says how a class declares what a file may set
/// and makes itself known to files.
class InterfaceFile {
public:
    /// Reads "<name>.json" from the "ui" folder of `bundle`.
    static Expected<InterfaceFile, QString> load(const QString& name,
                                                 const Bundle& bundle = Bundle::main());
    static Expected<InterfaceFile, QString> fromData(const QByteArray& data, const QString& name);

    const QString& name() const { return name_; }
    /// Makes every top-level object; `owner` receives the owner outlets and "$owner" actions.
    Expected<std::vector<QObject*>, QString> instantiate(QObject* owner = nullptr) const;
    /// Makes the top-level object with that identifier.
    Expected<QObject*, QString> instantiate(const QString& identifier,
                                            QObject* owner = nullptr) const;
    /// The identifiers of the top-level objects that have one.
    QStringList identifiers() const;

private:
    InterfaceFile() = default;
    Expected<std::vector<QObject*>, QString> build(const std::vector<const nlohmann::json*>& tops,
                                                   QObject* owner) const;

    QString name_;
    nlohmann::json root_;
};

} // namespace pellwick

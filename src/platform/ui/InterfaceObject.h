#pragma once

namespace pellwick {

/// Implemented by objects that finish setting themselves up once an interface file has made
/// them and set their properties, outlets and actions.
class InterfaceObject {
public:
    virtual ~InterfaceObject() = default;
    /// Called once on every object of a loaded file, in the order they were made.
    virtual void awakeFromNib() {}
};

} // namespace pellwick

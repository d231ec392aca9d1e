/*
 * Passes CameraToggleButton to the PELLWICK_INTERFACE_CLASS macro from the class registry header.
 */
#include "capture/widgets/CameraToggleButton.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CameraToggleButton);

} // namespace pellwick

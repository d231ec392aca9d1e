/*
 * Only registers the button class with the interface class registry.
 */
#include "capture/widgets/LaunchCameraButton.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(LaunchCameraButton);

} // namespace pellwick

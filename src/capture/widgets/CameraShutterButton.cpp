#include "capture/widgets/CameraShutterButton.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

// Passes CameraShutterButton to the class registry macro; its drawing is inline.
PELLWICK_INTERFACE_CLASS(CameraShutterButton);

} // namespace pellwick

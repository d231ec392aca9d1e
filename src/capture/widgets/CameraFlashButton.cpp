/*
 * Passes CameraFlashButton to the class registry macro; its drawing is inline.
 */
#include "capture/widgets/CameraFlashButton.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CameraFlashButton);

} // namespace pellwick

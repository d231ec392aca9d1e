/*
 * Passes CameraFocalReticule to the class registry macro; its drawing is inline.
 */
#include "capture/widgets/CameraFocalReticule.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CameraFocalReticule);

} // namespace pellwick

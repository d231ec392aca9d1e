/*
 * Passes CameraDismissButton to the class registry macro; its drawing is inline.
 */
#include "capture/widgets/CameraDismissButton.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CameraDismissButton);

} // namespace pellwick

#pragma once

namespace pellwick {

/// Makes the keyboard's classes known to interface files; later calls do nothing.
void registerKeyboardClasses();

} // namespace pellwick

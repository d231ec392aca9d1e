#pragma once

#include "platform/ui/Image.h"

#include <QString>

#include <optional>

namespace pellwick {

/// An image of the capture code, by name, from the "Images.bundle" folder beside the program;
/// nothing when that folder or the image is missing.
std::optional<Image> resourceImage(const QString& name);

} // namespace pellwick

/*
 * Looks up a named image in the main bundle's "Images" sub-bundle, returning nothing when either
 * one is missing.
 */
#include "capture/ResourceImage.h"

#include "platform/ui/Bundle.h"

namespace pellwick {

std::optional<Image> resourceImage(const QString& name) {
    const auto images = Bundle::main().bundle(QStringLiteral("Images"));
    if (!images)
        return std::nullopt;
    auto image = images->image(name);
    // A null image counts as missing, so callers never receive an empty image.
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace pellwick

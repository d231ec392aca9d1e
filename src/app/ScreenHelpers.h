#pragma once

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Image.h"

#include <QString>

#include <optional>

namespace pellwick {

class View;
class ViewController;

/// `view` rendered with its subviews into an image of its bounds at the screen's scale. A view
/// too large for one picture (a list of thousands of steps) is rendered at a smaller scale, so
/// that the image stays within `maxSnapshotPixels` and the painter's height limit.
Image snapshotImage(View& view);
inline constexpr double maxSnapshotPixels = 64.0 * 1024 * 1024;
inline constexpr double maxSnapshotSide = 32000;

/// The image with its colours inverted (alpha kept), at scale 1 and upright; nothing for an
/// image without pixels.
std::optional<Image> invertedColors(const Image& image);

/// The error popup over `controller`, with an "OK" button; shown from the main queue after the
/// current work, whatever thread this is called on.
void showError(ViewController* controller, const QString& title, const QString& message);

/// The shared full-window loading indicator: at once on the main thread, queued to it from
/// any other. Not counted: one hide takes away any number of shows.
void showLoading();
void hideLoading();
/// How the loading indicator looks.
ActivityData loadingIndicatorData();

} // namespace pellwick

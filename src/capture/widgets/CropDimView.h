#pragma once

#include "platform/ui/View.h"

#include <QPainterPath>

#include <optional>

namespace pellwick {

/// Darkens the crop picker outside its crop rectangle: the view's background is the dimming
/// colour, and an even-odd shape mask cuts the rectangle out. Takes no touches.
class CropDimView : public View {
    Q_OBJECT

public:
    CropDimView();

    /// The last path given.
    const std::optional<QPainterPath>& path() const { return path_; }
    /// Masks the view with `path` (even-odd), moving the old path to it over `duration` when
    /// `animated`. The first path is shown at once.
    virtual void setPath(const QPainterPath& path, bool animated, double duration);

private:
    void animationDidStop();

    std::optional<QPainterPath> path_;
};

} // namespace pellwick

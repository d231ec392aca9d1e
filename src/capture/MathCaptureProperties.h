#pragma once

#include "capture/recognition/RecognitionAnimator.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QMarginsF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace pellwick {

/// What one capture screen looks like and does: crop colour, icons, the recognition animation,
/// button sizes, the insets of the crop area and whether errors are shown as alerts.
struct MathCaptureProperties {
    enum class CaptureType { gesture, button };
    enum class MathCaptureButton { back, flash };

    /// Every argument is optional; an absent one takes its default.
    struct Arguments {
        std::optional<std::optional<Image>> shutterIcon;
        std::optional<std::optional<Image>> flashIcon;
        std::optional<std::optional<Image>> backIcon;
        std::optional<std::optional<Image>> cancelIcon;
        std::optional<CaptureType> captureType;
        std::optional<std::vector<MathCaptureButton>> requiredButtons;
        std::optional<QColor> cropColor;
        std::optional<RecognitionAnimatorType> animatorType;
        std::optional<QSizeF> bigButtonSize;
        std::optional<QSizeF> smallButtonSize;
        std::optional<QMarginsF> cropAreaInsets; // left, top, right, bottom
        std::optional<bool> errorHandling;
    };

    MathCaptureProperties();
    explicit MathCaptureProperties(const Arguments& arguments);

    QColor cropColor;
    std::optional<Image> shutterIcon;
    std::optional<Image> flashIcon;
    std::optional<Image> backIcon;
    std::optional<Image> cancelIcon;
    RecognitionAnimatorType animatorType;
    CaptureType captureType;
    std::vector<MathCaptureButton> requiredButtons;
    QSizeF bigButtonSize;
    QSizeF smallButtonSize;
    QMarginsF cropAreaInsets;
    bool errorHandling;
};

} // namespace pellwick

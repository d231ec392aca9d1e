/*
 * Fills each setting from the arguments or, when one is absent, from a fixed default: a white crop
 * colour, the bundled shutter, back and close icons, the dots animator, gesture capture, back and
 * flash buttons, 60 and 40 point buttons, 30-point top and bottom insets, and no error alerts.
 */
#include "capture/MathCaptureProperties.h"

#include "capture/ResourceImage.h"
#include "capture/recognition/DotsAnimator.h"

namespace pellwick {

MathCaptureProperties::MathCaptureProperties()
    : MathCaptureProperties(Arguments{}) {}

MathCaptureProperties::MathCaptureProperties(const Arguments& a)
    : cropColor(a.cropColor.value_or(QColor(Qt::white)))
    , shutterIcon(a.shutterIcon ? *a.shutterIcon : resourceImage(QStringLiteral("shutter_icon")))
    , flashIcon(a.flashIcon ? *a.flashIcon : std::nullopt)
    , backIcon(a.backIcon ? *a.backIcon : resourceImage(QStringLiteral("back_icon")))
    , cancelIcon(a.cancelIcon ? *a.cancelIcon : resourceImage(QStringLiteral("close_icon")))
    , animatorType(a.animatorType.value_or(recognitionAnimatorType<DotsAnimator>()))
    , captureType(a.captureType.value_or(CaptureType::gesture))
    , requiredButtons(a.requiredButtons.value_or(
          std::vector{MathCaptureButton::back, MathCaptureButton::flash}))
    , bigButtonSize(a.bigButtonSize.value_or(QSizeF(60, 60)))
    , smallButtonSize(a.smallButtonSize.value_or(QSizeF(40, 40)))
    , cropAreaInsets(a.cropAreaInsets.value_or(QMarginsF(0, 30, 0, 30)))
    , errorHandling(a.errorHandling.value_or(false)) {}

} // namespace pellwick

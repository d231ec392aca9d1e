#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/Button.h"

namespace pellwick {

/// The shutter: a blue disc with a check mark, drawn to fit its bounds.
class CameraShutterButton : public Button {
    Q_OBJECT
    Q_PROPERTY(bool isBlue READ isBlue WRITE setIsBlue)

public:
    explicit CameraShutterButton(const QRectF& frame = {})
        : Button(frame) {}

    /// Passed to the drawing as its style; the picture is the same either way.
    bool isBlue() const { return isBlue_; }
    void setIsBlue(bool blue) {
        isBlue_ = blue;
        setNeedsDisplay();
    }

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawCameraShutter(painter, bounds(), isBlue_);
    }

private:
    bool isBlue_ = false;
};

} // namespace pellwick

#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/Button.h"

namespace pellwick {

/// Switches between the cameras: a white camera with two circling arrows, drawn to fit its bounds.
class CameraToggleButton : public Button {
    Q_OBJECT

public:
    explicit CameraToggleButton(const QRectF& frame = {})
        : Button(frame) {}

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawCameraToggle(painter, bounds());
    }
};

} // namespace pellwick

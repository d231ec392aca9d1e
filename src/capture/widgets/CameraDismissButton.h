#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/Button.h"

namespace pellwick {

/// Closes the camera: a white X, drawn to fit its bounds.
class CameraDismissButton : public Button {
    Q_OBJECT

public:
    explicit CameraDismissButton(const QRectF& frame = {})
        : Button(frame) {}

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawCameraDismiss(painter, bounds());
    }
};

} // namespace pellwick

#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/Button.h"

namespace pellwick {

/// The camera's flash button: a blue lightning bolt, drawn to fit its bounds.
class CameraFlashButton : public Button {
    Q_OBJECT

public:
    explicit CameraFlashButton(const QRectF& frame = {})
        : Button(frame) {}

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawCameraFlash(painter, bounds());
    }
};

} // namespace pellwick

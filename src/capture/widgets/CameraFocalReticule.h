#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/View.h"

namespace pellwick {

/// The square that marks where the camera focuses, drawn to fit its bounds.
class CameraFocalReticule : public View {
    Q_OBJECT

public:
    explicit CameraFocalReticule(const QRectF& frame = {})
        : View(frame) {}

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawCameraFocus(painter, bounds());
    }
};

} // namespace pellwick

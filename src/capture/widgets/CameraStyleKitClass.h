#pragma once

#include <QRectF>

class QPainter;

namespace pellwick {

/// The camera controls, drawn in code at any size. Each operation draws one picture into
/// `frame`; all geometry is in fractions of the frame, snapped to whole pixels where a crisp
/// edge matters.
class CameraStyleKitClass {
public:
    CameraStyleKitClass() = delete;

    /// Blue shutter disc with the "CheckMark" image; `style` does not change the picture.
    static void drawCameraShutter(QPainter& painter, const QRectF& frame, bool style);
    static void drawCameraFlash(QPainter& painter, const QRectF& frame);
    static void drawCameraToggle(QPainter& painter, const QRectF& frame);
    static void drawCameraDismiss(QPainter& painter, const QRectF& frame);
    static void drawCameraTopBar(QPainter& painter, const QRectF& frame);
    static void drawCameraFocus(QPainter& painter, const QRectF& frame);
    static void drawLaunchCamera(QPainter& painter, const QRectF& frame, bool pressed);

    /// Where the shutter's disc and its check mark go in `frame`.
    struct ShutterGeometry {
        QRectF disc;
        QRectF checkMark; // empty when the frame leaves no room
    };
    static ShutterGeometry shutterGeometry(const QRectF& frame);

    /// Where the "Launch Camera" button's body and label go in `frame`.
    struct LaunchCameraGeometry {
        QRectF body;
        QRectF label;
    };
    static LaunchCameraGeometry launchCameraGeometry(const QRectF& frame);
};

} // namespace pellwick

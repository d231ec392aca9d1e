#pragma once

#include "capture/widgets/CameraStyleKitClass.h"
#include "platform/ui/Button.h"

namespace pellwick {

/// A rounded "Launch Camera" button that looks pressed from the moment a touch goes down on it
/// until a touch ends. A cancelled touch leaves the look as it is.
class LaunchCameraButton : public Button {
    Q_OBJECT

public:
    explicit LaunchCameraButton(const QRectF& frame = {})
        : Button(frame) {}

    bool isPressed() const { return isPressed_; }

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override {
        isPressed_ = true;
        setNeedsDisplay();
        Button::touchesBegan(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override {
        isPressed_ = false;
        setNeedsDisplay();
        Button::touchesEnded(touches, event);
    }

    void draw(QPainter& painter, const QRectF&) override {
        CameraStyleKitClass::drawLaunchCamera(painter, bounds(), isPressed_);
    }

private:
    bool isPressed_ = false;
};

} // namespace pellwick

#pragma once

namespace pellwick {

/// Told when the capture screen's recognition animation starts and ends. Every call is
/// optional: the defaults do nothing.
class MathCaptureViewControllerRecognitionAnimationDelegate {
public:
    virtual ~MathCaptureViewControllerRecognitionAnimationDelegate() = default;
    /// Before the dimming view is shown.
    virtual void willStartAnimateRecognition() {}
    /// When the dimming view has faded in.
    virtual void didStartAnimateRecognition() {}
    /// Before the animator stops.
    virtual void willEndAnimateRecognition() {}
    /// When the dimming view has faded out and the result image has begun to fade.
    virtual void didEndAnimateRecognition() {}
};

} // namespace pellwick

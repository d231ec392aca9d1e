#pragma once

#include "capture/OcrError.h"

namespace pellwick {

/// Turns a reported error into what the user sees: an alert, an overlay message, or nothing.
class MathCaptureErrorHandle {
public:
    virtual ~MathCaptureErrorHandle() = default;
    virtual void handleError(const OcrError& error) = 0;
};

/// How the capture screen shows one error.
struct CaptureErrorPresentation {
    enum class Kind { nothing, alert, overlayMessage };
    Kind kind = Kind::nothing;
    /// Localised-string keys of the alert.
    QString titleKey;
    QString messageKey;
    /// The message line's text.
    QString overlayText;
};

/// How `error` is shown: the transport failures the user can act on and the unusable answers
/// as alerts, a picture without mathematics as a message in the crop overlay, other transport
/// failures not at all, and anything else (a camera failure) as the general capture alert.
CaptureErrorPresentation captureErrorPresentation(const OcrError& error);

} // namespace pellwick

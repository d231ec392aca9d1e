/*
 * Maps an OCR error to one of three presentations and then acts on it for the capture screen.
 * Network errors give an alert for no connection or an unreached server, and nothing for the other
 * cases. Recognition errors give alerts for parse and credential failures, and an overlay message
 * for a picture with no mathematics. Any other error gets the general capture alert. handleError
 * then either shows an alert with one OK action or passes the text to the crop overlay.
 */
#include "capture/MathCaptureErrorHandle.h"

#include "capture/CropControlOverlay.h"
#include "capture/MathCaptureViewController.h"
#include "platform/Localization.h"
#include "platform/ui/AlertController.h"

namespace pellwick {

namespace {

using Kind = CaptureErrorPresentation::Kind;

CaptureErrorPresentation alert(const char* title, const char* message) {
    return {Kind::alert, QString::fromLatin1(title), QString::fromLatin1(message), {}};
}

CaptureErrorPresentation presentation(NetworkError error) {
    switch (error) {
    case NetworkError::notConnectedToInternet:
        return alert("Error no connection tittle", "Error no connection message");
    case NetworkError::notReachedServer:
        return alert("Error timeout title", "Error timeout message");
    case NetworkError::unknown:
    case NetworkError::internationalRoamingOff:
    case NetworkError::connectionLost:
    case NetworkError::incorrectDataReturned:
    case NetworkError::requestCanceled:
        break;
    }
    // Every case that breaks out of the switch ends here, with a default presentation whose kind
    // is nothing.
    return {};
}

CaptureErrorPresentation presentation(const RecognitionError& error) {
    switch (error.errorCase()) {
    case RecognitionError::Case::failedParseJSON:
        return alert("Error parse title", "Error parse message");
    case RecognitionError::Case::invalidCredentials:
        return alert("Error credintials title", "Error credintials messages");
    case RecognitionError::Case::notMath:
        // Only this case carries text of its own, taken from the error itself rather than from a
        // localised key.
        return {Kind::overlayMessage, {}, {}, error.description()};
    }
    return {};
}

} // namespace

CaptureErrorPresentation captureErrorPresentation(const OcrError& error) {
    if (const auto* network = error.as<NetworkError>())
        return presentation(*network);
    if (const auto* recognition = error.as<RecognitionError>())
        return presentation(*recognition);
    return alert("Error capture title", "Error capture message");
}

void MathCaptureViewController::handleError(const OcrError& error) {
    const CaptureErrorPresentation shown = captureErrorPresentation(error);
    switch (shown.kind) {
    case Kind::nothing:
        return;
    case Kind::overlayMessage:
        // With no overlay, the message is dropped.
        if (cropOverlay)
            cropOverlay->displayError(pellwickError(shown.overlayText));
        return;
    case Kind::alert: {
        auto* alert = new AlertController(localized(shown.titleKey), localized(shown.messageKey),
                                          AlertController::Style::Alert);
        // OK has no handler of its own.
        alert->addAction({QStringLiteral("OK"), AlertAction::Style::Default, {}});
        present(alert, true);
        return;
    }
    }
}

} // namespace pellwick

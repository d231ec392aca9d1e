/*
 * Keeps the process-wide OCR settings in one hidden state object and forwards recognition and
 * cancellation to the shared `RecognitionService` with the stored credentials. `launchCamera`
 * swaps the capture screen embedded in a container: it configures a new
 * `MathCaptureViewController`, retires the one the caller's pointer holds, and attaches the new
 * one under the source controller.
 */
#include "capture/OcrClient.h"

#include "capture/MathCaptureViewController.h"

namespace pellwick {

namespace {

struct State {
    std::optional<QString> appId;
    std::optional<QString> appKey;
    bool debugLogEnabled = false;
    OcrCompletion globalCompletion;
};

// A function-local static made on first use, so the settings exist whenever any accessor is first
// called.
State& state() {
    static State state;
    return state;
}

} // namespace

const std::optional<QString>& OcrClient::appId() {
    return state().appId;
}
const std::optional<QString>& OcrClient::appKey() {
    return state().appKey;
}

void OcrClient::setApiKeys(const QString& appId, const QString& appKey) {
    state().appId = appId;
    state().appKey = appKey;
}

bool OcrClient::debugLogEnabled() {
    return state().debugLogEnabled;
}
void OcrClient::setDebugLogEnabled(bool enabled) {
    state().debugLogEnabled = enabled;
}

const OcrCompletion& OcrClient::globalCompletion() {
    return state().globalCompletion;
}
void OcrClient::setGlobalCompletion(OcrCompletion completion) {
    state().globalCompletion = std::move(completion);
}

// The credentials are read at call time. With none set, the service refuses the request through
// `completion` rather than here.
QUuid OcrClient::recognize(const Image& image,
                           const std::optional<std::vector<OcrFormat>>& outputFormats,
                           OcrCompletion completion) {
    return RecognitionService::shared().recognize(image, appId(), appKey(), outputFormats,
                                                  std::move(completion));
}

void OcrClient::cancelAllRequests() {
    RecognitionService::shared().cancelAllRequests();
}

void OcrClient::cancel(const QUuid& requestId) {
    RecognitionService::shared().cancel(requestId);
}

void OcrClient::launchCamera(ViewController* source, ViewController*& currentController,
                             View* containerView, std::vector<OcrFormat> outputFormats,
                             std::optional<MathCaptureProperties> properties,
                             std::function<void()> backButtonCallback,
                             OcrCompletion completionCallback) {
    auto* screen = new MathCaptureViewController;
    screen->backButtonCallback = std::move(backButtonCallback);
    screen->completionCallback = std::move(completionCallback);
    screen->outputFormats = std::move(outputFormats);
    // The fields are set before the screen's view is first asked for below, so loading that view
    // sees them.
    screen->properties = properties ? std::move(properties) : MathCaptureProperties();
    // The old screen's view leaves the container before the controller leaves its parent.
    // `deleteLater` then defers the deletion to the event loop.
    if (ViewController* old = currentController) {
        if (View* oldView = old->viewIfLoaded())
            oldView->removeFromSuperview();
        old->removeFromParentViewController();
        // Taken from its parent, it is ours; nothing else refers to it.
        old->deleteLater();
    }
    // The view fills the container from its origin: a container frame of (20, 40, 300, 500) gives
    // the screen (0, 0, 300, 500).
    const QRectF frame = containerView->frame();
    screen->view()->setFrame(QRectF(0, 0, frame.width(), frame.height()));
    currentController = screen;
    source->addChildViewController(screen);
    containerView->addSubview(screen->view());
}

} // namespace pellwick

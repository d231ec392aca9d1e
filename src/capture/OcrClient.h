#pragma once

#include "capture/MathCaptureProperties.h"
#include "capture/RecognitionService.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace pellwick {

class View;
class ViewController;

/// The settings and operations through which the program uses the OCR client: the
/// credentials, a debug switch, a hook called after every OCR completion, and recognition
/// and cancellation on the shared `RecognitionService`. Main thread only.
class OcrClient {
public:
    OcrClient() = delete;

    static const std::optional<QString>& appId();
    static const std::optional<QString>& appKey();
    /// Replaces both credentials; requests already sent keep the ones they were sent with.
    static void setApiKeys(const QString& appId, const QString& appKey);

    /// Off unless turned on: logs each request and answer (never the application key).
    static bool debugLogEnabled();
    static void setDebugLogEnabled(bool enabled);

    /// Called after every completion of the OCR client, with the same pair.
    static const OcrCompletion& globalCompletion();
    static void setGlobalCompletion(OcrCompletion completion);

    /// Recognises `image` with the stored credentials; returns the request's identifier.
    static QUuid recognize(const Image& image,
                           const std::optional<std::vector<OcrFormat>>& outputFormats,
                           OcrCompletion completion);
    static void cancelAllRequests();
    static void cancel(const QUuid& requestId);

    /// Embeds a new capture screen in `containerView` as a child of `source`. The screen held in
    /// `currentController`, if any, leaves its container and its parent and is deleted;
    /// `currentController` then holds the new one. Without `properties` the defaults apply.
    static void launchCamera(ViewController* source, ViewController*& currentController,
                             View* containerView, std::vector<OcrFormat> outputFormats,
                             std::optional<MathCaptureProperties> properties,
                             std::function<void()> backButtonCallback,
                             OcrCompletion completionCallback);
};

} // namespace pellwick

#pragma once

#include "capture/RecognitionService.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace pellwick {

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
};

} // namespace pellwick

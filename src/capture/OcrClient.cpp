#include "capture/OcrClient.h"

namespace pellwick {

namespace {

struct State {
    std::optional<QString> appId;
    std::optional<QString> appKey;
    bool debugLogEnabled = false;
    OcrCompletion globalCompletion;
};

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

} // namespace pellwick

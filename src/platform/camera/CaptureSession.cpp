/*
 * Connects at most one camera to a session, relays its preview signals while the session runs, and
 * sends still captures from attached outputs to that camera. Each output keeps a raw pointer back
 * to its session; addOutput sets it, and removeOutput or the session's destructor clears it. The
 * running state belongs to the session and is passed on to whatever camera is attached, including
 * one attached while already running. VideoPreviewLayer shows each relayed frame as its contents
 * and empties them when no picture is available.
 */
#include "platform/camera/CaptureSession.h"

#include "platform/Dispatch.h"

#include <algorithm>

namespace pellwick {

// Hands out one shared connection and refreshes its enabled flag on each call. A caller that keeps
// the pointer sees the state as of its last call here.
CaptureConnection* StillImageOutput::videoConnection() {
    if (!session_ || session_->inputs().empty())
        return nullptr;
    CaptureDevice* camera = session_->inputs().front();
    connection_.enabled = session_->isRunning() && camera->isConnected();
    return &connection_;
}

void StillImageOutput::captureStillImageAsynchronously(CaptureConnection* connection,
                                                       Completion done) {
    CaptureDevice* camera =
        session_ && !session_->inputs().empty() ? session_->inputs().front() : nullptr;
    // Failures are also reported later on the main thread, so callers see the same timing as a
    // real capture.
    if (!connection || !connection->enabled || !camera) {
        dispatchMain([done = std::move(done)] {
            done({}, captureError(CaptureFailed, QStringLiteral("The camera is not running")));
        });
        return;
    }
    // Turns the camera's Expected into the output's pair: the bytes with no error, or empty bytes
    // with the error.
    camera->captureStill([done = std::move(done)](Expected<QByteArray> jpeg) {
        if (jpeg)
            done(*jpeg, std::nullopt);
        else
            done({}, jpeg.error());
    });
}

CaptureSession::CaptureSession() = default;

CaptureSession::~CaptureSession() {
    stopRunning();
    for (StillImageOutput* output : outputs_)
        output->session_ = nullptr;
}

bool CaptureSession::canAddInput(CaptureDevice* device) const {
    return device && device->isConnected() && !input_;
}

void CaptureSession::addInput(CaptureDevice* device) {
    if (!canAddInput(device))
        return;
    input_ = device;
    // Forwarding only while running drops frames the camera sends before the session starts or
    // after it stops.
    frames_ = connect(device, &CaptureDevice::previewFrame, this, [this](const QImage& frame) {
        if (running_)
            emit previewFrame(frame);
    });
    noFrames_ =
        connect(device, &CaptureDevice::previewUnavailable, this, [this](const QString& why) {
            if (running_)
                emit previewUnavailable(why);
        });
    if (running_)
        device->startRunning();
}

void CaptureSession::removeInput(CaptureDevice* device) {
    if (!input_ || input_ != device)
        return;
    disconnect(frames_);
    disconnect(noFrames_);
    if (running_)
        input_->stopRunning();
    input_ = nullptr;
}

// input_ is a QPointer, so a camera that was destroyed reads as null here and the list comes back
// empty.
std::vector<CaptureDevice*> CaptureSession::inputs() const {
    if (!input_)
        return {};
    return {input_.data()};
}

bool CaptureSession::canAddOutput(StillImageOutput* output) const {
    return output && !output->session_;
}

void CaptureSession::addOutput(StillImageOutput* output) {
    if (!canAddOutput(output))
        return;
    output->session_ = this;
    outputs_.push_back(output);
}

void CaptureSession::removeOutput(StillImageOutput* output) {
    const auto found = std::find(outputs_.begin(), outputs_.end(), output);
    if (found == outputs_.end())
        return;
    output->session_ = nullptr;
    outputs_.erase(found);
}

void CaptureSession::startRunning() {
    if (running_)
        return;
    running_ = true;
    if (input_)
        input_->startRunning();
}

void CaptureSession::stopRunning() {
    if (!running_)
        return;
    running_ = false;
    if (input_)
        input_->stopRunning();
}

VideoPreviewLayer::VideoPreviewLayer(CaptureSession* session)
    : session_(session) {
    setMasksToBounds(true);
    if (!session)
        return;
    frames_ = QObject::connect(session, &CaptureSession::previewFrame,
                               [this](const QImage& frame) { setContents(frame); });
    noFrames_ = QObject::connect(session, &CaptureSession::previewUnavailable,
                                 [this] { setContents(QImage()); });
}

VideoPreviewLayer::~VideoPreviewLayer() {
    QObject::disconnect(frames_);
    QObject::disconnect(noFrames_);
}

} // namespace pellwick

#pragma once

#include "platform/camera/CaptureDevice.h"
#include "platform/ui/Layer.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace pellwick {

class CaptureSession;

/// How pictures come out of a connection. Only portrait is asked for; the others are kept so
/// the values match what callers store.
enum class VideoOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

/// The path from a session's camera to one output.
struct CaptureConnection {
    bool enabled = false;
    bool supportsVideoOrientation = true;
    VideoOrientation videoOrientation = VideoOrientation::Portrait;
};

/// Still JPEG photographs from a session's camera.
class StillImageOutput {
public:
    using Completion = std::function<void(QByteArray jpeg, std::optional<Error> error)>;

    /// The connection to the session's camera: absent while the session has no camera, not
    /// enabled while the session is stopped or the camera has gone.
    CaptureConnection* videoConnection();
    /// One photograph; `done` runs later on the main thread with its JPEG bytes or an error.
    void captureStillImageAsynchronously(CaptureConnection* connection, Completion done);

private:
    friend class CaptureSession;
    CaptureSession* session_ = nullptr;
    CaptureConnection connection_;
};

/// One camera input, still outputs and live preview frames. Lives on the main thread.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    CaptureSession();
    ~CaptureSession() override;

    void beginConfiguration() { ++configuring_; }
    void commitConfiguration() {
        if (configuring_ > 0)
            --configuring_;
    }

    /// One camera at a time, and only a connected one.
    bool canAddInput(CaptureDevice* device) const;
    void addInput(CaptureDevice* device);
    void removeInput(CaptureDevice* device);
    /// The camera inputs (at most one); a camera that was destroyed drops out.
    std::vector<CaptureDevice*> inputs() const;

    bool canAddOutput(StillImageOutput* output) const;
    void addOutput(StillImageOutput* output);
    void removeOutput(StillImageOutput* output);
    const std::vector<StillImageOutput*>& outputs() const { return outputs_; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

signals:
    /// A live picture from the camera, while running.
    void previewFrame(const QImage& frame);
    /// No live picture from the camera, while running, and why.
    void previewUnavailable(const QString& why);

private:
    QPointer<CaptureDevice> input_;
    std::vector<StillImageOutput*> outputs_;
    bool running_ = false;
    int configuring_ = 0;
    QMetaObject::Connection frames_;
    QMetaObject::Connection noFrames_;
};

/// A layer that shows a session's live picture, scaled by its video gravity; nothing while the
/// camera has no picture.
class VideoPreviewLayer : public Layer {
public:
    explicit VideoPreviewLayer(CaptureSession* session);
    ~VideoPreviewLayer() override;

    CaptureSession* session() const { return session_; }
    ContentsGravity videoGravity() const { return contentsGravity(); }
    void setVideoGravity(ContentsGravity gravity) { setContentsGravity(gravity); }
    CaptureConnection* connection() { return &connection_; }

private:
    QPointer<CaptureSession> session_;
    CaptureConnection connection_;
    QMetaObject::Connection frames_;
    QMetaObject::Connection noFrames_;
};

} // namespace pellwick

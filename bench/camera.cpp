// The camera preview: one frame from the camera to the preview in the window as Qt paints it.
#include "capture/camera/CameraSessionView.h"
#include "platform/Clock.h"
#include "platform/camera/CameraBackend.h"
#include "platform/ui/Window.h"

#include "WindowFrames.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <array>
#include <memory>

using namespace pellwick;

namespace {

// A back camera whose frames the benchmark hands in, as the real backend's video sink does.
class FrameCamera : public CaptureDevice {
public:
    FrameCamera()
        : CaptureDevice(QStringLiteral("frames"), QStringLiteral("Frames"),
                        CaptureDevicePosition::Back, {}) {}
    void deliver(const QImage& frame) { emit previewFrame(frame); }
    void startRunning() override { running_ = true; }
    void stopRunning() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void captureStill(StillCompletion) override {}

private:
    bool running_ = false;
};

struct FrameBackend : CameraBackend {
    QList<CaptureDevice*> devices() const override { return {camera.get()}; }
    std::unique_ptr<FrameCamera> camera = std::make_unique<FrameCamera>();
};

// A 1280 x 720 frame in the format the video sink hands out, with detail everywhere so that
// no drawing path can skip work.
QImage cameraFrame(int seed) {
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            line[x] = qRgb((x + seed) & 0xff, (y * 3 + seed) & 0xff, (x ^ y) & 0xff);
    }
    return frame;
}

// Arguments: the view's width and height in points, and the window's pixels per point. The
// view fills the window; the frame fills the view, cut to its shape.
void previewFrameDrawn(benchmark::State& state) {
    const QSizeF size(double(state.range(0)), double(state.range(1)));
    ScopedManualClock clock;
    FrameBackend backend;
    Window window;
    window.setScale(double(state.range(2)));
    window.setPointSize(size);
    View root(QRectF(QPointF(), size));
    window.setRootView(&root);
    auto* view = new CameraSessionView(QRectF(QPointF(), size), &backend);
    root.addSubview(view);
    root.layoutIfNeeded(); // the camera starts
    if (!view->captureManager() || !backend.camera->isRunning()) {
        state.SkipWithError("the camera did not start");
        return;
    }
    clock->advance(1); // past the preview's fade in
    const std::array<QImage, 2> pictures = {cameraFrame(0), cameraFrame(77)};
    std::size_t next = 0;
    backend.camera->deliver(pictures[1]);
    bench::WindowFrames frames(*clock, window);
    for (auto _ : state) {
        frames.begin();
        backend.camera->deliver(pictures[next++ % 2]);
        frames.present();
    }
    frames.report(state);
    window.setRootView(nullptr);
}
BENCHMARK(previewFrameDrawn)
    ->ArgNames({"width", "height", "scale"})
    ->Args({1280, 720, 1})
    ->Args({390, 844, 2})
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

// A picture as the user takes it, each road in a process of its own
// (--benchmark_filter='^ROAD(/|$)'; CTest runs them so), so that what it shows first is shown
// there for the first time. An 8000 x 6000 JPEG picked from disk: how long until the veil shows
// and until the crop screen has its picture, and the longest single turn of the event loop on
// the way (the time the window could not answer). Done on the crop screen of a 12-megapixel
// picture: how long until the frame that shows the loading veil and until the OCR request has
// reached the service, and the longest turn until the answer's preview has come in. The shutter
// on the capture tab: the longest turn until the preview has come in. On each, every frame as Qt
// painted it, from the program's frame log, with the first ones of the crop screen or the
// preview apart, beside the bare window's repaint of the same run (the goal: 8 ms of main-thread
// processor time a frame at p99 and in the slowest first frame, no turn over 50 ms). And the
// picture reader alone, whole and at the size kept. The program runs as it does for a user: a
// window on screen at 2x, the real clock, the event loop, the OCR stand-in on 127.0.0.1.
#include "LoggedFrames.h"
#include "NoisyPhotograph.h"
#include "OcrService.h"
#include "Percentile.h"
#include "StandinServer.h"
#include "WindowFrames.h"
#include "app/MainVC.h"
#include "capture/OcrClient.h"
#include "platform/Settings.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropView.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace pellwick;

namespace {

// Turns the event loop until `done` holds or `seconds` have passed; returns the longest turn.
double turnUntil(const std::function<bool()>& done, double seconds = 60) {
    QElapsedTimer total;
    total.start();
    double longest = 0;
    while (!done() && total.elapsed() < seconds * 1000) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    }
    return longest;
}

void turnFor(double seconds) {
    QElapsedTimer timer;
    timer.start();
    turnUntil([&] { return timer.elapsed() >= seconds * 1000; });
}

// The main screen in a window on screen, against the OCR stand-in, the camera a folder of sample
// pictures, with a picture of `pictureSize` on disk unless it is empty.
struct PictureRoad {
    explicit PictureRoad(QSize pictureSize = {}) {
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        const QString programs = QCoreApplication::applicationDirPath() + "/..";
        Bundle::setMainPath(programs);
        standin::service("ocr")->install(server);
        server.listen();
        settings.emplace(
            Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()},
                                  {Setting::Camera, QStringLiteral("pictures")},
                                  {Setting::CameraPictures, programs + "/SamplePictures"}}));
        OcrClient::setApiKeys(standin::ocr::kAppId, standin::ocr::kAppKey);
        if (!pictureSize.isEmpty()) {
            picture = home.filePath("photo.jpg");
            bench::noisyPhotograph(7, pictureSize).save(picture, "JPEG", 90);
        }

        window.setScale(2);
        nav.reset((*Storyboard::named("Main"))
                      ->instantiateViewController<NavigationController>("MainNav"));
        setRootViewController(window, nav.get());
        main = qobject_cast<MainVC*>(nav->topViewController());
        window.show();
        turnFor(1);
    }
    ~PictureRoad() { setRootViewController(window, nullptr); }

    // Picks the picture, as the file dialog's Return does.
    void pick() {
        ImagePicker::ScopedChooser chooser([this] { return std::optional<QString>(picture); });
        main->onBtnImagePicker(nullptr);
    }
    ImageCropViewController* cropScreen() const {
        return qobject_cast<ImageCropViewController*>(main->presentedViewController());
    }
    // Picks the picture and waits for the crop screen to settle.
    ImageCropView* openCropScreen() {
        pick();
        turnUntil([this] { return cropScreen() != nullptr; });
        turnFor(1);
        return cropScreen() ? cropScreen()->cropView() : nullptr;
    }
    void closeCropScreen() {
        if (cropScreen())
            cropScreen()->cropView()->cancel();
        turnFor(0.8);
    }
    // Waits for the answer, the crop screen to go and the preview to come in and settle, with
    // the frames on the way, the preview's first ones apart; returns the longest turn until the
    // preview is in.
    double finish(bench::LoggedFrames& logged, bench::FrameSamples& frames) {
        double longest = turnUntil([this] {
            return !ActivityIndicatorPresenter::shared().isAnimating() &&
                   !main->presentedViewController() && nav->viewControllers().size() > 1;
        });
        logged.take(frames);
        QElapsedTimer pushing;
        pushing.start();
        longest = std::max(longest, turnUntil([&] { return pushing.elapsed() >= 600; }));
        logged.finish(frames, 2);
        return longest;
    }
    // Whether the window's picture shows the veil: the crop screen's bar, darkened.
    bool veilShown(QRgb barBefore) const {
        const QImage& frame = window.frame();
        const QPoint bottomLeft(2, frame.height() - 2);
        return ActivityIndicatorPresenter::shared().isAnimating() && frame.valid(bottomLeft) &&
               qGray(frame.pixel(bottomLeft)) < qGray(barBefore) - 4;
    }

    QTemporaryDir home;
    standin::Server server;
    std::optional<ScopedSettings> settings;
    QString picture;
    Window window;
    std::unique_ptr<NavigationController> nav;
    MainVC* main = nullptr;
};

// From the file dialog's answer: until the loading veil is up, until the crop screen is
// presented with the picture, and the longest turn of the event loop until it has settled.
void pickToCropScreen(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    const QSize size(8000, 6000);
    PictureRoad road(size);
    bench::LoggedFrames logged;
    bench::FrameSamples frames;
    std::vector<double> veil, crop, longest;
    for (auto _ : state) {
        logged.skip();
        QElapsedTimer timer;
        timer.start();
        road.pick();
        double turn = turnUntil([] { return ActivityIndicatorPresenter::shared().isAnimating(); });
        veil.push_back(double(timer.nsecsElapsed()) / 1e6);
        turn = std::max(turn, turnUntil([&] { return road.cropScreen() != nullptr; }));
        crop.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(crop.back() / 1000);
        logged.take(frames);
        QElapsedTimer settling;
        settling.start();
        turn = std::max(turn, turnUntil([&] { return settling.elapsed() >= 800; }));
        longest.push_back(turn);
        logged.finish(frames, 2); // the crop screen's first frames
        if (!road.cropScreen()) {
            state.SkipWithError("no crop screen");
            return;
        }
        road.closeCropScreen();
    }
    frames.report(state);
    state.counters["veil_ms"] = bench::percentile(veil, 0.5);
    state.counters["crop_screen_ms"] = bench::percentile(crop, 0.5);
    state.counters["longest_turn_ms"] = bench::percentile(longest, 0.5);
    state.counters["megapixels"] = double(size.width()) * size.height() / 1e6;
}
BENCHMARK(pickToCropScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picture reader alone on a photograph's JPEG, whole and kept at the picker's size: a
// reduced JPEG is decoded at that size, not decoded whole and scaled.
void readPhotograph(benchmark::State& state) {
    static const QByteArray jpeg = [] {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        bench::noisyPhotograph(7, QSize(8000, 6000)).save(&buffer, "JPEG", 90);
        return data;
    }();
    const qint64 kept = state.range(0) ? keptPicturePixels : maximumPicturePixels;
    for (auto _ : state) {
        const Expected<Image> picture = readPictureData(jpeg, maximumPicturePixels, kept);
        if (!picture) {
            state.SkipWithError("unreadable");
            return;
        }
        benchmark::DoNotOptimize(picture->bitmap().constBits());
    }
}
BENCHMARK(readPhotograph)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void doneToPreview(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    const QSize size(4000, 3000);
    PictureRoad road(size);
    TouchDriver touch(road.window);
    bench::LoggedFrames logged;
    bench::FrameSamples frames;
    std::vector<double> veil, request, longest, longestToPreview;
    for (auto _ : state) {
        ImageCropView* crop = road.openCropScreen();
        if (!crop) {
            state.SkipWithError("no crop screen");
            return;
        }
        logged.skip();
        const QImage& frame = road.window.frame();
        const QRgb bar = frame.pixel(2, frame.height() - 2);
        QElapsedTimer timer;
        timer.start();
        touch.tap(crop->doneButton(), crop->doneButton()->bounds().center());
        double turn = turnUntil([&] { return road.veilShown(bar); });
        veil.push_back(double(timer.nsecsElapsed()) / 1e6);
        turn = std::max(turn, turnUntil([&] { return !road.server.requests().empty(); }));
        request.push_back(double(timer.nsecsElapsed()) / 1e6);
        longest.push_back(turn);
        state.SetIterationTime(request.back() / 1000);
        longestToPreview.push_back(std::max(turn, road.finish(logged, frames)));
    }
    frames.report(state);
    state.counters["veil_ms"] = bench::percentile(veil, 0.5);
    state.counters["request_ms"] = bench::percentile(request, 0.5);
    state.counters["longest_turn_ms"] = bench::percentile(longest, 0.5);
    state.counters["longest_turn_to_preview_ms"] = bench::percentile(longestToPreview, 0.5);
    state.counters["megapixels"] = double(size.width()) * size.height() / 1e6;
}
BENCHMARK(doneToPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shutter on the capture tab: until the recognised problem's preview has come in with its
// rating prompt and settled, and the longest turn until the preview is in.
void shutterToPreview(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    PictureRoad road;
    road.main->onBtnTab(road.main->captureTabV);
    turnFor(1); // the camera comes in
    bench::LoggedFrames logged;
    bench::FrameSamples frames;
    std::vector<double> longest;
    for (auto _ : state) {
        logged.skip();
        QElapsedTimer timer;
        timer.start();
        road.main->onBtnTab(road.main->captureTabV); // the shutter
        longest.push_back(road.finish(logged, frames));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9); // until it has settled
        if (road.nav->viewControllers().size() < 2) {
            state.SkipWithError("no preview");
            return;
        }
    }
    frames.report(state);
    state.counters["longest_turn_to_preview_ms"] = bench::percentile(longest, 0.5);
}
BENCHMARK(shutterToPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

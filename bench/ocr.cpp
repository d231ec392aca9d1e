// Building an OCR request body for a 12-megapixel photograph, and the capture screen's way from
// a photograph to the request's body, beside libjpeg-turbo's cjpeg compressing the same pixels
// at the same quality.
#include "NoisyPhotograph.h"
#include "capture/AspectCrop.h"
#include "capture/CropControlOverlay.h"
#include "capture/OcrRequestBody.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pellwick;

namespace {

const QImage& photograph() {
    static const QImage image = bench::noisyPhotograph(42);
    return image;
}

void BM_OcrRequestBody(benchmark::State& state) {
    const Image image(photograph());
    const std::vector<OcrFormat> formats{FormatLatex::simplified, FormatMathml::on,
                                         FormatAnswerSyntax::on};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto body = OcrRequestBody::make(image, formats);
        const auto wire = body->serialized();
        bytes = wire.size();
        benchmark::DoNotOptimize(wire.constData());
    }
    state.counters["body_bytes"] = double(bytes);
}
BENCHMARK(BM_OcrRequestBody)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the capture screen does between the camera's photograph and the request going out:
// cut to the camera view's shape, turn upright, cut to the crop box, JPEG at quality 0.5,
// Base64 and the JSON body. The photograph comes sideways, as a phone camera's does.
void BM_ShutterToRequest(benchmark::State& state) {
    const bool defaultBox = state.range(0) != 0;
    View screen(QRectF(0, 0, 390, 844));
    auto* cameraView = new View;
    cameraView->setFrame(screen.bounds());
    screen.addSubview(cameraView);
    auto* overlay = new CropControlOverlay(Qt::white);
    overlay->setFrame(screen.bounds().adjusted(0, 30, 0, -30));
    screen.addSubview(overlay);
    screen.layoutIfNeeded();
    if (!defaultBox) {
        // The largest box the corners allow.
        overlay->cropControl()->widthConstraint()->setConstant(overlay->bounds().width());
        overlay->cropControl()->heightConstraint()->setConstant(
            overlay->bounds().height() - CropControl::cornersBorderMovement.top() * 2);
        screen.layoutIfNeeded();
    }
    const Image photo(photograph(), 1.0, ImageOrientation::Right);
    const std::vector<OcrFormat> formats{FormatLatex::simplified, FormatMathml::on,
                                         FormatAnswerSyntax::on};
    QSize sent;
    for (auto _ : state) {
        const Image fitted = croppedToAspect(photo, cameraView->bounds().size());
        const Image cropped = overlay->cropImage(fitted, cameraView);
        const auto body = OcrRequestBody::make(cropped, formats);
        const auto wire = body->serialized();
        sent = cropped.bitmap().size();
        benchmark::DoNotOptimize(wire.constData());
    }
    state.counters["sent_width"] = sent.width();
    state.counters["sent_height"] = sent.height();
}
BENCHMARK(BM_ShutterToRequest)
    ->ArgName("default_box")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CjpegQuality50(benchmark::State& state) {
    const auto cjpeg = QStandardPaths::findExecutable("cjpeg");
    QTemporaryDir dir;
    const auto ppm = dir.filePath("photo.ppm");
    if (cjpeg.isEmpty() || !photograph().save(ppm, "PPM")) {
        state.SkipWithError("cjpeg (libjpeg-turbo-progs) is not installed");
        return;
    }
    const auto jpeg = dir.filePath("photo.jpg");
    for (auto _ : state) {
        QProcess process;
        process.start(cjpeg, {"-quality", "50", "-outfile", jpeg, ppm});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("cjpeg failed");
            return;
        }
    }
    state.counters["jpeg_bytes"] = double(QFileInfo(jpeg).size());
}
BENCHMARK(BM_CjpegQuality50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

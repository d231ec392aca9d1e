// Turning a 4000 x 3000 photograph upright and cutting a crop box out of it, beside the same
// work done with plain QImage calls on the same pixels.
#include "NoisyPhotograph.h"
#include "capture/ImageResize.h"

#include <benchmark/benchmark.h>

using namespace pellwick;

namespace {

const QImage& photograph() {
    static const QImage image = bench::noisyPhotograph(7);
    return image;
}

// A crop box of 280 x 140 points at (47.5, 180) in a 375 x 500 camera view, on the upright
// 3000 x 4000 picture (8 pixels a point).
const QRectF cropBox(380, 1440, 2240, 1120);

// A phone photograph held upright is stored turned a quarter (orientation right); one held
// upside down is stored turned half round.
const std::pair<ImageOrientation, QTransform> turns[] = {
    {ImageOrientation::Right, QTransform(0, 1, -1, 0, 0, 0)},
    {ImageOrientation::Down, QTransform(-1, 0, 0, -1, 0, 0)},
};

void fixOrientationAndCrop(benchmark::State& state) {
    const Image image(photograph(), 1, turns[state.range(0)].first);
    for (auto _ : state) {
        Image cut = croppedImage(fixOrientation(image), cropBox);
        benchmark::DoNotOptimize(cut);
    }
}

void plainTransformedAndCopy(benchmark::State& state) {
    const QImage& bitmap = photograph();
    const QTransform& turn = turns[state.range(0)].second;
    for (auto _ : state) {
        QImage cut = bitmap.transformed(turn).copy(cropBox.toRect());
        benchmark::DoNotOptimize(cut);
    }
}

} // namespace

BENCHMARK(fixOrientationAndCrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plainTransformedAndCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

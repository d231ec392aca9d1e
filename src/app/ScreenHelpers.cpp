/*
 * Helpers shared by the screens. The first turns a view into an image at a scale lowered until it
 * fits both a pixel-count cap and a side cap, and the second makes a colour-inverted, upright copy
 * of an image. Both of these run on the caller's thread. Error popups are always posted to the
 * main queue. The shared loading indicator is started or stopped at once on the main thread, or
 * queued to it from any other.
 */
#include "app/ScreenHelpers.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <cmath>

namespace pellwick {

Image snapshotImage(View& view) {
    const Window* window = view.window();
    // The window's scale is used when the view is in a window; a view outside any window falls
    // back to the screen's scale.
    double scale = window ? window->scale() : double(Bundle::screenScale());
    const QSizeF size = view.bounds().size();
    const double area = size.width() * size.height() * scale * scale;
    const double side = std::max(size.width(), size.height()) * scale;
    if (area > maxSnapshotPixels || side > maxSnapshotSide) {
        // Area grows with the square of the scale, hence the square root; the smaller factor wins.
        // Example: 1000 x 40000 points at scale 2 gives 160,000,000 pixels and a 80,000 side;
        // sqrt(67,108,864 / 160,000,000) ≈ 0.65 and 32000 / 80000 = 0.4, so the scale becomes 0.8
        // and the image is 800 x 32000 pixels.
        const double fit = std::min(std::sqrt(maxSnapshotPixels / std::max(area, 1.0)),
                                    maxSnapshotSide / std::max(side, 1.0));
        scale *= fit;
        logLine(QStringLiteral("The snapshot of a view of %1 x %2 points is taken at scale %3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(scale));
    }
    // The image carries the lowered scale, so its size in points still matches the view's bounds.
    return Image(view.renderToImage(scale), scale);
}

std::optional<Image> invertedColors(const Image& image) {
    if (image.isNull())
        return std::nullopt;
    // uprightBitmap applies the orientation, so the result needs none; ARGB32 with InvertRgb flips
    // only the colour channels and leaves alpha as it was.
    QImage bitmap = image.uprightBitmap().convertToFormat(QImage::Format_ARGB32);
    bitmap.invertPixels(QImage::InvertRgb);
    return Image(std::move(bitmap), 1.0);
}

void showError(ViewController* controller, const QString& title, const QString& message) {
    // The block runs later, so a controller destroyed in the meantime leaves a null pointer here
    // and nothing is shown.
    QPointer<ViewController> target(controller);
    dispatchMain([target, title, message] {
        if (!target)
            return;
        // Over the whole window, keyboard and loading indicator included: a popup takes the
        // touches under it.
        View* host = target->view();
        // Only a view in a window that has a root view moves the popup up to the window's alert
        // level; otherwise it goes on the controller's own view.
        if (Window* window = host->window(); window && window->rootView())
            host = window->alertLevel();
        AlertPopup::Options options;
        options.style = AlertPopup::Style::Error;
        options.title = title;
        options.message = message;
        options.closeTitle = QStringLiteral("OK");
        options.duration = 10.0;
        options.closesOnTapOutside = true;
        AlertPopup::show(host, options);
    });
}

ActivityData loadingIndicatorData() {
    ActivityData data;
    data.size = QSizeF(60, 60);
    data.type = 5;
    data.color = QColor(50, 170, 200);
    data.backgroundColor = QColor(0, 0, 0, 128);
    data.textColor = QColor::fromRgbF(1, 1, 1, 0.8f);
    return data;
}

void showLoading() {
    auto start = [] {
        ActivityIndicatorPresenter::shared().startAnimating(loadingIndicatorData());
    };
    // On the main thread the call acts at once, so a show followed by a hide there keeps its
    // order; from another thread it is queued.
    if (isMainThread())
        start();
    else
        dispatchMain(start);
}

void hideLoading() {
    auto stop = [] { ActivityIndicatorPresenter::shared().stopAnimating(); };
    if (isMainThread())
        stop();
    else
        dispatchMain(stop);
}

} // namespace pellwick

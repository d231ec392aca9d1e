// Renders every camera-control drawing at three sizes into PNG files, for looking at them.
//   render-controls OUTPUT_DIR
#include "capture/widgets/CameraStyleKitClass.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace pellwick;

// Prefers the platform the caller set, and falls back to offscreen only when none is set.
int main(int argc, char** argv) {
    // Draws to images only, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A wrong argument count exits with 2, while a directory that cannot be made exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    using Draw = std::function<void(QPainter&, const QRectF&)>;
    // The name starts the file name, base is the drawing's size at factor 1, and draw fills the
    // rectangle it is given. Drawings that take an extra flag are wrapped in lambdas with that
    // flag fixed; the others fit the signature as they are.
    struct Drawing {
        const char* name;
        QSizeF base;
        Draw draw;
    };
    const Drawing drawings[] = {
        {"shutter",
         {66, 66},
         [](QPainter& p, const QRectF& r) { CameraStyleKitClass::drawCameraShutter(p, r, false); }},
        {"flash", {40, 40}, &CameraStyleKitClass::drawCameraFlash},
        {"toggle", {40, 40}, &CameraStyleKitClass::drawCameraToggle},
        {"dismiss", {40, 40}, &CameraStyleKitClass::drawCameraDismiss},
        {"topbar", {160, 40}, &CameraStyleKitClass::drawCameraTopBar},
        {"focus", {60, 60}, &CameraStyleKitClass::drawCameraFocus},
        {"launch",
         {160, 60},
         [](QPainter& p, const QRectF& r) { CameraStyleKitClass::drawLaunchCamera(p, r, false); }},
        {"launch-pressed",
         {160, 60},
         [](QPainter& p, const QRectF& r) { CameraStyleKitClass::drawLaunchCamera(p, r, true); }},
    };
    for (const Drawing& d : drawings) {
        // Each drawing comes out at one, two and four times its base, so the shutter gives images
        // 66, 132 and 264 wide.
        for (const qreal factor : {1.0, 2.0, 4.0}) {
            const QSizeF size = d.base * factor;
            // A checked backdrop shows where the drawing is translucent.
            QImage image((size + QSizeF(20, 20)).toSize(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            // Squares of 10 pixels alternate by the parity of (x + y) / 10: (0,0) gives 0 and the
            // lighter grey, (10,0) gives 1 and the darker.
            for (int y = 0; y < image.height(); y += 10)
                for (int x = 0; x < image.width(); x += 10)
                    painter.fillRect(x, y, 10, 10,
                                     ((x + y) / 10) % 2 ? QColor(60, 60, 70) : QColor(90, 90, 100));
            painter.setPen(QPen(QColor(255, 0, 255, 120), 1));
            const QRectF frame(QPointF(10, 10), size);
            // This outline marks the exact rectangle the drawing was given.
            painter.drawRect(frame.adjusted(-0.5, -0.5, 0.5, 0.5));
            d.draw(painter, frame);
            painter.end();
            // Files are named by drawing and pixel width, so the top bar at factor 2 writes
            // topbar-320.png.
            const QString file =
                out.filePath(QStringLiteral("%1-%2.png").arg(d.name).arg(int(size.width())));
            // A failed write is reported, but the loop goes on and the exit code stays 0.
            if (!image.save(file))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        }
    }
    return 0;
}

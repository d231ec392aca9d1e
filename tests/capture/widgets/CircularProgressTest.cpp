/*
 * Exercises CircularProgress: how progress is clamped and reported to both a delegate and a
 * callback, clock-driven animation of strokeEnd, the arc's geometry and gradient colours in
 * renders, the optional guide ring, hit testing, and colorFromRGBA. The helpers read the presented
 * strokeEnd and sample alpha at points on the ring's middle circle. Tests that render start a
 * ScopedManualClock and advance it after colour changes, so those animations finish before
 * drawing. The last test writes PNGs to a renders folder in the build directory.
 */
#include "capture/widgets/CircularProgress.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <memory>
#include <vector>

namespace pellwick {
namespace {

// Reads the value on screen, including any running animation, rather than the model value. A
// missing value gives -1, which matches no expected progress.
double shownStrokeEnd(CircularProgress& ring) {
    const ShapeLayer& shape = ring.progressView().shapeLayer();
    return valueOr(shape.presentationValue("strokeEnd"), -1.0);
}

// Keeps every progress value the delegate receives, in order.
struct Recorder : CircularProgressDelegate {
    std::vector<double> reports;
    void circularProgressDidChange(CircularProgress&, double progress) override {
        reports.push_back(progress);
    }
};

// A 100-point ring, line 8: the ring's middle runs on a circle of radius 46 about (50, 50).
QPointF onRing(double angle) {
    // y grows downward: angle 0 gives (96, 50) and π/2 gives (50, 96), the bottom of the ring.
    return {50 + 46 * std::cos(angle), 50 + 46 * std::sin(angle)};
}

int alphaAt(const QImage& image, QPointF p) {
    // toPoint rounds to the nearest pixel.
    return qAlpha(image.pixel(p.toPoint()));
}

TEST(CircularProgress, ShowsAndReportsTheClampedProgressButKeepsTheValueSet) {
    CircularProgress ring(QRectF(0, 0, 100, 100));
    auto delegate = std::make_shared<Recorder>();
    ring.setDelegate(delegate);
    std::vector<double> callbacks;
    ring.onProgressChanged([&](double p, CircularProgress& view) {
        EXPECT_EQ(&view, &ring);
        callbacks.push_back(p);
    });
    struct Case {
        double set, shown;
    };
    // Shown values are clamped to 0…1: 1.7 shows 1, -0.2 shows 0, and NaN shows 0.
    const Case cases[] = {{1.7, 1}, {-0.2, 0}, {0.5, 0.5}, {NAN, 0}, {1, 1}};
    for (const Case& c : cases) {
        ring.setProgress(c.set);
        EXPECT_EQ(ring.progressView().shapeLayer().strokeEnd(), c.shown) << c.set;
        // With no duration given, the presented value equals the model value immediately.
        EXPECT_EQ(shownStrokeEnd(ring), c.shown) << "at once, without an animation";
        EXPECT_EQ(callbacks.back(), c.shown);
        EXPECT_EQ(delegate->reports.back(), c.shown);
        // NaN never compares equal, so the stored value is checked only for the other cases.
        if (!std::isnan(c.set)) {
            EXPECT_EQ(ring.progress(), c.set);
        }
    }
    // One callback per setProgress, the NaN one included.
    EXPECT_EQ(callbacks.size(), std::size(cases));
}

TEST(CircularProgress, AnimatedProgressStepsThroughTheClockAndLeavesTheStoredValue) {
    ScopedManualClock clock;
    CircularProgress ring(QRectF(0, 0, 100, 100));
    ring.setProgress(0.1);
    double reported = -1;
    ring.onProgressChanged([&](double p, CircularProgress&) { reported = p; });
    // An animated set reports the target at once but leaves progress() at 0.1. The stroke moves
    // linearly: 0.1 + (0.5 − 0.1) × 1/2 = 0.3 after 1 s.
    ring.setProgress(0.5, 2.0);
    EXPECT_EQ(reported, 0.5);
    EXPECT_EQ(ring.progress(), 0.1);
    EXPECT_NEAR(shownStrokeEnd(ring), 0.1, 1e-9);
    clock->advance(1.0);
    EXPECT_NEAR(shownStrokeEnd(ring), 0.3, 1e-9);
    clock->advance(1.0);
    EXPECT_NEAR(shownStrokeEnd(ring), 0.5, 1e-9);
    clock->advance(5.0);
    EXPECT_NEAR(shownStrokeEnd(ring), 0.5, 1e-9);
    EXPECT_EQ(ring.progressView().shapeLayer().strokeEnd(), 0.5);

    // Over an animation still running, the next one starts from what is shown.
    ring.setProgress(1.0, 1.0);
    clock->advance(0.5);
    ring.setProgress(0.0, 1.0);
    EXPECT_NEAR(shownStrokeEnd(ring), 0.75, 1e-9);
}

TEST(CircularProgress, FullCircleFromAngleZeroClockwiseStrokedUpToTheProgress) {
    ScopedManualClock clock;
    CircularProgress ring(QRectF(0, 0, 100, 100));
    ring.setColors({Qt::red});
    // Lets the colour change finish animating before the render.
    clock->advance(1);
    ring.setProgress(0.25);
    const QImage image = ring.renderToImage();
    // Progress 0.25 strokes angles 0 to π/2. π/4 lies inside that span; -π/4 (upper right) and π
    // (left) lie outside it.
    EXPECT_EQ(image.pixelColor(onRing(M_PI / 4).toPoint()), QColor(Qt::red))
        << "the first quarter runs from 3 o'clock down to 6 o'clock";
    EXPECT_EQ(alphaAt(image, onRing(-M_PI / 4)), 0);
    EXPECT_EQ(alphaAt(image, onRing(M_PI)), 0);

    // Start and end equal at layout: the whole circle, from angle 0.
    const QPainterPath arc = ring.progressView().shapeLayer().path();
    // The path starts at (96, 50) and its length is 2π·46 ≈ 289.0.
    EXPECT_NEAR(arc.pointAtPercent(0).x(), 96, 1e-6);
    EXPECT_NEAR(arc.length(), 2 * M_PI * 46, 0.5);
    EXPECT_NEAR(ring.progressView().endAngle(), 2 * M_PI, 1e-12);
}

TEST(CircularProgress, ThreeColoursRunLeftToRightOneColourIsSolid) {
    ScopedManualClock clock;
    CircularProgress ring(QRectF(0, 0, 100, 100));
    ring.setColors({Qt::blue});
    // A single colour is stored twice, which makes the gradient solid.
    EXPECT_EQ(ring.gradientLayer().colors(), (QList<QColor>{Qt::blue, Qt::blue}));
    ring.setColors({Qt::red, Qt::green, Qt::blue});
    EXPECT_EQ(ring.gradientLayer().colors(), (QList<QColor>{Qt::red, Qt::green, Qt::blue}));
    clock->advance(1); // colour changes of a layer animate
    ring.setProgress(1);
    const QImage image = ring.renderToImage();
    // Red on the left at π, green at the top at -π/2, blue on the right at 0: the three colours
    // run from left to right.
    EXPECT_GT(image.pixelColor(onRing(M_PI).toPoint()).red(), 200);
    EXPECT_GT(image.pixelColor(onRing(-M_PI / 2).toPoint()).green(), 200);
    EXPECT_GT(image.pixelColor(onRing(0).toPoint()).blue(), 200);
    EXPECT_EQ(alphaAt(image, QPointF(50, 50)), 0) << "a ring, not a disc";
}

TEST(CircularProgress, ClearingThePathMakesTheArcsAgain) {
    ScopedManualClock clock;
    // The second argument asks for the guide ring, as in the guided ring further down.
    CircularProgress ring(QRectF(0, 0, 100, 100), true);
    ring.setColors({Qt::red});
    clock->advance(1);
    ring.setProgress(0.5);
    QPainterPath line;
    line.moveTo(10, 10);
    line.lineTo(20, 10);
    // A short line from (10, 10) to (20, 10) replaces the arc, so the bottom of the ring stays
    // empty.
    ring.setPath(line);
    EXPECT_EQ(alphaAt(ring.renderToImage(), onRing(M_PI / 2)), 0);
    // Clearing the path rebuilds the arcs. Progress 0.5 covers 0 to π, so -π/2 shows only the
    // guide, at alpha about 0.2 × 255 = 51.
    ring.setPath(std::nullopt);
    const QImage image = ring.renderToImage();
    EXPECT_EQ(image.pixelColor(onRing(M_PI / 2).toPoint()), QColor(Qt::red));
    EXPECT_NEAR(alphaAt(image, onRing(-M_PI / 2)), 0.2 * 255, 2) << "the guide ring too";
    EXPECT_EQ(ring.guideView().shapeLayer().path(), ring.progressView().shapeLayer().path());
}

TEST(CircularProgress, GuideIsMadeWhenNeededAndHiddenUnlessAskedFor) {
    ScopedManualClock clock;
    CircularProgress plain(QRectF(0, 0, 100, 100));
    // Setting a guide colour alone neither shows the ring nor, at progress 0, draws anything at π.
    // Only setShowGuide(true) makes the black ring appear there.
    EXPECT_FALSE(plain.hasGuideView());
    plain.setGuideColor(Qt::black);
    clock->advance(1);
    EXPECT_EQ(alphaAt(plain.renderToImage(), onRing(M_PI)), 0);
    plain.setShowGuide(true);
    clock->advance(1);
    EXPECT_EQ(plain.renderToImage().pixelColor(onRing(M_PI).toPoint()), QColor(Qt::black));

    CircularProgress guided(QRectF(0, 0, 100, 100), true);
    ASSERT_TRUE(guided.hasGuideLayer());
    // A ring built with a guide gets a full guide stroke at about 51 alpha, whose layer background
    // matches guideColor.
    EXPECT_EQ(guided.guideLayer().backgroundColor(), guided.guideColor());
    EXPECT_EQ(guided.guideView().shapeLayer().strokeEnd(), 1);
    EXPECT_EQ(guided.guideView().radius(), 8);
    EXPECT_NEAR(alphaAt(guided.renderToImage(), onRing(M_PI)), 0.2 * 255, 2);
}

TEST(CircularProgress, TouchesPassThroughToTheViewBehind) {
    View root(QRectF(0, 0, 200, 200));
    auto* behind = new View(QRectF(0, 0, 200, 200));
    root.addSubview(behind);
    root.addSubview(new CircularProgress(QRectF(50, 50, 100, 100)));
    // The ring's frame is 50…150, so (100, 54) lies on its top band, 4 points in. The hit test
    // still returns the view behind it.
    EXPECT_EQ(root.hitTest(QPointF(100, 54)), behind);
}

TEST(CircularProgress, ColourFromPackedRGBA) {
    // The packing is RRGGBBAA: 0xFF000080 gives red 1, green 0, blue 0 and alpha 128/255.
    const QColor c = colorFromRGBA(0xFF000080);
    EXPECT_EQ(c.redF(), 1.0f);
    EXPECT_EQ(c.greenF(), 0.0f);
    EXPECT_EQ(c.blueF(), 0.0f);
    EXPECT_NEAR(c.alphaF(), 128 / 255.0, 1e-6);
    EXPECT_EQ(colorFromRGBA(0x336699FF), QColor(0x33, 0x66, 0x99));
}

// Renders the ring for a look by eye: several progress values, with and without the guide.
TEST(CircularProgress, RendersForReview) {
    ScopedManualClock clock;
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    for (bool guide : {false, true}) {
        for (double progress : {0.0, 0.3, 0.75, 1.0}) {
            CircularProgress ring(QRectF(0, 0, 120, 120), guide);
            ring.setColors({QColor(255, 94, 58), QColor(255, 205, 2), QColor(46, 204, 113)});
            clock->advance(1);
            ring.setProgress(progress);
            const QImage image = ring.renderToImage(2);
            // For example, progress 0.3 with the guide is saved as ring-30-guide.png.
            const QString name = QStringLiteral("%1/ring-%2%3.png")
                                     .arg(folder)
                                     .arg(int(progress * 100))
                                     .arg(guide ? "-guide" : "");
            EXPECT_TRUE(image.save(name));
        }
    }
}

} // namespace
} // namespace pellwick

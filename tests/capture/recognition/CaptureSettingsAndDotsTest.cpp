/*
 * Tests the defaults and overrides of MathCaptureProperties, and the timing of DotsAnimator's
 * three growing dots, with a manual clock stepping the animations. WithImages points the bundle at
 * the build folder before each test and clears the path afterwards; the last test points it at an
 * empty folder to show the animator runs without its image.
 */
#include "capture/MathCaptureProperties.h"
#include "capture/recognition/DotsAnimator.h"

#include "platform/Clock.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ImageView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

// Images come from the Images.bundle laid out in the build folder.
class WithImages : public ::testing::Test {
public:
    void SetUp() override { Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR)); }
    // Cleared so tests after this one see no bundle path.
    void TearDown() override { Bundle::setMainPath({}); }
};

TEST_F(WithImages, PropertiesDefaultEverythingNotGiven) {
    using P = MathCaptureProperties;
    const P defaults;
    EXPECT_EQ(defaults.cropColor, QColor(Qt::white));
    ASSERT_TRUE(defaults.shutterIcon && defaults.backIcon && defaults.cancelIcon);
    EXPECT_FALSE(defaults.shutterIcon->isNull());
    EXPECT_FALSE(defaults.flashIcon);
    EXPECT_TRUE(defaults.animatorType == recognitionAnimatorType<DotsAnimator>());
    EXPECT_EQ(defaults.captureType, P::CaptureType::gesture);
    EXPECT_EQ(defaults.requiredButtons,
              (std::vector{P::MathCaptureButton::back, P::MathCaptureButton::flash}));
    EXPECT_EQ(defaults.bigButtonSize, QSizeF(60, 60));
    EXPECT_EQ(defaults.smallButtonSize, QSizeF(40, 40));
    EXPECT_EQ(defaults.cropAreaInsets, QMarginsF(0, 30, 0, 30));
    EXPECT_FALSE(defaults.errorHandling);

    // Fields of Arguments left unset fall back to the defaults, while a field that is set, even to
    // an empty optional, overrides them.
    P::Arguments only;
    only.cropColor = QColor(Qt::red);
    only.cancelIcon = std::optional<Image>(); // given as none: stays none
    const P given(only);
    EXPECT_EQ(given.cropColor, QColor(Qt::red));
    EXPECT_FALSE(given.cancelIcon);
    EXPECT_TRUE(given.shutterIcon);
    EXPECT_EQ(given.smallButtonSize, QSizeF(40, 40));
}

// Reads the transform the running animation presents now, not the model value, so scale can be
// checked mid-animation; m11 is the horizontal scale.
QTransform presented(ImageView* dot) {
    return dot->layer().presented<QTransform>("transform");
}

TEST_F(WithImages, DotsGrowOneAfterAnotherAndRestAfterEnd) {
    ScopedManualClock clock;
    DotsAnimator dots;
    ASSERT_FALSE(dots.dotOne()->image().isNull());
    dots.view()->setFrame(QRectF(0, 0, 60, 60));
    dots.view()->layoutIfNeeded();
    // The centre sits half a dot in from the right edge of the 60-point view.
    EXPECT_DOUBLE_EQ(dots.dotThree()->frame().center().x(), 60 - DotsAnimator::dotSide / 2)
        << "the third dot sits on the right edge";

    dots.end(); // resting stays resting
    EXPECT_FALSE(dots.isAnimated());
    dots.begin();
    dots.begin();
    EXPECT_TRUE(dots.isAnimated());
    EXPECT_EQ(dots.dotTwo()->layer().animationKeys().size(), 1u) << "no second set";

    // After 0.3 s dot one has grown past 0.3 while the delayed dot three is still near its resting
    // scale.
    clock->advance(0.3);
    EXPECT_GT(presented(dots.dotOne()).m11(), 0.3);
    EXPECT_LT(presented(dots.dotThree()).m11(), 0.02) << "still waiting for its delay";
    clock->advance(10); // repeats for as long as it runs
    EXPECT_TRUE(dots.dotOne()->layer().hasAnimations());

    dots.end();
    EXPECT_FALSE(dots.isAnimated());
    for (ImageView* d : {dots.dotOne(), dots.dotTwo(), dots.dotThree()}) {
        EXPECT_FALSE(d->layer().hasAnimations());
        // 0.01 is the resting scale every dot returns to once end is called.
        EXPECT_DOUBLE_EQ(presented(d).m11(), 0.01);
    }
}

TEST(DotsAnimator, RunsWithEmptyDotsWhenTheImageIsMissing) {
    QTemporaryDir empty;
    // This test doesn't use WithImages, so it sets the bundle path itself and clears it at the
    // end.
    Bundle::setMainPath(empty.path());
    ScopedManualClock clock;
    DotsAnimator dots;
    EXPECT_TRUE(dots.dotOne()->image().isNull());
    dots.begin();
    clock->advance(1);
    dots.end();
    EXPECT_FALSE(dots.isAnimated());
    Bundle::setMainPath({});
}

} // namespace

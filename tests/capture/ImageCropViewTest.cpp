/*
 * Checks the crop screen that wraps a CropPickerView, both as a plain view and as a presented
 * controller. Each is opened on a photograph stored turned a quarter, with preset 7 selected and
 * the grid off. Done reports "will crop" at once, and the cut-out arrives on a later turn of the
 * event loop. Only the first answer counts, and preset buttons reshape the rectangle to their
 * ratio. The controller tests follow presentation, leave dismissing after a cut to the delegate,
 * dismiss on cancel, and check that an unshown controller frees its picker.
 */
#include "../platform/ui/ScreenTestSupport.h"
#include "../platform/ui/TouchTestSupport.h"

#include "capture/widgets/CropPickerView.h"
#include "capture/widgets/CropView.h"
#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/PictureFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace pellwick {
namespace {

// Records delegate calls in order; angle starts at -1 so a missing crop report cannot pass for
// angle 0.
struct Outcome : ImageCropViewDelegate {
    std::vector<QString> calls;
    Image image;
    QRectF rect;
    int angle = -1;
    void imageCropViewDidCropToImage(ImageCropView&, const Image& i, const QRectF& r,
                                     int a) override {
        calls.push_back("crop");
        image = i;
        rect = r;
        angle = a;
    }
    void imageCropViewWillCrop(ImageCropView&) override { calls.push_back("will crop"); }
    void imageCropViewDidCancel(ImageCropView&) override { calls.push_back("cancel"); }
};

// A photograph of 1600 x 1200 pixels stored turned a quarter, as a phone keeps it: shown
// 1200 x 1600.
Image photograph() {
    QImage bitmap(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgb(60 + x / 10, 80 + y / 8, 160));
    // With Right orientation the 1600 x 1200 bitmap is shown as 1200 wide by 1600 high, and the x
    // and y gradient makes each cut-out differ by place.
    return Image(bitmap, 1, ImageOrientation::Right);
}

class ImageCropViewTest : public ::testing::Test {
protected:
    ImageCropViewTest() {
        scene.root->addSubview(screen);
        screen->setDelegate(&outcome);
        settle();
    }
    // Processes queued events, advances the clock a full second so animations finish, and then
    // lays out the window.
    void settle() {
        QCoreApplication::processEvents();
        clock->advance(1);
        scene.window.layoutIfNeeded();
    }

    // Members are built in declaration order, so the clock exists before the scene and views and
    // outlives them.
    ScopedManualClock clock;
    test::TouchScene scene;
    CropPickerView* picker = new CropPickerView;
    // As the main screen opens it for a picture from disk: 16:9, grid off.
    ImageCropView* screen = new ImageCropView(*picker, photograph(), 7, false);
    Outcome outcome;
};

TEST_F(ImageCropViewTest, OpensAtTheAspectPresetAndCropsTheUprightPicture) {
    // Preset 7 gives a width to height ratio of about 16:9 (1.78).
    const QRectF crop = picker->cropView()->frame();
    EXPECT_NEAR(crop.width() / crop.height(), 16.0 / 9, 0.01);
    EXPECT_TRUE(screen->presetButton(7)->isSelected());
    EXPECT_FALSE(picker->isGridEnabled());

    // Only the first answer counts, however quickly others follow.
    scene.touch.tap(screen->doneButton(), {50, 22});
    scene.touch.tap(screen->doneButton(), {50, 22});
    scene.touch.tap(screen->cancelButton(), {50, 22});
    EXPECT_EQ(outcome.calls, std::vector<QString>{"will crop"}) << "at once";
    // The cut is reported asynchronously, so events are processed until a second call arrives.
    ASSERT_TRUE(test::processEventsUntil([this] { return outcome.calls.size() > 1; }));
    settle();
    ASSERT_EQ(outcome.calls, (std::vector<QString>{"will crop", "crop"}));
    // An angle of 0 and an Up orientation mean the cut-out is an upright bitmap rather than the
    // stored rotated one.
    EXPECT_EQ(outcome.angle, 0);
    EXPECT_EQ(outcome.image.orientation(), ImageOrientation::Up);
    EXPECT_EQ(outcome.image.bitmap().width(), 1200) << "the whole width of the upright picture";
    EXPECT_NEAR(double(outcome.image.bitmap().width()) / outcome.image.bitmap().height(), 16.0 / 9,
                0.01);
    // The rect is measured in upright picture pixels. For example, 1200 wide at 16:9 gives a
    // height of 675, so a centre at y 800 spans y 462.5 to 1137.5 of the 1600.
    EXPECT_EQ(outcome.rect.size().toSize(), outcome.image.bitmap().size());
    EXPECT_NEAR(outcome.rect.center().y(), 800, 1) << "centred on the picture";
}

TEST_F(ImageCropViewTest, PresetsReshapeTheRectangleAndCancelTellsTheDelegate) {
    const struct {
        int preset;
        double ratio;
    } cases[] = {{1, 1.0}, {2, 1.5}, {4, 4.0 / 3}, {0, 1200.0 / 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        scene.touch.tap(screen->presetButton(c.preset), {20, 20});
        settle();
        const QRectF crop = picker->cropView()->frame();
        EXPECT_NEAR(crop.width() / crop.height(), c.ratio, 0.01);
        EXPECT_TRUE(screen->presetButton(c.preset)->isSelected());
        // Choosing any other preset clears the selection of the opening preset 7.
        EXPECT_FALSE(screen->presetButton(7)->isSelected());
    }
    scene.touch.tap(screen->cancelButton(), {50, 22});
    // Cancel reports only "cancel", with no "will crop" before it.
    EXPECT_EQ(outcome.calls, std::vector<QString>{"cancel"});
}

TEST_F(ImageCropViewTest, RendersAt16To9ForReview) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    // The render goes to a renders folder under the build directory.
    EXPECT_TRUE(
        scene.window.renderToImage(2).save(folder + QStringLiteral("/image-crop-16x9.png")));
}

// Answers as the main screen does: keeps the screen up after a cut and dismisses it later; a
// careless one also dismisses on cancel.
struct Presenter : ImageCropViewControllerDelegate {
    std::vector<QString> calls;
    Image image;
    ImageCropViewController* from = nullptr;
    // When set, the delegate also dismisses on cancel, so the controller sees a dismissal from
    // both sides.
    bool dismissOnCancel = false;
    void imageCropViewControllerWillCrop(ImageCropViewController&) override {
        calls.push_back("will crop");
    }
    void imageCropViewControllerDidCropToImage(ImageCropViewController& c, const Image& i,
                                               const QRectF&, int) override {
        calls.push_back("crop");
        image = i;
        from = &c;
    }
    void imageCropViewControllerDidCancel(ImageCropViewController& c) override {
        calls.push_back("cancel");
        from = &c;
        if (dismissOnCancel)
            c.dismiss(true);
    }
};

class ImageCropViewControllerTest : public ::testing::Test {
protected:
    // The fixture's root controller is installed on the window for each test and removed again in
    // the destructor.
    ImageCropViewControllerTest() { setRootViewController(window, &root); }
    ~ImageCropViewControllerTest() override { setRootViewController(window, nullptr); }

    // Presented as for a picture from disk: 16:9, grid lines off.
    void present(const Image& image = photograph()) {
        // Each presentation gets a fresh picker, which the controller receives by reference.
        picker = new CropPickerView;
        screen = new ImageCropViewController(*picker, image, 7, false);
        screen->setDelegate(&presenter);
        root.present(screen, true);
        // Runs past the presentation animation so the screen is fully presented before the test
        // taps.
        test::runFor(*clock, ViewController::presentationDuration + 0.5);
    }

    ScopedManualClock clock;
    Window window;
    ViewController root;
    TouchDriver touch{window};
    Presenter presenter;
    CropPickerView* picker = nullptr;
    // A QPointer becomes null once the controller is deleted, which lets the tests observe its
    // removal after dismissal.
    QPointer<ImageCropViewController> screen;
};

TEST_F(ImageCropViewControllerTest, DoneGivesTheCutOutAndLeavesDismissingToTheDelegate) {
    present();
    ASSERT_EQ(root.presentedViewController(), screen.data());
    // The presented screen's view fills the window at its default size.
    EXPECT_EQ(screen->view()->frame(), QRectF(QPointF(0, 0), Window::defaultSize));
    const QRectF crop = picker->cropView()->frame();
    EXPECT_NEAR(crop.width() / crop.height(), 16.0 / 9, 0.01);
    EXPECT_FALSE(picker->isGridEnabled());

    touch.tap(screen->cropView()->doneButton(), {50, 22});
    EXPECT_EQ(presenter.calls, std::vector<QString>{"will crop"}) << "at once";
    ASSERT_TRUE(test::processEventsUntil([this] { return presenter.calls.size() > 1; }));
    test::runFor(*clock, 0.1);
    ASSERT_EQ(presenter.calls, (std::vector<QString>{"will crop", "crop"}));
    EXPECT_EQ(presenter.from, screen.data());
    EXPECT_EQ(presenter.image.bitmap().width(), 1200);
    EXPECT_NEAR(double(presenter.image.bitmap().width()) / presenter.image.bitmap().height(),
                16.0 / 9, 0.01);
    // After a cut the controller stays presented, because dismissing is left to the delegate.
    EXPECT_EQ(root.presentedViewController(), screen.data())
        << "still up while the cut-out is read";

    screen->dismiss(true);
    test::runFor(*clock, ViewController::presentationDuration + 0.1);
    // After an animated dismissal has run its course, the controller has been deleted.
    EXPECT_TRUE(screen.isNull());
}

TEST_F(ImageCropViewControllerTest, CancelDismissesTheScreenEvenIfTheDelegateDismissesToo) {
    for (bool dismissOnCancel : {false, true}) {
        SCOPED_TRACE(dismissOnCancel);
        // Reset for each case so the recorded calls start empty.
        presenter = Presenter{};
        presenter.dismissOnCancel = dismissOnCancel;
        present();
        touch.tap(screen->cropView()->cancelButton(), {50, 22});
        test::runFor(*clock, ViewController::presentationDuration + 0.1);
        // Whether or not the delegate dismisses as well, the delegate hears "cancel" once, nothing
        // stays presented, and the controller is deleted.
        EXPECT_EQ(presenter.calls, std::vector<QString>{"cancel"});
        EXPECT_EQ(root.presentedViewController(), nullptr);
        EXPECT_TRUE(screen.isNull());
    }
}

TEST_F(ImageCropViewControllerTest, AScreenNeverShownFreesItsPicker) {
    auto* unshown = new CropPickerView;
    QPointer<CropPickerView> gone(unshown);
    // Deleting a controller that was never presented also deletes the picker it was given, as the
    // QPointer shows.
    delete new ImageCropViewController(*unshown, photograph());
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ImageCropViewControllerTest, RendersAsPresentedForReview) {
    const auto sample =
        readPicture(QStringLiteral(PELLWICK_BINARY_DIR "/SamplePictures/formula-2-fraction.jpg"));
    // readPicture returns either a value or an error, and hasValue confirms that the sample file
    // loaded.
    ASSERT_TRUE(sample.hasValue());
    QImage wide(1600, 1200, QImage::Format_RGB32);
    wide.fill(QColor(90, 120, 160));
    // A portrait sample picture and a plain landscape one show how the 16:9 rectangle fits each
    // shape.
    const std::pair<const char*, Image> pictures[] = {{"portrait", *sample},
                                                      {"landscape", Image(wide)}};
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    for (const auto& [name, image] : pictures) {
        present(image);
        EXPECT_TRUE(window.renderToImage(2).save(
            folder + QStringLiteral("/image-crop-presented-16x9-%1.png").arg(name)));
        // Dismissing without animation and draining the main queue removes this screen before the
        // next one is presented.
        screen->dismiss(false);
        test::drainMainQueue();
    }
}

} // namespace
} // namespace pellwick

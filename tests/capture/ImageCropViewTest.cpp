#include "../platform/ui/TouchTestSupport.h"

#include "capture/widgets/CropPickerView.h"
#include "capture/widgets/CropView.h"
#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace pellwick {
namespace {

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
    void imageCropViewDidCancel(ImageCropView&) override { calls.push_back("cancel"); }
};

// A photograph of 1600 x 1200 pixels stored turned a quarter, as a phone keeps it: shown
// 1200 x 1600.
Image photograph() {
    QImage bitmap(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgb(60 + x / 10, 80 + y / 8, 160));
    return Image(bitmap, 1, ImageOrientation::Right);
}

class ImageCropViewTest : public ::testing::Test {
protected:
    ImageCropViewTest() {
        scene.root->addSubview(screen);
        screen->setDelegate(&outcome);
        settle();
    }
    void settle() {
        QCoreApplication::processEvents();
        clock->advance(1);
        scene.window.layoutIfNeeded();
    }

    ScopedManualClock clock;
    test::TouchScene scene;
    CropPickerView* picker = new CropPickerView;
    // As the main screen opens it for a picture from disk: 16:9, grid off.
    ImageCropView* screen = new ImageCropView(*picker, photograph(), 7, false);
    Outcome outcome;
};

TEST_F(ImageCropViewTest, OpensAtTheAspectPresetAndCropsTheUprightPicture) {
    const QRectF crop = picker->cropView()->frame();
    EXPECT_NEAR(crop.width() / crop.height(), 16.0 / 9, 0.01);
    EXPECT_TRUE(screen->presetButton(7)->isSelected());
    EXPECT_FALSE(picker->isGridEnabled());

    scene.touch.tap(screen->doneButton(), {50, 22});
    settle();
    ASSERT_EQ(outcome.calls, std::vector<QString>{"crop"});
    EXPECT_EQ(outcome.angle, 0);
    EXPECT_EQ(outcome.image.orientation(), ImageOrientation::Up);
    EXPECT_EQ(outcome.image.bitmap().width(), 1200) << "the whole width of the upright picture";
    EXPECT_NEAR(double(outcome.image.bitmap().width()) / outcome.image.bitmap().height(), 16.0 / 9,
                0.01);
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
        EXPECT_FALSE(screen->presetButton(7)->isSelected());
    }
    scene.touch.tap(screen->cancelButton(), {50, 22});
    EXPECT_EQ(outcome.calls, std::vector<QString>{"cancel"});
}

TEST_F(ImageCropViewTest, RendersAt16To9ForReview) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    EXPECT_TRUE(
        scene.window.renderToImage(2).save(folder + QStringLiteral("/image-crop-16x9.png")));
}

} // namespace
} // namespace pellwick

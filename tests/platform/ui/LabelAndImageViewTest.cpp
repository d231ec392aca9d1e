/*
 * Tests where each content mode places content in a rectangle, how an image view colours template
 * images, how a label measures wrapped lines, and how it shrinks its font to fit.
 */
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

TEST(ContentRectTest, ModesPlaceContentInTheBounds) {
    const QRectF bounds(10, 20, 200, 100);
    const QSizeF content(50, 50);
    struct Case {
        ContentMode mode;
        QRectF expected;
    };
    // 50 x 50 in 200 x 100 at (10, 20): aspect fit scales by min(4, 2) = 2 to 100 x 100, centred
    // at x = 10 + 50 = 60; aspect fill scales by 4 to 200 x 200 at y = 20 - 50 = -30; centre is at
    // (10 + 75, 20 + 25); bottom-right is at (10 + 150, 20 + 50).
    const Case cases[] = {
        {ContentMode::ScaleToFill, {10, 20, 200, 100}},
        {ContentMode::ScaleAspectFit, {60, 20, 100, 100}},
        {ContentMode::ScaleAspectFill, {10, -30, 200, 200}},
        {ContentMode::Center, {85, 45, 50, 50}},
        {ContentMode::Top, {85, 20, 50, 50}},
        {ContentMode::BottomRight, {160, 70, 50, 50}},
        {ContentMode::Left, {10, 45, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(contentRect(c.mode, content, bounds), c.expected);
    }
}

TEST(ImageViewTest, TemplateImagesTakeTheTintColour) {
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::black);
    ImageView view(QRectF(0, 0, 4, 4));
    view.setImage(Image(bitmap).withRenderingMode(ImageRenderingMode::AlwaysTemplate));
    view.setTintColor(Qt::green);
    // A template image is drawn in the tint colour; the same black bitmap without the template
    // mode draws black.
    EXPECT_EQ(view.renderToImage().pixelColor(2, 2), QColor(Qt::green));
    view.setImage(Image(bitmap));
    EXPECT_EQ(view.renderToImage().pixelColor(2, 2), QColor(Qt::black));
}

TEST(LabelTest, LinesWrapToTheWidthAndTheLastOneIsCutShort) {
    Label label(QRectF(0, 0, 120, 200));
    label.setFont(Fonts::system(14));
    label.setText("two plus two is four and four plus four is eight");
    const qreal line = QFontMetricsF(label.font()).lineSpacing();

    // One line by default: as wide as the text asks, one line high.
    const QSizeF single = label.sizeThatFits({0, 0});
    EXPECT_GT(single.width(), 120);
    EXPECT_EQ(single.height(), std::ceil(line));
    EXPECT_LE(label.sizeThatFits({120, 0}).width(), 120);

    // Zero lines means no limit, so at 120 points the text wraps to at least three lines; a limit
    // of two cuts it to two lines' height.
    label.setNumberOfLines(0);
    const QSizeF wrapped = label.sizeThatFits({120, 0});
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GE(wrapped.height(), std::ceil(3 * line));

    label.setNumberOfLines(2);
    EXPECT_EQ(label.sizeThatFits({120, 0}).height(), std::ceil(2 * line));

    // Measured again at the same width, a new text or font is laid out anew.
    label.setText("four");
    // Measuring at the same width after a new text or font must not reuse the earlier result.
    EXPECT_EQ(label.sizeThatFits({120, 0}).height(), std::ceil(line));
    const qreal narrow = label.sizeThatFits({120, 0}).width();
    label.setFont(Fonts::system(28));
    EXPECT_GT(label.sizeThatFits({120, 0}).width(), narrow);
}

TEST(LabelTest, ShrinksTheFontToFitWhenAllowed) {
    Label label(QRectF(0, 0, 100, 30));
    label.setFont(Fonts::system(20));
    label.setText("a rather long title");
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);
    label.setAdjustsFontSizeToFitWidth(true);
    const QFont fitted = label.fittedFont();
    EXPECT_LT(fitted.pixelSize(), 20);
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(label.text()), 100);
    label.setMinimumScaleFactor(0.9);
    // The minimum scale of 0.9 stops the shrinking at 20 x 0.9 = 18 pixels, even though the text
    // wanted a smaller font.
    EXPECT_EQ(label.fittedFont().pixelSize(), 18);
}

} // namespace
} // namespace pellwick

/*
 * Tests that the key-value properties used by interface files reach the view's layer: corner
 * radius drives clipping, and shadow values read back as set. It then renders a white card inside
 * a host and checks a pixel in the shadow's offset area. That pixel stays transparent with an
 * invalid colour and gains alpha with black.
 */
#include "platform/ui/View.h"

#include <QImage>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// Interface files style views through these properties, which live on the view's layer.
TEST(ViewStylingTest, CornerRadiusClipsAndShadowColourCanBeNone) {
    View view(QRectF(0, 0, 40, 40));
    // Any radius above zero, even 0.5, turns clipping on; zero turns it off.
    for (const auto& [radius, clips] : {std::pair{6.0, true}, {0.0, false}, {0.5, true}}) {
        view.setProperty("cornerRadius", radius);
        EXPECT_EQ(view.layer().cornerRadius(), radius);
        EXPECT_EQ(view.clipsToBounds(), clips) << radius;
    }
    view.setProperty("shadowRadius", 4.0);
    view.setProperty("shadowOpacity", 0.5f);
    view.setProperty("shadowOffset", QSizeF(0, 2));
    view.setProperty("shadowColor", QColor(Qt::red));
    EXPECT_EQ(view.layer().shadowRadius(), 4);
    EXPECT_FLOAT_EQ(view.property("shadowOpacity").toFloat(), 0.5f);
    EXPECT_EQ(view.property("shadowOffset").toSizeF(), QSizeF(0, 2));
    EXPECT_EQ(view.property("shadowColor").value<QColor>(), QColor(Qt::red));

    // No colour: no shadow drawn around the view.
    View host(QRectF(0, 0, 80, 80));
    auto* card = new View(QRectF(20, 20, 40, 40));
    card->setBackgroundColor(Qt::white);
    card->setProperty("shadowOpacity", 1.0f);
    card->setProperty("shadowRadius", 0.0);
    card->setProperty("shadowOffset", QSizeF(10, 10));
    card->setProperty("shadowColor", QColor());
    host.addSubview(card);
    EXPECT_FALSE(card->property("shadowColor").value<QColor>().isValid());
    // Pixel (65,65) lies outside the card (20 to 60) but inside its shadow shifted by 10,10 (30 to
    // 70), so only a shadow can colour it.
    EXPECT_EQ(qAlpha(host.renderToImage(1).pixel(65, 65)), 0);
    card->setProperty("shadowColor", QColor(Qt::black));
    EXPECT_GT(qAlpha(host.renderToImage(1).pixel(65, 65)), 0);
}

} // namespace
} // namespace pellwick

/*
 * Checks PopupBalloon::around against three hand-worked balloons on a 390-wide keyboard, and
 * checks PopupBalloon::slotAt against a row of three slots. For each balloon the test compares the
 * side the balloon opens to and its row frame. It then uses walk to break the outline into line
 * and curve ends plus curve midpoints. The table's corners must appear among those ends in order,
 * and each curve's midpoint must lie on its quarter circle. The closed path must also hold the key
 * and the row, but not the point just under the key.
 */
#include "editor/PopupBalloon.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pellwick {
namespace {

struct Arc {
    QPointF centre;
    // Angles are in the y-down screen frame, so -pi/2 points up. The test only uses their mean, so
    // a sweep may be written in either turning direction.
    double start, end; // radians from +x towards +y
};

struct BalloonCase {
    const char* name;
    QRectF key;
    int count;
    bool opensRight;
    QRectF row;
    std::vector<QPointF> corners; // the outline's line and arc ends, in drawing order
    std::vector<Arc> arcs;
};

constexpr double pi = std::numbers::pi;

// A 390-wide keyboard with 59 x 46 keys.
const BalloonCase balloonCases[] = {
    {"left edge, one alternative: no left shoulder",
     QRectF(3, 43, 59, 46),
     1,
     true,
     QRectF(23, -28, 59, 46),
     {{3, 89},
      {3, 43},
      {3, -23},
      {13, -33},
      {92, -33},
      {102, -23},
      {102, 13},
      {92, 23},
      {72, 23},
      {62, 33},
      {62, 89}},
     {{{13, -23}, -pi, -pi / 2},
      {{92, -23}, -pi / 2, 0},
      {{92, 13}, 0, pi / 2},
      {{72, 33}, -pi / 2, -pi}}},
    {"middle, three alternatives: both shoulders",
     QRectF(133, 95, 59, 46),
     3,
     true,
     QRectF(133, 24, 177, 46),
     {{133, 141},
      {133, 95},
      {133, 85},
      {123, 75},
      {113, 65},
      {113, 29},
      {123, 19},
      {320, 19},
      {330, 29},
      {330, 65},
      {320, 75},
      {202, 75},
      {192, 85},
      {192, 141}},
     {{{123, 85}, 0, -pi / 2},
      {{123, 65}, pi / 2, pi},
      {{123, 29}, -pi, -pi / 2},
      {{320, 29}, -pi / 2, 0},
      {{320, 65}, 0, pi / 2},
      {{202, 85}, -pi / 2, -pi}}},
    {"right edge, three alternatives: opens left, no right shoulder",
     QRectF(328, 147, 59, 46),
     3,
     false,
     QRectF(190, 76, 177, 46),
     {{328, 193},
      {328, 147},
      {328, 137},
      {318, 127},
      {180, 127},
      {170, 117},
      {170, 81},
      {180, 71},
      {377, 71},
      {387, 81},
      {387, 117},
      {387, 193}},
     {{{318, 137}, 0, -pi / 2},
      {{180, 117}, pi / 2, pi},
      {{180, 81}, -pi, -pi / 2},
      {{377, 81}, -pi / 2, 0}}},
};

// The ends of the path's lines and curves in order, and the middle of each curve.
void walk(const QPainterPath& path, std::vector<QPointF>& ends, std::vector<QPointF>& middles) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isMoveTo() || e.isLineTo()) {
            ends.emplace_back(e.x, e.y);
        } else if (e.isCurveTo()) {
            const QPointF p0(path.elementAt(i - 1).x, path.elementAt(i - 1).y);
            const QPointF c1(e.x, e.y);
            const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            // A cubic Bezier at t = 0.5 is (p0 + 3c1 + 3c2 + p3) / 8. Here p0 is the previous
            // element's point. Qt keeps the second control point and the end in the two data
            // elements that follow, and the i += 2 then skips them.
            middles.push_back((p0 + 3 * c1 + 3 * c2 + p3) / 8);
            ends.push_back(p3);
            i += 2;
        }
    }
}

bool near(const QPointF& a, const QPointF& b) {
    return QLineF(a, b).length() < 1e-6;
}

TEST(PopupBalloonTest, FollowsTheBalloonGeometryPointByPoint) {
    for (const BalloonCase& c : balloonCases) {
        SCOPED_TRACE(c.name);
        const PopupBalloon b = PopupBalloon::around(c.key, c.count, 390);
        EXPECT_EQ(b.opensRight, c.opensRight);
        EXPECT_EQ(b.rowFrame, c.row);

        std::vector<QPointF> ends, middles;
        walk(b.path, ends, middles);
        // Every corner, in order; repeated points (zero-length lines) may sit between them.
        size_t at = 0;
        for (const QPointF& corner : c.corners) {
            // at is never reset, so the corners must match the ends in the order given, with any
            // number of other ends between them.
            while (at < ends.size() && !near(ends[at], corner))
                ++at;
            EXPECT_LT(at, ends.size()) << "missing " << corner.x() << ", " << corner.y();
        }
        // Each arc is a quarter circle of radius 10, bulging the way its sweep says.
        ASSERT_EQ(middles.size(), c.arcs.size());
        // Arcs are paired with curves by position, so the path must draw exactly the listed
        // curves, in that order.
        for (size_t i = 0; i < c.arcs.size(); ++i) {
            const Arc& a = c.arcs[i];
            const double mid = (a.start + a.end) / 2;
            // Example: the first case's first arc has centre (13, -23) and runs from -pi to -pi/2.
            // Its mid angle is -3pi/4, so the expected point is about (5.93, -30.07). The 0.01
            // tolerance allows for the Bezier approximation of the circle.
            const QPointF expected = a.centre + 10 * QPointF(std::cos(mid), std::sin(mid));
            EXPECT_NEAR(QLineF(middles[i], expected).length(), 0, 0.01) << "arc " << i;
        }
        // The outline is closed and holds the key as its stem and the row above it.
        EXPECT_TRUE(b.path.contains(c.key.center()));
        EXPECT_TRUE(b.path.contains(c.row.center()));
        // The point one unit below the key's bottom edge must lie outside, so the stem stops at
        // the key.
        EXPECT_FALSE(b.path.contains(QPointF(c.key.center().x(), c.key.bottom() + 1)));
    }
}

TEST(PopupBalloonTest, SlotsCountOnlyTheHorizontalPosition) {
    const QRectF row(100, 10, 150, 40);
    // The row from 100 to 250 splits into three slots 50 wide. For 149.9, (149.9 - 100) / 50 =
    // 0.998, which is slot 0, and 150 starts slot 1. Any x before the row gives 0, and any x at or
    // past its right edge gives 2.
    const std::pair<double, int> cases[] = {{-50, 0}, {100, 0}, {149.9, 0}, {150, 1},
                                            {249, 2}, {250, 2}, {1000, 2}};
    for (const auto& [x, slot] : cases)
        EXPECT_EQ(PopupBalloon::slotAt(row, 3, x), slot) << x;
    // With no slots there is nothing to hit, so the result is -1.
    EXPECT_EQ(PopupBalloon::slotAt(row, 0, 120), -1);
}

} // namespace
} // namespace pellwick

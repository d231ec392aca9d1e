#include "capture/widgets/CameraStyleKitClass.h"

#include "platform/ui/Bundle.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TransparencyLayer.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace pellwick {

namespace {

QColor rgba(qreal r, qreal g, qreal b, qreal a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

struct Edges {
    qreal left, top, right, bottom;
};

// A rectangle of `frame` whose edges are at the given fractions, each snapped to whole units:
// an edge falls on floor(size * fraction + bias), and the origin moves on by 0.5 - bias so that
// odd-width strokes land on whole pixels.
QRectF snapped(const QRectF& frame, Edges f, qreal biasX, qreal biasY) {
    const qreal w = frame.width(), h = frame.height();
    const qreal left = std::floor(w * f.left + biasX), right = std::floor(w * f.right + biasX);
    const qreal top = std::floor(h * f.top + biasY), bottom = std::floor(h * f.bottom + biasY);
    return {frame.x() + left + (0.5 - biasX), frame.y() + top + (0.5 - biasY), right - left,
            bottom - top};
}

QPointF at(const QRectF& r, qreal fx, qreal fy) {
    return {r.x() + fx * r.width(), r.y() + fy * r.height()};
}

QPainterPath polygonPath(const QRectF& r, std::initializer_list<QPointF> fractions) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    bool first = true;
    for (const QPointF& f : fractions) {
        const QPointF p = at(r, f.x(), f.y());
        first ? path.moveTo(p) : path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A closed outline through `corners` whose corners are rounded by the matching radius.
void addRoundedPolygon(QPainterPath& path, const std::vector<QPointF>& corners,
                       const std::vector<qreal>& radii) {
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF prev = corners[(i + n - 1) % n], p = corners[i], next = corners[(i + 1) % n];
        const QLineF in(p, prev), out(p, next);
        const qreal r = std::min({radii[i], in.length() / 2, out.length() / 2});
        const QPointF from = in.pointAt(r / in.length()), to = out.pointAt(r / out.length());
        i == 0 ? path.moveTo(from) : path.lineTo(from);
        path.quadTo(p, to);
    }
    path.closeSubpath();
}

// A stroke with the drawing platform's defaults: mitred joins, butt caps and a miter limit of 10
// (QPen bevels by default). Qt measures the miter from the join point, half of that measure.
QPen pen(const QColor& colour, qreal width) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::FlatCap);
    p.setMiterLimit(10.0 / 2);
    return p;
}

// Where the band of radius [inner, outer] about `centre` meets the vertical line x.
qreal angleAtX(qreal radius, qreal dx, bool top) {
    const qreal a = std::acos(std::clamp(dx / radius, -1.0, 1.0)) * 180 / std::numbers::pi;
    return top ? a : -a;
}

} // namespace

CameraStyleKitClass::ShutterGeometry CameraStyleKitClass::shutterGeometry(const QRectF& frame) {
    ShutterGeometry g;
    g.disc = snapped(frame, {0.03691, 0.03466, 0.96691, 0.96466}, 0.12, 0.43);
    const QRectF inset = frame.adjusted(15, 15, -15, -15);
    if (inset.width() > 0 && inset.height() > 0)
        g.checkMark = inset;
    return g;
}

void CameraStyleKitClass::drawCameraShutter(QPainter& painter, const QRectF& frame, bool) {
    const QColor ring = rgba(0.478, 0.678, 0.882);
    const QColor disc = rgba(0.259, 0.545, 0.835, 0.6);
    const ShutterGeometry g = shutterGeometry(frame);
    drawInTransparencyLayer(painter, 0.62, frame.adjusted(-2, -2, 2, 2), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath oval;
        oval.addEllipse(g.disc);
        p.fillPath(oval, disc);
        p.strokePath(oval, pen(ring, 3));
        if (!g.checkMark.isEmpty())
            imageNamed(QStringLiteral("CheckMark")).draw(p, g.checkMark);
    });
}

void CameraStyleKitClass::drawCameraFlash(QPainter& painter, const QRectF& frame) {
    const QColor blue = rgba(14 / 255.0, 122 / 255.0, 254 / 255.0);
    const QPainterPath bolt = polygonPath(frame, {{0.7509, 0.15235},
                                                  {0.34062, 0.4662},
                                                  {0.48039, 0.53782},
                                                  {0.2509, 0.84568},
                                                  {0.70289, 0.5396},
                                                  {0.57513, 0.4652},
                                                  {0.7509, 0.15234}});
    drawInTransparencyLayer(painter, 0.8, frame, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(bolt, blue);
    });
}

void CameraStyleKitClass::drawCameraToggle(QPainter& painter, const QRectF& frame) {
    const QRectF group = snapped(frame, {0.02908, 0.01817, 0.97408, 0.98317}, 0.0, 0.0);
    // The drawing is laid out in fractions of the frame; the group only bounds it.
    const QRectF& f = frame;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);

    // Body with a ring cut around a white lens.
    const QPointF bodyTopLeft = at(f, 0.237, 0.243), bodyBottomRight = at(f, 0.767, 0.755);
    path.addRoundedRect(QRectF(bodyTopLeft, bodyBottomRight), 0.065 * f.width(),
                        0.065 * f.height());
    const QPointF lens = at(f, 0.502, 0.499);
    path.addEllipse(lens, 0.140 * f.width(), 0.135 * f.height());
    path.addEllipse(lens, 0.106 * f.width(), 0.102 * f.height());

    // Two arcs of a band about the centre, each ending flush with the flat side of an
    // arrowhead, so that the even-odd rule leaves no sliver where they meet.
    const QPointF centre = at(f, 0.5, 0.5);
    const qreal inner = 0.41, outer = 0.47;
    auto ellipseRect = [&](qreal r) {
        return QRectF(centre.x() - r * f.width(), centre.y() - r * f.height(), 2 * r * f.width(),
                      2 * r * f.height());
    };
    // `fromX`/`toX`: frame fractions where the arc starts (bottom) and ends (top).
    auto addArc = [&](qreal bottomX, qreal topX) {
        const qreal bottomDx = bottomX - 0.5, topDx = topX - 0.5;
        const qreal outerStart = angleAtX(outer, bottomDx, false);
        const qreal outerEnd = angleAtX(outer, topDx, true);
        const qreal innerStart = angleAtX(inner, bottomDx, false);
        const qreal innerEnd = angleAtX(inner, topDx, true);
        // Sweep the long way round through the side that the arc passes.
        auto sweep = [&](qreal from, qreal to) {
            qreal s = to - from;
            const bool right = bottomDx > 0;
            if (right && s < 0)
                s += 360;
            if (!right && s > 0)
                s -= 360;
            return s;
        };
        QPainterPath arc;
        arc.arcMoveTo(ellipseRect(outer), outerStart);
        arc.arcTo(ellipseRect(outer), outerStart, sweep(outerStart, outerEnd));
        QPainterPath back;
        back.arcMoveTo(ellipseRect(inner), innerEnd);
        arc.lineTo(back.currentPosition());
        arc.arcTo(ellipseRect(inner), innerEnd, -sweep(innerStart, innerEnd));
        arc.closeSubpath();
        path.addPath(arc);
    };
    addArc(0.552, 0.548); // right side, bottom to top
    addArc(0.450, 0.446); // left side, bottom to top

    // Arrowheads: half discs, at the top flat on the right, at the bottom flat on the left.
    auto addHalfDisc = [&](qreal flatX, qreal tipX, qreal top, qreal bottom) {
        const qreal rx = std::abs(flatX - tipX) * f.width();
        const QPointF topPoint = at(f, flatX, top);
        const qreal height = (bottom - top) * f.height();
        const QRectF oval(topPoint.x() - rx, topPoint.y(), 2 * rx, height);
        QPainterPath head;
        head.moveTo(topPoint);
        head.arcTo(oval, 90, tipX < flatX ? 180 : -180);
        head.closeSubpath();
        path.addPath(head);
    };
    addHalfDisc(0.548, 0.446, 0.018, 0.135);
    addHalfDisc(0.450, 0.552, 0.866, 0.983);

    drawInTransparencyLayer(painter, 0.8, group.united(frame), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Qt::white);
    });
}

void CameraStyleKitClass::drawCameraDismiss(QPainter& painter, const QRectF& frame) {
    const QRectF g = snapped(frame, {0.07703, 0.07659, 0.92543, 0.92499}, 0.0, 0.0);
    // Each arm's end is a cap across a corner of the group, as wide as the bar.
    const qreal ax = 0.157 * frame.width() / std::numbers::sqrt2;
    const qreal ay = 0.157 * frame.height() / std::numbers::sqrt2;
    const QPointF tl = g.topLeft(), tr = g.topRight(), br = g.bottomRight(), bl = g.bottomLeft();
    const std::array<QPointF, 8> caps = {
        QPointF(tl.x(), tl.y() + ay), QPointF(tl.x() + ax, tl.y()), QPointF(tr.x() - ax, tr.y()),
        QPointF(tr.x(), tr.y() + ay), QPointF(br.x(), br.y() - ay), QPointF(br.x() - ax, br.y()),
        QPointF(bl.x() + ax, bl.y()), QPointF(bl.x(), bl.y() - ay),
    };
    // Bars: TL-BR edges run from caps[1] to caps[4] and from caps[0] to caps[5]; TR-BL edges
    // from caps[2] to caps[7] and from caps[3] to caps[6]. The inner corners are where they meet.
    auto meet = [](QPointF a1, QPointF a2, QPointF b1, QPointF b2) {
        QPointF p;
        QLineF(a1, a2).intersects(QLineF(b1, b2), &p);
        return p;
    };
    const QPointF top = meet(caps[1], caps[4], caps[2], caps[7]);
    const QPointF right = meet(caps[3], caps[6], caps[1], caps[4]);
    const QPointF bottom = meet(caps[0], caps[5], caps[3], caps[6]);
    const QPointF left = meet(caps[0], caps[5], caps[2], caps[7]);
    const std::vector<QPointF> outline = {caps[0], caps[1], top,    caps[2], caps[3], right,
                                          caps[4], caps[5], bottom, caps[6], caps[7], left};
    const qreal cap = 0.02 * frame.width(), joint = 0.03 * frame.width();
    const std::vector<qreal> radii = {cap, cap, joint, cap, cap, joint,
                                      cap, cap, joint, cap, cap, joint};
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    addRoundedPolygon(path, outline, radii);
    drawInTransparencyLayer(painter, 0.8, g.united(frame), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Qt::white);
    });
}

void CameraStyleKitClass::drawCameraTopBar(QPainter& painter, const QRectF& frame) {
    const QRectF bar = snapped(frame, {0, -0.00176, 1, 0.99824}, 0.0, 0.5);
    drawInTransparencyLayer(painter, 0.64, bar.united(frame),
                            [&](QPainter& p) { p.fillRect(bar, rgba(0.149, 0.318, 0.655)); });
}

void CameraStyleKitClass::drawCameraFocus(QPainter& painter, const QRectF& frame) {
    const QColor grey = rgba(0.521, 0.521, 0.521);
    const QRectF group = snapped(frame, {0.03763, 0.03815, 0.96263, 0.96315}, 0.0, 0.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(
        [&] {
            QPainterPath square;
            square.addRect(group);
            return square;
        }(),
        pen(grey, 3));
    // The bevelled frame: the top trapezoid, and the same shape turned to each side.
    struct Side {
        bool vertical;
        qreal outer, inner;
    };
    const Side sides[] = {
        {false, 0.102, 0.153}, {true, 0.899, 0.848}, {true, 0.101, 0.152}, {false, 0.900, 0.848}};
    for (const Side& s : sides) {
        const qreal o0 = 0.137, o1 = 0.863, i0 = 0.188, i1 = 0.812;
        auto point = [&](qreal along, qreal across) {
            return s.vertical ? QPointF(across, along) : QPointF(along, across);
        };
        painter.fillPath(polygonPath(frame, {point(o0, s.outer), point(o1, s.outer),
                                             point(i1, s.inner), point(i0, s.inner)}),
                         Qt::white);
    }
    painter.restore();
}

CameraStyleKitClass::LaunchCameraGeometry
CameraStyleKitClass::launchCameraGeometry(const QRectF& frame) {
    const QRectF group(frame.x() + 9, frame.y() + 9.97,
                       std::floor((frame.width() - 9) * 1.28692 + 0.5),
                       std::floor((frame.height() - 9.97) * 0.88715 + 10.44) - 9.94);
    LaunchCameraGeometry g;
    g.body =
        QRectF(group.topLeft(), QSizeF(std::floor(group.width() * 0.74754 + 0.5), group.height()));
    const qreal left = std::floor(group.width() * 0.14754 + 0.5);
    const qreal right = std::floor(group.width() + 0.5);
    const qreal top = std::floor(group.height() * 0.30592 + 0.22);
    const qreal bottom = std::floor(group.height() * 0.8693 + 0.22);
    g.label = QRectF(group.x() + left, group.y() + top + 0.28, right - left, bottom - top);
    return g;
}

void CameraStyleKitClass::drawLaunchCamera(QPainter& painter, const QRectF& frame, bool pressed) {
    const QColor grey = rgba(0.521, 0.521, 0.521);
    const QColor lightBlue = rgba(0.69, 0.769, 0.871, 0.78);
    const QColor darkGrey = rgba(0.225, 0.225, 0.225);
    const LaunchCameraGeometry g = launchCameraGeometry(frame);
    const QString text = QStringLiteral("Launch Camera");
    const QFont font = Fonts::named(QStringLiteral("HelveticaNeue-Light"), 20);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath body;
    body.addRoundedRect(g.body, 8, 8);
    auto drawLook = [&](const QColor& fill, const QColor& stroke, const QColor& textColour) {
        painter.fillPath(body, fill);
        painter.strokePath(body, pen(stroke, 3));
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(g.label, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    };
    drawLook(Qt::white, grey, darkGrey);
    if (pressed)
        drawLook(lightBlue, lightBlue, Qt::white);
    painter.restore();
}

} // namespace pellwick

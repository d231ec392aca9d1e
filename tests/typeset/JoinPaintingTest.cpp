// Where the parts of a shape join (the pieces of an assembled delimiter, arrow or brace, a radical
// sign and its bar), each device pixel is painted once, with no lighter seam: at every size, at
// 1x and 2x, on and off the pixel grid.
#include "LayoutFixtures.h"

#include "typeset/CompositeDisplay.h"
#include "typeset/GlyphStretcher.h"
#include "typeset/LatexParser.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

using namespace pellwick;
using namespace pellwick::test;

namespace {

constexpr double firstSize = 10, lastSize = 80;
constexpr double ratios[] = {1, 2};
constexpr int margin = 4;

// An offset off the device pixel grid for each size and scale, varied from one to the next so
// that the sizes together sweep the fractions of a pixel.
QPointF offsetFor(double size, double ratio) {
    auto fraction = [](double v) { return v - std::floor(v); };
    return {fraction(size * ratio * 0.29), fraction(size * ratio * 0.53 + 0.25)};
}

// A display painted on white at `ratio` device pixels per pixel, its ink's top left corner
// `offset` device pixels past the margin.
struct Painting {
    QImage image;
    QPointF origin; // where the display's parent's (0, 0) falls, in the painter's coordinates
    double ratio;

    int inkAt(int x, int y) const { return 255 - qGray(image.pixel(x, y)); }
    // Device pixel coordinates of a point of the display's parent's space (y up).
    double deviceX(double x) const { return (origin.x() + x) * ratio; }
    double deviceY(double y) const { return (origin.y() - y) * ratio; }
};

Painting paint(Display& display, double ratio, QPointF offset, const QColor& color) {
    display.setTextColor(color);
    const QRectF ink = display.inkBounds();
    const QPointF origin(margin + offset.x() / ratio - ink.x(),
                         margin + offset.y() / ratio + ink.y() + ink.height());
    QImage image(QSize(int(std::ceil((ink.width() + 2 * margin + 1) * ratio)),
                       int(std::ceil((ink.height() + 2 * margin + 1) * ratio))),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // White, filled by hand: QImage::fill hands large images to a thread pool, which costs more
    // than it saves at these sizes.
    std::memset(image.bits(), 0xff, static_cast<std::size_t>(image.sizeInBytes()));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        display.draw(painter, origin);
    }
    return {std::move(image), origin, ratio};
}

const QColor halfBlack(0, 0, 0, 128);

std::string describe(const std::string& what, double size, double ratio, QPointF offset) {
    std::ostringstream out;
    out << what << " at " << size << " px, " << ratio << "x, offset " << offset.x() << ", "
        << offset.y();
    return out.str();
}

std::unique_ptr<MathListDisplay> layoutLatex(QStringView latex, const MathFont& font) {
    const auto list = LatexParser::parse(latex);
    EXPECT_TRUE(list) << latex.toString().toStdString();
    return Typesetter::layout(list ? *list : MathList(), font, LineStyle::Display);
}

// Pixels painted twice: painted once in half-transparent black, no pixel comes out darker than
// a pixel the paint covers whole; painted twice, one it covers much of does.
int paintedTwice(Display& display, double ratio, QPointF offset) {
    const Painting p = paint(display, ratio, offset, halfBlack);
    const int mostInkOfOnePaint = halfBlack.alpha();
    int count = 0;
    for (int y = 0; y < p.image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(p.image.constScanLine(y));
        count += int(std::count_if(line, line + p.image.width(), [&](QRgb pixel) {
            return 255 - qGray(pixel) > mostInkOfOnePaint + 3;
        }));
    }
    return count;
}

} // namespace

TEST(JoinPainting, NoPixelOfAJoinIsPaintedTwice) {
    const QStringView formulas[] = {
        u"\\left(\\rule{0pt}{4em}\\right.",
        u"\\left\\Updownarrow\\rule{0pt}{4em}\\right.",
        u"\\left\\uparrow\\rule{0pt}{4em}\\right.",
        u"\\left\\{\\rule{0pt}{4em}\\right.",
        u"\\left|\\rule{0pt}{4em}\\right.",
        u"\\xRightarrow{abcdefgh}",
        u"\\xleftrightarrow{abcdefgh}",
        u"\\overleftrightarrow{abcdefgh}",
        u"\\Overrightarrow{abcdefgh}",
        u"\\overbrace{abcdefgh}",
        u"\\sqrt{x}",
        u"\\sqrt{\\rule{0pt}{4em}}",
    };
    for (double size = firstSize; size <= lastSize; ++size) {
        const MathFont font = mathFont(size);
        // The control: a letter over itself is painted twice, and the count sees it.
        const auto control = layoutLatex(u"\\rlap{x}x", font);
        EXPECT_GT(paintedTwice(*control, 1, {}), 5) << size;
        for (QStringView formula : formulas) {
            const auto root = layoutLatex(formula, font);
            for (const double ratio : ratios) {
                const QPointF offset = offsetFor(size, ratio);
                EXPECT_EQ(paintedTwice(*root, ratio, offset), 0)
                    << describe(formula.toString().toStdString(), size, ratio, offset);
            }
        }
    }
}

namespace {

// The pixels of the lines across a join, where two pieces overlap (device pixels `from` to `to`
// along the axis), hold as much ink as the pixels across from them on the lines just before and
// just after the overlap, within a hair: no darker bead where both pieces paint, no lighter seam
// where they meet.
void expectEvenAcross(const Painting& p, bool horizontal, double from, double to,
                      const std::string& what) {
    auto inkAt = [&](int line, int k) { return horizontal ? p.inkAt(line, k) : p.inkAt(k, line); };
    const int first = int(std::floor(from)), last = int(std::ceil(to)) - 1;
    constexpr int tolerance = 8;
    for (int k = 0; k < (horizontal ? p.image.height() : p.image.width()); ++k) {
        const int before = inkAt(first - 1, k), after = inkAt(last + 1, k);
        for (int line = first; line <= last; ++line) {
            const int ink = inkAt(line, k);
            EXPECT_LE(ink, std::max(before, after) + tolerance)
                << what << ", " << line << ", " << k;
            EXPECT_GE(ink, std::min(before, after) - tolerance)
                << what << ", " << line << ", " << k;
        }
    }
}

} // namespace

TEST(JoinPainting, AssembliesAreEvenWhereTheirPiecesJoin) {
    // The stretched glyphs of \left(, \left\Updownarrow, \left\uparrow, \left\{, \left|,
    // \xRightarrow and \Overrightarrow, \xleftrightarrow, \overleftrightarrow and \overbrace.
    const std::pair<char32_t, bool> assemblies[] = {
        {'(', false},   {0x21D5, false}, {0x2191, false}, {'{', false},   {'|', false},
        {0x21D2, true}, {0x2194, true},  {0x20E1, true},  {0x23DE, true},
    };
    for (double size = firstSize; size <= lastSize; ++size) {
        const MathFont font = mathFont(size);
        const GlyphStretcher stretcher(font);
        for (const auto& assembly : assemblies) {
            // Plain variables, not a structured binding: the lambda below captures them.
            const char32_t character = assembly.first;
            const bool horizontal = assembly.second;
            const GlyphId g = font.glyphFor(character);
            const auto glyph =
                horizontal ? stretcher.fill(g, 7 * size) : stretcher.vertical(g, 5 * size);
            ASSERT_TRUE(glyph->isAssembly()) << std::hex << int(character);
            const auto& pieces = glyph->pieces();
            for (const double ratio : ratios) {
                const QPointF offset = offsetFor(size, ratio);
                const Painting p = paint(*glyph, ratio, offset, halfBlack);
                // Each piece's ink along the assembly, in device pixels, the way they follow.
                auto span = [&](const GlyphDisplay::Piece& piece) {
                    const QRectF r = font.inkRect(piece.glyph).translated(piece.offset);
                    return horizontal ? std::pair(p.deviceX(r.left()), p.deviceX(r.right()))
                                      : std::pair(p.deviceY(r.top()), p.deviceY(r.bottom()));
                };
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                    const auto [a0, a1] = span(pieces[i]);
                    const auto [b0, b1] = span(pieces[i + 1]);
                    const double from = std::min(a1, b0), to = std::max(a1, b0);
                    std::ostringstream what;
                    what << std::hex << int(character) << std::dec << " join " << i;
                    expectEvenAcross(p, horizontal, from, to,
                                     describe(what.str(), size, ratio, offset));
                }
            }
        }
    }
}

TEST(JoinPainting, ARadicalSignJoinsItsBarAsTheyWouldUnited) {
    // Against the sign's outline and the bar united (at 16 times the size, so that the curves the
    // union flattens stay true to a sixteenth of a pixel) and filled once.
    constexpr double fine = 16;
    for (double size = firstSize; size <= lastSize; ++size) {
        const MathFont font = mathFont(size);
        // A sign of one glyph and an assembled one, over radicands of no ink near the bar.
        for (QStringView formula :
             {u"\\sqrt{\\phantom{x}}", u"\\sqrt{\\phantom{\\rule{1em}{4em}}}"}) {
            auto root = layoutLatex(formula, font);
            const auto* radical =
                static_cast<const RadicalDisplay*>(root->subDisplays().front().get());
            ASSERT_EQ(radical->kind(), Display::Kind::Radical);
            const auto& sign = static_cast<const GlyphDisplay&>(*radical->radicalSign());
            const QRectF bar = radical->rules().front().translated(radical->position());
            const GlyphDisplay::Piece& top = sign.pieces().back();
            for (const double ratio : ratios) {
                const QPointF offset = offsetFor(size, ratio);
                const Painting p = paint(*root, ratio, offset, halfBlack);
                const QTransform toFine = QTransform::fromScale(fine, fine);
                QPainterPath united = toFine.map(font.rawFont().pathForGlyph(top.glyph).translated(
                    p.origin.x() + sign.position().x() + top.offset.x(),
                    p.origin.y() - sign.position().y() - top.offset.y()));
                const QRectF barArea(p.origin.x() + bar.x(), p.origin.y() - bar.bottom(),
                                     bar.width(), bar.height());
                QPainterPath barPath;
                barPath.addRect(toFine.mapRect(barArea));
                united = united.united(barPath);
                QImage ideal(p.image.size(), QImage::Format_RGB32);
                ideal.fill(Qt::white);
                {
                    QPainter painter(&ideal);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.scale(ratio / fine, ratio / fine);
                    painter.fillPath(united, halfBlack);
                }
                // Over the bar's rows, from a little before the bar to a little past the sign.
                const QRect join = QRectF(QPointF(barArea.left() - 1, barArea.top() - 1) * ratio,
                                          QPointF(sign.inkBounds().right() + p.origin.x() + 1,
                                                  barArea.bottom() + 1) *
                                              ratio)
                                       .toAlignedRect();
                int worst = 0;
                for (int y = join.top(); y <= join.bottom(); ++y) {
                    for (int x = join.left(); x <= join.right(); ++x)
                        worst = std::max(
                            worst, std::abs(p.inkAt(x, y) - (255 - qGray(ideal.pixel(x, y)))));
                }
                EXPECT_LE(worst, 8)
                    << describe(formula.toString().toStdString(), size, ratio, offset);
            }
        }
    }
}

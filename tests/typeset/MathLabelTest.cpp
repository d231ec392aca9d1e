#include "LayoutFixtures.h"

#include "typeset/LatexParser.h"
#include "typeset/MathLabel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellwick;
using namespace pellwick::test;

namespace {

// The ink's bounding box of an image on white, or an empty rectangle.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage paint(MathLabelContent& label, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    label.paint(painter, size);
    return image;
}

} // namespace

TEST(MathLabel, PlacesTheFormulaByAlignmentAndInsets) {
    MathLabelContent label;
    label.setFontSize(20);
    label.setLatex("x+1");
    label.setContentInsets(QMarginsF(10, 4, 6, 8));
    const QSizeF fit = label.sizeThatFits({});
    const MathListDisplay* d = label.displayList({200, 60});
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(fit.width(), d->width() + 16);
    EXPECT_DOUBLE_EQ(fit.height(), d->ascent() + d->descent() + 12);

    struct Case {
        MathTextAlignment alignment;
        double x;
    };
    const double room = 200 - 16 - d->width();
    for (const Case& c :
         {Case{MathTextAlignment::Left, 10}, Case{MathTextAlignment::Center, 10 + room / 2},
          Case{MathTextAlignment::Right, 10 + room}}) {
        label.setAlignment(c.alignment);
        d = label.displayList({200, 60});
        EXPECT_NEAR(d->position().x(), c.x, 1e-9);
        // Vertically centred between the insets, y up from the bottom.
        const double bottom = d->position().y() - d->descent();
        const double top = d->position().y() + d->ascent();
        EXPECT_NEAR(bottom - 8, (60 - 4) - top, 1e-9);
    }

    // What is drawn lies where the display tree says it is.
    label.setAlignment(MathTextAlignment::Left);
    const QImage image = paint(label, QSize(200, 60));
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    d = label.currentDisplayList();
    EXPECT_NEAR(ink.left(), d->position().x(), 2);
    EXPECT_NEAR(ink.right(), d->position().x() + d->width(), 3);
    EXPECT_NEAR(ink.bottom(), 60 - (d->position().y() - d->descent()), 2);
}

TEST(MathLabel, SizeThatFitsHoldsAllTheInk) {
    // Ink past the box: an italic overhang on the right, an accent wider than its letter, a
    // negative space before the first letter, a mark below.
    for (const char* latex :
         {"f", "\\hat{l}", "\\mkern-12mu x", "\\widetilde{j}", "\\text{\\d{q}}"}) {
        MathLabelContent label;
        label.setFontSize(40);
        label.setLatex(QString::fromUtf8(latex));
        const QSizeF fit = label.sizeThatFits({});
        // Painted at its fitting size inside a margin, nothing may fall outside that size.
        QImage image(fit.toSize() + QSize(40, 40), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(20, 20);
            label.paint(painter, fit);
        }
        const QRect ink = inkBox(image);
        ASSERT_FALSE(ink.isEmpty()) << latex;
        EXPECT_GE(ink.left(), 20 - 1) << latex;
        EXPECT_GE(ink.top(), 20 - 1) << latex;
        EXPECT_LE(ink.right(), 20 + fit.width() + 1) << latex;
        EXPECT_LE(ink.bottom(), 20 + fit.height() + 1) << latex;
    }
}

TEST(MathLabel, ItsKeptDrawingHoldsAllItsInk) {
    // The window keeps a label's drawing only where its ink falls: ink past the formula's box
    // (an overlap to the right, a negative space, an accent, limits, a mark below, a smashed
    // fraction) and an error text must all be kept, pixel for pixel as drawn straight.
    for (const char* latex :
         {"\\rlap{xxxxxxxx}y", "\\mkern-18mu x", "\\hat{l}f", "\\sum_{k=1}^{n}k", "\\text{\\d{q}}",
          "\\smash{\\frac{1}{2}}", "\\frac{1}{"}) {
        MathLabel view(QRectF(0, 0, 240, 90));
        view.setFontSize(30);
        view.setTextAlignment(MathTextAlignment::Center);
        view.setLatex(QString::fromUtf8(latex));
        view.layoutIfNeeded();
        const QImage kept = view.renderToImage(2);
        QImage straight(kept.size(), QImage::Format_ARGB32_Premultiplied);
        straight.fill(Qt::transparent);
        {
            QPainter painter(&straight);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.scale(2, 2);
            view.draw(painter, view.bounds());
        }
        ASSERT_EQ(kept.size(), straight.size()) << latex;
        int differing = 0, inked = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                const QRgb a = kept.pixel(x, y), b = straight.pixel(x, y);
                differing += std::abs(qAlpha(a) - qAlpha(b)) > 2 || std::abs(qRed(a) - qRed(b)) > 2;
                inked += qAlpha(b) > 0;
            }
        EXPECT_EQ(differing, 0) << latex;
        EXPECT_GT(inked, 0) << latex;
    }
}

TEST(MathLabel, DrawsWhatTheMathsFontLacksFromAFallbackFont) {
    // Cyrillic comes from the system's fonts; a private-use character from none, and is
    // reported.
    MathLabelContent label;
    label.setFontSize(30);
    label.setLatex(QStringLiteral("\\text{\u0416}"));
    const QSizeF fit = label.sizeThatFits({});
    EXPECT_GT(fit.width(), 10);
    EXPECT_FALSE(inkBox(paint(label, fit.toSize() + QSize(2, 2))).isEmpty());

    const auto list = LatexParser::parse(u"x\\text{\u0416\U0010FFFD}");
    ASSERT_TRUE(list);
    LayoutDiagnostics diagnostics;
    Typesetter::layout(*list, mathFont(20), LineStyle::Display, &diagnostics);
    EXPECT_EQ(diagnostics.missingCharacters, QString::fromUcs4(U"\U0010FFFD"));
}

TEST(MathLabel, ShowsTheParseErrorInPlaceOfTheFormula) {
    MathLabelContent label;
    label.setLatex("\\frac{1}{");
    EXPECT_FALSE(label.mathList());
    EXPECT_FALSE(label.errorText().isEmpty());
    EXPECT_EQ(label.displayList({200, 40}), nullptr);
    EXPECT_GT(label.sizeThatFits({}).width(), 0);
    const QImage image = paint(label, QSize(300, 40));
    // The error is drawn in red.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 150 && c.green() < 120 && c.blue() < 120;
        }
    EXPECT_TRUE(red);

    // A good formula afterwards clears the error.
    label.setLatex("x");
    EXPECT_TRUE(label.errorText().isEmpty());
    EXPECT_TRUE(label.displayList({200, 40}));
}

TEST(MathLabel, ShowsTheSharedListAsTheEditorChangesIt) {
    MathLabel view(QRectF(0, 0, 300, 60));
    auto list = std::make_shared<MathList>(charsList(u"12"));
    view.setMathList(list);
    view.setTextColor(Qt::red);
    view.layoutIfNeeded();
    ASSERT_TRUE(view.displayList());
    const double before = view.displayList()->width();
    EXPECT_EQ(view.displayList()->textColor(), QColor(Qt::red));

    list->append(MathAtomFactory::atomForCharacter('3'));
    view.invalidate();
    view.layoutIfNeeded();
    ASSERT_TRUE(view.displayList());
    EXPECT_GT(view.displayList()->width(), before);
    EXPECT_EQ(view.displayList()->range(), (IndexRange{0, 3}));
    const QImage image = view.renderToImage();
    EXPECT_FALSE(inkBox(image.convertToFormat(QImage::Format_RGB32)).isEmpty() &&
                 image.pixelColor(0, 0).alpha() == 0);
}

TEST(MathLabel, SurvivesBadInput) {
    // Absurd sizes are clamped; nothing is infinite, nothing crashes.
    for (double size : {0.0, -5.0, 1e-9, 1e12, std::nan(""), double(INFINITY)}) {
        MathLabelContent label;
        label.setFontSize(size);
        label.setLatex("\\frac{x^2}{\\sqrt{y}}");
        const QSizeF fit = label.sizeThatFits({});
        EXPECT_TRUE(std::isfinite(fit.width()) && std::isfinite(fit.height())) << size;
        EXPECT_GE(label.fontSize(), Typesetter::minFontSize);
        EXPECT_LE(label.fontSize(), Typesetter::maxFontSize);
    }
    // Empty lists and empty parts lay out to nothing, placeholders to their squares.
    const MathFont font = mathFont();
    EXPECT_EQ(Typesetter::layout(MathList(), font)->width(), 0);
    MathList parts;
    parts.append(std::make_unique<FractionAtom>());
    parts.append(std::make_unique<RadicalAtom>());
    auto inner = std::make_unique<InnerAtom>();
    inner->setBoundaries(QString(), QStringLiteral(")"));
    parts.append(std::move(inner));
    parts.append(std::make_unique<TableAtom>());
    parts.append(std::make_unique<AccentAtom>());
    parts.append(MathAtomFactory::placeholderFraction());
    parts.append(std::make_unique<MathAtom>(MathAtomType::Ordinary, QString(QChar(0xE000))));
    parts.append(nullptr); // a hole, as a careless caller might leave
    auto x = MathAtomFactory::atomForCharacter('x');
    x->setSuperscript(MathList());
    x->setSubscript(MathList());
    parts.append(std::move(x));
    const auto root = Typesetter::layout(parts, font);
    EXPECT_TRUE(std::isfinite(root->width()));
    EXPECT_EQ(root->range(), (IndexRange{0, parts.size()}));
    QImage image(400, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    root->draw(painter, QPointF(0, 80));
}

TEST(MathLabel, DeepNestingIsCutOffNotFatal) {
    // Far deeper than a formula can be read: layout stops descending at its bound.
    MathList list = charsList(u"x");
    for (int i = 0; i < 2 * Typesetter::maxNestingDepth; ++i) {
        auto radical = std::make_unique<RadicalAtom>();
        radical->setRadicand(std::move(list));
        list = listOf(std::move(radical));
    }
    const auto root = Typesetter::layout(list, mathFont());
    EXPECT_TRUE(std::isfinite(root->width()));
    EXPECT_GT(root->width(), 0);

    // \left ... \middle ... \right groups as deep as the reader allows: each group is measured
    // once, not again for every level above it (exponential work would run into the test's
    // time-out).
    const int levels = LatexParser::maxDepth / 2;
    const auto groups = LatexParser::parse(QStringLiteral("\\left(a\\middle|").repeated(levels) +
                                           u'x' + QStringLiteral("\\right)").repeated(levels));
    ASSERT_TRUE(groups);
    const auto nested = Typesetter::layout(*groups, mathFont());
    EXPECT_TRUE(std::isfinite(nested->width()));
    EXPECT_GT(nested->width(), levels * 20);
    // The same with a size around each inner group, which lays it out in fonts of its own.
    const auto sized =
        LatexParser::parse(QStringLiteral("\\left(a\\middle|{\\small ").repeated(levels / 2) +
                           u'x' + QStringLiteral("}\\right)").repeated(levels / 2));
    ASSERT_TRUE(sized);
    EXPECT_TRUE(std::isfinite(Typesetter::layout(*sized, mathFont())->width()));
}

#include "EditorFixture.h"

#include "editor/DisplayEditing.h"
#include "platform/Log.h"
#include "typeset/CompositeDisplay.h"
#include "typeset/LineDisplay.h"
#include "typeset/MathLabel.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <functional>

using namespace pellwick;
using namespace pellwick::test;

namespace {

using Index = MathListIndex;
using T = SubIndexType;
using Wrap = std::function<Index(const Index&)>;

// Every place the caret can stand in `list`: each position of each list, and the place just
// after the nucleus of an atom with scripts.
void collectPlaces(const MathList& list, const Wrap& wrap, std::vector<Index>& out) {
    for (qsizetype k = 0; k <= list.size(); ++k)
        out.push_back(wrap(Index::at(k)));
    for (qsizetype k = 0; k < list.size(); ++k) {
        const MathAtom& atom = *list.at(k);
        const auto enter = [&](const MathList* part, T type) {
            if (part)
                collectPlaces(
                    *part, [&, k, type](const Index& i) { return wrap(Index::at(k, type, i)); },
                    out);
        };
        // Limits set above and below an operator leave no place between it and them.
        const auto* op = atom.as<LargeOperatorAtom>();
        if (atom.hasScripts() && !(op && op->limits() != OperatorLimits::Never))
            out.push_back(wrap(Index::at(k, T::Nucleus, Index::at(1))));
        enter(atom.superscript(), T::Superscript);
        enter(atom.subscript(), T::Subscript);
        if (const auto* f = atom.as<FractionAtom>()) {
            enter(&f->numerator(), T::Numerator);
            enter(&f->denominator(), T::Denominator);
        }
        if (const auto* r = atom.as<RadicalAtom>()) {
            enter(&r->radicand(), T::Radicand);
            enter(r->degree(), T::Degree);
        }
    }
}

const QStringList formulas{
    "x",
    "x+1",
    "12+34",
    "x^{2}",
    "x^{2}+1",
    "x_{1}",
    "x_{1}^{2}",
    "x^{2}y^{3}",
    "x^{y^{2}}",
    "e^{x^{2}+1}",
    "\\frac{1}{2}",
    "\\frac{1}{2}+x",
    "x+\\frac{1}{2}",
    "\\frac{x+1}{x-1}",
    "\\frac{1}{2}\\times\\frac{3}{4}",
    "\\frac{\\frac{1}{2}}{3}",
    "\\frac{a}{\\frac{b}{c}}",
    "x^{\\frac{1}{2}}",
    "e^{\\frac{x}{2}}",
    "x_{\\frac{1}{2}}",
    "\\frac{1}{2}^{3}",
    "\\sqrt{2}",
    "\\sqrt{x+1}",
    "\\sqrt[3]{x}",
    "\\sqrt[n]{x^{2}+1}",
    "1+\\sqrt[3]{8}",
    "\\sqrt{\\frac{1}{2}}",
    "\\frac{\\sqrt{2}}{2}",
    "\\sqrt{x}^{2}",
    "\\sqrt{\\sqrt{x}}",
    "\\sum_{i=1}^{n}i",
    "\\sum_{k=0}^{10}k^{2}",
    "\\int_{0}^{1}x",
    "\\prod_{i=1}^{n}x_{i}",
    "\\lim_{x\\to0}x",
    "\\mathop{\\overline{x}}_{n}y",
    "\\operatorname{\\frac{d}{dx}}^{2}f",
    "(x+1)",
    "(x+1)^{2}",
    "2(x-3)",
    "|x|",
    "\\sin(x)",
    "\\sin^{2}(x)+\\cos^{2}(x)=1",
    "x^{2}-4x+4=0",
    "a\\times b\\div c",
    "\\frac{1}{x}\\geq2",
    "\\square+\\frac{\\square}{\\square}",
    "x^{\\square}",
    "\\sqrt[\\square]{\\square}",
};

struct Editor {
    EditableMathLabel editor{QRectF(0, 0, 1200, 300)};
    explicit Editor(const QString& latex) {
        editor.setMathList(listOf(latex));
        editor.layoutIfNeeded();
    }
    // The caret point in the editor's coordinates, as it is drawn.
    QPointF caretPoint(const Index& index) {
        return editor.flipTransform().map(editor.caretRectForIndex(index));
    }
};

TEST(HitTesting, TheCaretPointOfEveryPlaceTapsBackToThatPlace) {
    QStringList wrong; // "formula: place -> what the tap gave"
    for (const QString& latex : formulas) {
        Editor e(latex);
        std::vector<Index> places;
        collectPlaces(
            *e.editor.mathList(), [](const Index& i) { return i; }, places);
        for (const Index& place : places) {
            const QPointF caret = e.editor.caretRectForIndex(place);
            const auto back = e.editor.closestIndexToPoint(e.caretPoint(place));
            // Two places may share one caret point (the end of a radicand and the place after
            // its radical): a tap there can give only one of them.
            const bool samePoint =
                back && QLineF(e.editor.caretRectForIndex(*back), caret).length() < 1e-6;
            if (caret == noCaretPosition || (back != place && !samePoint))
                wrong << latex + ": " + place.toString() + " -> " +
                             (back ? back->toString() : QString("none"));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

TEST(HitTesting, PointsFarOutsideGiveTheNearestEnd) {
    for (const QString& latex : formulas) {
        Editor e(latex);
        const qsizetype n = e.editor.mathList()->size();
        for (const double y : {-500.0, 150.0, 800.0}) {
            EXPECT_EQ(e.editor.closestIndexToPoint({-400, y}), Index::at(0)) << latex.toStdString();
            EXPECT_EQ(e.editor.closestIndexToPoint({5000, y}), Index::at(n)) << latex.toStdString();
        }
    }
}

TEST(HitTesting, AnswersNoPositionAndNoIndexWhereThereIsNone) {
    Editor e("x+\\frac{1}{2}");
    EXPECT_EQ(e.editor.caretRectForIndex(std::nullopt), noCaretPosition);
    EXPECT_EQ(e.editor.caretRectForIndex(Index::at(4)), noCaretPosition);
    // A fraction has no caret place of its own for an index that goes into it.
    const MathListDisplay* root = e.editor.label()->displayList();
    ASSERT_TRUE(root);
    const Display* fraction = root->subDisplays().back().get();
    ASSERT_EQ(fraction->kind(), Display::Kind::Fraction);
    EXPECT_EQ(caretPositionForIndex(*fraction, Index::at(2, T::Numerator, Index::at(0))),
              noCaretPosition);
    // An index naming a fraction where there is none is logged and has no display.
    LogCapture log;
    EXPECT_EQ(subAtomForIndex(*root, Index::at(0, T::Numerator, Index::at(0))), nullptr);
    EXPECT_TRUE(log.contains("No fraction at index: 0"));
    EXPECT_EQ(subAtomForIndex(*root, Index::at(2, T::Radicand, Index::at(0))), nullptr);
    EXPECT_TRUE(log.contains("No radical at index: 2"));

    // An empty list display: the start or the end beyond the margins, nothing in between.
    MathListDisplay empty;
    empty.setWidth(10);
    EXPECT_EQ(closestIndexToPoint(empty, {-2, 0}), Index::at(0));
    EXPECT_EQ(closestIndexToPoint(empty, {12, 0}), Index::at(0));
    EXPECT_EQ(closestIndexToPoint(empty, {5, 0}), std::nullopt);

    // "reset" leaves an empty formula, laid out as one; a label without a list has no display
    // tree: a tap has no index and the caret sits at (0, 0).
    e.editor.insertText("reset");
    e.editor.label()->layoutIfNeeded();
    EXPECT_NE(e.editor.label()->displayList(), nullptr);
    e.editor.label()->setMathList(nullptr);
    EXPECT_EQ(e.editor.closestIndexToPoint({100, 100}), std::nullopt);
    EXPECT_EQ(e.editor.caretRectForIndex(Index::at(0)), QPointF(0, 0));
}

TEST(HitTesting, LineDisplaysConvertBetweenAtomAndStringPositions) {
    // Nuclei of 1, 2 and 1 units: "x", the two units of 𝑥's surrogate pair, "y".
    Editor e("a");
    MathList list;
    list.append(std::make_unique<MathAtom>(MathAtomType::Variable, "x"));
    list.append(
        std::make_unique<MathAtom>(MathAtomType::Variable, QString::fromUtf16(u"\U0001D465")));
    list.append(std::make_unique<MathAtom>(MathAtomType::Variable, "y"));
    e.editor.setMathList(std::make_shared<MathList>(std::move(list)));
    e.editor.layoutIfNeeded();
    const auto* line = static_cast<const LineDisplay*>(
        e.editor.label()->displayList()->subDisplays().front().get());
    ASSERT_EQ(line->kind(), Display::Kind::Line);
    const std::vector<std::pair<qsizetype, qsizetype>> toAtom{
        {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}};
    for (const auto& [s, atom] : toAtom)
        EXPECT_EQ(convertToMathListIndex(*line, s), atom) << s;
    const std::vector<std::pair<qsizetype, qsizetype>> toString{{0, 0}, {1, 1}, {2, 3}, {3, 4}};
    for (const auto& [atom, s] : toString)
        EXPECT_EQ(mathListIndexToStringIndex(*line, atom), s) << atom;

    // A surrogate pair counts as one character.
    const QString text = QString::fromUtf16(u"a\U0001D465b");
    EXPECT_EQ(utf16IndexForCharacterIndex(text, 0), 0);
    EXPECT_EQ(utf16IndexForCharacterIndex(text, 2), 3);
    EXPECT_EQ(utf16IndexForCharacterIndex(text, 3), std::nullopt);
    EXPECT_EQ(utf16IndexForCharacterIndex(QString(), 0), std::nullopt);
}

TEST(HitTesting, ATieGoesToTheDenominator) {
    Editor e("\\frac{1}{2}");
    const MathListDisplay* root = e.editor.label()->displayList();
    const auto& fraction = static_cast<const FractionDisplay&>(*root->subDisplays()[0]);
    const auto midway = [](const QRectF& a, const QRectF& b) {
        // A point the same sum of gaps from both.
        return QPointF((a.center().x() + b.center().x()) / 2, (a.top() + b.bottom()) / 2);
    };
    const QRectF num = fraction.numerator()->bounds(), den = fraction.denominator()->bounds();
    const QPointF p = midway(num, den);
    ASSERT_DOUBLE_EQ(distanceFromPointToRect(p, num), distanceFromPointToRect(p, den));
    EXPECT_EQ(closestIndexToPoint(fraction, p)->subIndexType(), T::Denominator);
    EXPECT_EQ(distanceFromPointToRect({0, 0}, QRectF(3, -2, 4, 1)), 3 + 1);
}

} // namespace

// Pictures of the editor in the states a user meets, written beside the build for a person to
// look at; the checks only make sure that the caret and the formula are drawn.
#include "EditorFixture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace pellwick;
using namespace pellwick::test;

namespace {

struct Picture {
    const char* name;
    QStringList keys;
};

// Whether any pixel in the column band [x0, x1) is nearly white: the caret or the formula.
bool hasInk(const QImage& image, int x0, int x1) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}

TEST(EditorPictures, WritesTheEditorInItsMainStates) {
    const QString sqrt(MathSymbols::squareRoot.toString());
    const QString cbrt(MathSymbols::cubeRoot.toString());
    const std::vector<Picture> pictures{
        {"empty", {}},
        {"fraction-denominator", {"2", "/"}},
        {"x-squared", {"x", "^2"}},
        {"radical-with-degree", {cbrt, "3", sqrt, "x", "+", "1"}},
        {"function-name-deleted-under-its-base",
         {"log", "_", "2", "_", "x", "tap 0:nuc[1]", "\u232B"}},
        {"left-an-exponent-by-the-arrow-key", {"x", "^", "2", "key Right", "-", "5", "x"}},
        {"long-formula",
         {"x", "^2", "+", "2", "x", "+", "1", "=", "/", "3", "=", "sin", "x", "\u2192", "+",
          "y", "_",  "1", "_", "-", "7", "8", "9", "0", "1", "2", "3",   "4", "5"}},
    };
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/editor-pictures");
    QDir().mkpath(folder);
    for (const Picture& p : pictures) {
        EditorInWindow e;
        e.editor->setBackgroundColor(QColor(0x1c, 0x2b, 0x4a));
        e.type(p.keys);
        e.editor->caretView()->showHandle(true);
        e.window.layoutIfNeeded();
        const QImage image = e.editor->renderToImage(2.0);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(folder + "/" + p.name + ".png")) << p.name;
        const QPointF caret = e.editor->caretView()->frame().topLeft();
        EXPECT_TRUE(hasInk(image, int(caret.x() * 2), int(caret.x() * 2) + 6)) << p.name;
    }
}

} // namespace

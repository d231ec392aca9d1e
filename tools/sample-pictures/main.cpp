// Writes the sample pictures that the picture-file camera shows on machines without a camera:
// printed formulas on a sheet of paper, photographed a little askew under uneven light.
// Usage: sample-pictures OUT_FOLDER [EXTENSION [WIDTHxHEIGHT]] (jpg and 960x1280 unless given;
// a phone's photograph is 4000x3000 or 8000x6000)
#include "TypesettingTool.h"
#include "typeset/MathLabelContent.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

using namespace pellwick;

namespace {

struct Sample {
    const char* name;
    const char* latex;
    double angle; // degrees the sheet is turned
};

const Sample kSamples[] = {
    {"formula-1-quadratic", R"(x^2-5x+6=0)", -2.0},
    {"formula-2-fraction", R"(\frac{3x+1}{x-2}=\frac{1}{2})", 1.5},
    {"formula-3-integral", R"(\int_0^{\pi} \sin^2 x \, dx)", -1.0},
    {"formula-4-root", R"(\sqrt{x+4}+\sqrt[3]{27}=7)", 2.5},
};

QImage photograph(const Sample& sample, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The table under the sheet.
    painter.fillRect(image.rect(), QColor(0x6b, 0x5a, 0x48));
    // The sheet, turned a little, with a soft shadow.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(sample.angle);
    const QRectF sheet(-size.width() * 0.44, -size.height() * 0.42, size.width() * 0.88,
                       size.height() * 0.84);
    painter.fillRect(sheet.translated(8, 10), QColor(0, 0, 0, 90));
    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0, QColor(0xfa, 0xf8, 0xf2));
    paper.setColorAt(1, QColor(0xe4, 0xe1, 0xd8));
    painter.fillRect(sheet, paper);

    MathLabelContent label;
    // A phone's tall preview shows only the middle of a 3:4 photograph, and the capture screen's
    // crop box takes about a third of that: the formula must fit there to be read whole.
    label.setTextColor(QColor(0x1c, 0x1c, 0x22));
    label.setLatex(QString::fromUtf8(sample.latex));
    const double widest = size.width() * 0.38;
    label.setFontSize(size.width() / 16.0);
    if (const double wide = label.sizeThatFits({}).width(); wide > widest)
        label.setFontSize(size.width() / 16.0 * widest / wide);
    const QSizeF fit = label.sizeThatFits({});
    painter.save();
    painter.translate(-fit.width() / 2, -fit.height() / 2);
    label.paint(painter, fit);
    painter.restore();

    // Uneven light: brighter near the top left.
    painter.resetTransform();
    QRadialGradient light(QPointF(size.width() * 0.3, size.height() * 0.25), size.width() * 0.9);
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillRect(image.rect(), light);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const tools::TypesettingTool tool(argc, argv,
                                      "sample-pictures OUT_FOLDER [EXTENSION [WIDTHxHEIGHT]]");
    const QStringList& args = tool.arguments();
    if (args.isEmpty())
        return 2;
    QSize size(960, 1280);
    if (args.size() > 2) {
        const QStringList sides = args[2].split(QLatin1Char('x'));
        size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        if (size.isEmpty()) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(args[2]));
            return 2;
        }
    }
    const QDir out(args[0]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args[0]));
        return 1;
    }
    for (const Sample& sample : kSamples) {
        const QString path =
            out.filePath(QString::fromLatin1(sample.name) +
                         (args.size() > 1 ? "." + args[1] : QStringLiteral(".jpg")));
        if (!photograph(sample, size).save(path, nullptr, 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// Writes a PNG sheet of typeset formulas at three sizes, to look at how they are set.
// Usage: typeset-sheet OUT.png [FORMULAS.txt] [--boxes] [--scale=N] [--sizes=A,B,C]
// --scale draws at N device pixels per pixel, as a high-density screen does; --sizes sets the
// font sizes of the columns.
#include "TypesettingTool.h"
#include "typeset/MathLabelContent.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pellwick;

namespace {

// Trims each line and skips blank lines and lines starting with '#'. A file that cannot be opened
// yields an empty list, which main reports as "no formulas".
QStringList readFormulas(const QString& path) {
    QFile file(path);
    QStringList out;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            out << line;
    }
    return out;
}

// Outlines every display of the tree, to check extents against the ink.
void drawBoxes(QPainter& painter, const pellwick::Display& d, QPointF origin) {
    // Display bounds have y pointing up from the origin, so the rectangle's top is origin.y − b.y
    // − height. For example, origin y 20, b.y −3 and height 10 give a top of 13 and a bottom of
    // 23.
    const QRectF b = d.bounds();
    painter.drawRect(
        QRectF(origin.x() + b.x(), origin.y() - b.y() - b.height(), b.width(), b.height()));
    // Only math lists recurse. Their children sit relative to the list's own position, so the
    // origin moves by that position with y flipped.
    if (d.kind() == pellwick::Display::Kind::MathList) {
        const auto& list = static_cast<const MathListDisplay&>(d);
        const QPointF inner(origin.x() + d.position().x(), origin.y() - d.position().y());
        for (const auto& sub : list.subDisplays())
            drawBoxes(painter, *sub, inner);
    }
}

} // namespace

int main(int argc, char** argv) {
    const tools::TypesettingTool tool(
        argc, argv, "typeset-sheet OUT.png [FORMULAS.txt] [--boxes] [--scale=N] [--sizes=A,B,C]");
    const QStringList& args = tool.arguments();
    // TypesettingTool has already printed the usage.
    if (args.isEmpty())
        return 2;
    const bool boxes = args.contains("--boxes");
    // Any argument after the output path that does not start with "--" replaces this default; the
    // last such argument wins.
    QString formulasPath = QStringLiteral(PELLWICK_SHEET_FORMULAS);
    double scale = 1;
    std::vector<double> sizes{12, 20, 36};
    for (const QString& a : args.mid(1)) {
        // An unparsable or small value reads as below 1 and is raised to 1, so "--scale=abc" draws
        // at 1.
        if (a.startsWith("--scale="))
            scale = std::max(1.0, a.mid(8).toDouble());
        else if (a.startsWith("--sizes=")) {
            sizes.clear();
            // Empty pieces are dropped and each size is raised to at least 1. "--sizes=,"
            // therefore leaves no sizes, which is caught below.
            for (const QString& size : a.mid(8).split(',', Qt::SkipEmptyParts))
                sizes.push_back(std::max(1.0, size.toDouble()));
        } else if (!a.startsWith("--"))
            formulasPath = a;
    }
    if (sizes.empty()) {
        std::fprintf(stderr, "no sizes given\n");
        return 2;
    }
    const QStringList formulas = readFormulas(formulasPath);
    if (formulas.isEmpty()) {
        std::fprintf(stderr, "no formulas in %s\n", qPrintable(formulasPath));
        return 1;
    }

    // A first pass sets every formula at every size, so the image can be sized before drawing.
    // Each column gets its widest formula, and each row gets its tallest formula, with a floor of
    // 16.
    const double sourceWidth = 260, gap = 24, pad = 8;
    std::vector<std::vector<QSizeF>> fits;
    std::vector<double> columnWidths(std::size(sizes), 0);
    double height = pad;
    std::vector<double> rowHeights;
    for (const QString& f : formulas) {
        double rowHeight = 16;
        for (std::size_t s = 0; s < std::size(sizes); ++s) {
            MathLabelContent label;
            label.setFontSize(sizes[s]);
            label.setLatex(f);
            const QSizeF fit = label.sizeThatFits({});
            columnWidths[s] = std::max(columnWidths[s], fit.width());
            rowHeight = std::max(rowHeight, fit.height());
        }
        // The stored row height includes the pad. A tallest fit of 30 gives 38.
        rowHeights.push_back(rowHeight + pad);
        height += rowHeight + pad;
    }
    // With default sizes and column widths 50, 80 and 140, the width is 268 + 270 + 3×24 = 610.
    double width = sourceWidth + pad;
    for (double w : columnWidths)
        width += w + gap;

    // The image is allocated in device pixels. Setting the device pixel ratio lets all painting
    // below use logical pixels.
    QImage image(QSize(int(width * scale), int(height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont sourceFont = painter.font();
    sourceFont.setPixelSize(10);
    double y = pad;
    for (int i = 0; i < formulas.size(); ++i) {
        const double rowHeight = rowHeights[std::size_t(i)];
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setFont(sourceFont);
        painter.drawText(QRectF(pad, y, sourceWidth - pad, rowHeight - pad),
                         Qt::AlignVCenter | Qt::TextWrapAnywhere, formulas[i]);
        double x = sourceWidth + pad;
        for (std::size_t s = 0; s < std::size(sizes); ++s) {
            MathLabelContent label;
            label.setFontSize(sizes[s]);
            label.setLatex(formulas[i]);
            // The box excludes the pad, so each label is painted into its column's width at the
            // row's top.
            const QSizeF box(columnWidths[s], rowHeight - pad);
            painter.save();
            painter.translate(x, y);
            label.paint(painter, box);
            if (boxes && label.currentDisplayList()) {
                painter.setPen(QPen(QColor(0, 120, 255, 90), 0));
                painter.setBrush(Qt::NoBrush);
                // The origin is the box's bottom-left, the point from which drawBoxes flips y.
                drawBoxes(painter, *label.currentDisplayList(), QPointF(0, box.height()));
            }
            painter.restore();
            x += columnWidths[s] + gap;
        }
        painter.setPen(QColor(0xe0, 0xe0, 0xe0));
        // The separator runs through the middle of the pad between rows.
        painter.drawLine(QPointF(0, y + rowHeight - pad / 2),
                         QPointF(width, y + rowHeight - pad / 2));
        y += rowHeight;
    }
    painter.end();
    // The first argument is the output path; QImage picks the format from its suffix.
    if (!image.save(args.first())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.first()));
        return 1;
    }
    return 0;
}

/*
 * Lays a label's text out in lines and draws it, optionally shrinking the font until the text fits
 * its bounds. Every setter funnels into changed(), which drops the cached layouts and asks for a
 * redraw. Measuring and drawing both go through layoutLines, which keeps up to four shaped results
 * keyed by font, width and elide flag, and calls shapeLines on a miss. draw picks the font through
 * fittedFont, which tries sizes with fits. It then trims the lines to the height and centres them
 * vertically.
 */
#include "platform/ui/Label.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(Label);

namespace {
// The width sizeThatFits lays out in when it is given no width, large enough that wrapping happens
// only at explicit line breaks.
constexpr qreal unlimited = 1e7;
// The smallest size shrinking goes to when no minimum scale is set.
constexpr qreal smallestFontSize = 4;
} // namespace

Label::Label(const QRectF& frame)
    : View(frame)
    , font_(Fonts::system(17)) {
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

// Any property can change how the text breaks, so every cached layout is discarded rather than
// just the one affected.
void Label::changed() {
    laid_.clear();
    setNeedsDisplay();
}

void Label::setText(const QString& text) {
    // Only the text is compared before changing, so setting the same text keeps the cached
    // layouts, while the other setters always clear them.
    if (text == text_)
        return;
    text_ = text;
    changed();
}

void Label::setFont(const QFont& font) {
    font_ = font;
    changed();
}

void Label::setTextColor(const QColor& color) {
    textColor_ = color;
    changed();
}

void Label::setTextAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped because draw always centres the lines vertically.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    changed();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which shapeLines treats as no limit.
    lines_ = std::max(0, lines);
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjusts_ = adjusts;
    changed();
}

void Label::setMinimumScaleFactor(qreal factor) {
    // 0 means no scale was set, and fittedFont then shrinks down to smallestFontSize instead.
    minimumScale_ = std::clamp(factor, 0.0, 1.0);
    changed();
}

// A cache hit needs the exact same width, elide flag and font. When four entries are held, the
// oldest is evicted before the new shape is stored, and the caller gets its own copy of the lines.
std::vector<Label::Line> Label::layoutLines(const QFont& font, qreal width, bool elide) const {
    const auto same = [&](const Laid& laid) {
        return laid.width == width && laid.elide == elide && laid.font == font;
    };
    if (const auto it = std::find_if(laid_.begin(), laid_.end(), same); it != laid_.end())
        return it->lines;
    // A few: shrinking to fit tries one font size after another.
    constexpr std::size_t kept = 4;
    if (laid_.size() == kept)
        laid_.erase(laid_.begin());
    laid_.push_back({font, width, elide, shapeLines(font, width, elide)});
    return laid_.back().lines;
}

std::vector<Label::Line> Label::shapeLines(const QFont& font, qreal width, bool elide) const {
    std::vector<Line> out;
    if (text_.isEmpty())
        return out;
    const QFontMetricsF metrics(font);
    const int maxLines = lines_ == 0 ? INT_MAX : lines_;
    QString text = text_;
    // The Unicode line separator makes QTextLayout break the line there without starting a new
    // paragraph, so one layout handles the whole text.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    // A one-line label never wraps. Its first line also hits the last-line branch below, because
    // maxLines - 1 is 0, so it takes the whole text and is elided as a single line.
    option.setWrapMode(lines_ == 1 ? QTextOption::NoWrap : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Example with numberOfLines 2: the first line is wrapped normally. When the second line
        // is created, out holds one line, so that line takes everything from its start to the end
        // of the text, with breaks turned into spaces, and is elided if wider than width.
        if (int(out.size()) == maxLines - 1) {
            // The last line that shows takes the rest of the text, cut short if need be.
            QString rest = text.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            const qreal full = metrics.horizontalAdvance(rest);
            if (elide && full > width)
                rest = metrics.elidedText(rest, Qt::ElideRight, width);
            // Without eliding, the recorded width is the full overflowing width, which is what
            // lets fits() detect that the text is too wide.
            out.push_back({rest, std::min(full, metrics.horizontalAdvance(rest))});
            break;
        }
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        // Separators and surrounding spaces are removed from wrapped lines, and the width is the
        // natural width QTextLayout measured for the line.
        out.push_back({part.trimmed(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return out;
}

// Shapes without eliding, so any overflow shows up in a line width. The 0.01 tolerance absorbs
// rounding.
bool Label::fits(const QFont& font, const QSizeF& size) const {
    const QFontMetricsF metrics(font);
    const auto lines = layoutLines(font, size.width(), false);
    for (const Line& line : lines)
        if (line.width > size.width() + 0.01)
            return false;
    // Example: 3 lines at spacing 20 need 60, so a height of 59 fails. A one-line label passes the
    // height test whatever its height.
    return lines.size() * metrics.lineSpacing() <= size.height() + 0.01 || lines_ == 1;
}

QFont Label::fittedFont() const {
    if (!adjusts_ || text_.isEmpty() || bounds().isEmpty())
        return font_;
    // Uses the pixel size when the font was given one, otherwise the point size, and
    // Fonts::setSize sets the trial sizes in the same unit.
    const qreal size = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF();
    // Example: size 17 with minimum scale 0.5 gives smallest 8.5, and the loop tries 17, 16.5 and
    // so on down to 8.5 in half steps, returning the first size that fits.
    const qreal smallest = minimumScale_ > 0 ? size * minimumScale_ : smallestFontSize;
    QFont font = font_;
    for (qreal s = size; s >= smallest; s -= 0.5) {
        Fonts::setSize(font, s);
        if (fits(font, bounds().size()))
            return font;
    }
    // When no size fits, the text is drawn at the smallest size anyway and draw then drops and
    // elides what is left over.
    Fonts::setSize(font, smallest);
    return font;
}

// Measures with the set font, not the shrunk one, with eliding on, and rounds both dimensions up
// to whole units.
QSizeF Label::sizeThatFits(const QSizeF& size) const {
    const qreal width = size.width() > 0 ? size.width() : unlimited;
    const QFontMetricsF metrics(font_);
    const auto lines = layoutLines(font_, width, true);
    qreal widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    qreal height = lines.size() * metrics.lineSpacing();
    if (size.height() > 0)
        height = std::min(height, size.height());
    return {std::ceil(widest), std::ceil(height)};
}

void Label::draw(QPainter& painter, const QRectF&) {
    const QRectF area = bounds();
    const QFont font = fittedFont();
    const QFontMetricsF metrics(font);
    auto lines = layoutLines(font, area.width(), true);
    // Lines that do not fit the height are dropped, and the last one kept is cut short.
    const int room = std::max(1, int(std::floor(area.height() / metrics.lineSpacing() + 0.01)));
    if (int(lines.size()) > room) {
        lines.resize(room);
        Line& last = lines.back();
        // The ellipsis is appended before eliding, so it shows even when the kept line itself fits
        // the width. If that makes the line too wide, elidedText cuts it back.
        last.text =
            metrics.elidedText(last.text + QStringLiteral("\u2026"), Qt::ElideRight, area.width());
        last.width = metrics.horizontalAdvance(last.text);
    }
    const qreal height = lines.size() * metrics.lineSpacing();
    // The block of lines is centred in the bounds, and y starts at the first baseline, one ascent
    // below the block's top.
    qreal y = area.top() + (area.height() - height) / 2 + metrics.ascent();
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(textColor_);
    for (const Line& line : lines) {
        qreal x = area.left();
        // Centre is checked before right. Left and justified both start at the left edge, because
        // no branch spreads a justified line.
        if (alignment_ & Qt::AlignHCenter)
            x += (area.width() - line.width) / 2;
        else if (alignment_ & Qt::AlignRight)
            x += area.width() - line.width;
        painter.drawText(QPointF(x, y), line.text);
        y += metrics.lineSpacing();
    }
    painter.restore();
}

} // namespace pellwick

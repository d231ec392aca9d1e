#pragma once

#include "typeset/IndexRange.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace pellwick {

/// A node of the display tree: the laid-out form of a math list. Coordinates have y pointing up;
/// a display's position is its baseline's left end in the coordinate space of its parent. Math
/// list, line and table displays place their parts relative to their own position; the other
/// kinds (fraction, radical, ...) place their parts in their parent's space, beside themselves.
class Display {
public:
    enum class Kind {
        MathList,
        Line,
        Fraction,
        Radical,
        Glyph,
        GlyphAssembly,
        LargeOperator,
        Accent,
        Bar,
        Inner,
        Table,
    };

    explicit Display(Kind kind)
        : m_kind(kind) {}
    virtual ~Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Kind kind() const { return m_kind; }

    QPointF position() const { return m_position; }
    /// Moves the display, and with it the parts it places in its parent's space.
    virtual void setPosition(QPointF position) { m_position = position; }

    double width() const { return m_width; }
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    void setWidth(double w) { m_width = w; }
    void setAscent(double a) { m_ascent = a; }
    void setDescent(double d) { m_descent = d; }

    /// The box in the parent's space: x from the position to the right edge, y (up) from the
    /// bottom of the descent to the top of the ascent. `y()` of the rectangle is its lowest y.
    QRectF bounds() const {
        return {m_position.x(), m_position.y() - m_descent, m_width, m_ascent + m_descent};
    }

    /// The box of the ink in the parent's space, in the form of `bounds()`: it may reach past
    /// the box (an accent's or an italic letter's overhang, a negative space before); null when
    /// nothing is drawn.
    virtual QRectF inkBounds() const { return {}; }

    const IndexRange& range() const { return m_range; }
    void setRange(IndexRange range) { m_range = range; }

    /// Whether the display's last atom has scripts, laid out as separate script displays.
    bool hasScript() const { return m_hasScript; }
    void setHasScript(bool has) { m_hasScript = has; }

    /// The colour to draw with: the local colour (\color in the formula) when there is one.
    QColor textColor() const { return m_localColor ? *m_localColor : m_textColor; }
    /// Sets the colour of this display and its parts, except where a local colour rules.
    virtual void setTextColor(const QColor& color) { m_textColor = color; }
    void setLocalTextColor(const QColor& color) {
        m_localColor = color;
        setTextColor(color);
    }
    bool hasLocalTextColor() const { return m_localColor.has_value(); }

    /// Draws the display. `origin` is where (0, 0) of the parent's space falls in the painter's
    /// (y-down) coordinates.
    virtual void draw(QPainter& painter, QPointF origin) const = 0;

protected:
    /// The painter point of a point of the parent's space.
    static QPointF toPainter(QPointF origin, QPointF p) {
        return {origin.x() + p.x(), origin.y() - p.y()};
    }

private:
    Kind m_kind;
    QPointF m_position;
    double m_width = 0, m_ascent = 0, m_descent = 0;
    IndexRange m_range;
    bool m_hasScript = false;
    QColor m_textColor = Qt::black;
    std::optional<QColor> m_localColor;
};

using DisplayPtr = std::unique_ptr<Display>;

} // namespace pellwick

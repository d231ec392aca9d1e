#pragma once

#include "typeset/Display.h"
#include "typeset/GlyphDisplay.h"

#include <QLineF>

#include <algorithm>

namespace pellwick {

/// A display made of parts that it places beside itself in its parent's space (each at an offset
/// from its own position) and of filled rules (fraction bars, radical overbars).
class CompositeDisplay : public Display {
public:
    using Display::Display;

    void setPosition(QPointF position) override;
    void setTextColor(const QColor& color) override;
    void draw(QPainter& painter, QPointF origin) const override;
    QRectF inkBounds() const override;

    /// Rules relative to the display's position, y up; `y()` is a rule's lowest y.
    const std::vector<QRectF>& rules() const { return m_rules; }

    /// The offset of a part from the display's position.
    QPointF offsetOf(const Display* part) const;

protected:
    /// Adds a part at `offset` from the display's position; answers the part.
    template <class T>
    T* addPart(std::unique_ptr<T> part, QPointF offset) {
        T* raw = part.get();
        raw->setPosition(position() + offset);
        m_parts.push_back({std::move(part), offset});
        return raw;
    }
    void addRule(const QRectF& rule) { m_rules.push_back(rule); }
    /// Draws the last rule added and `glyph`, a part, as one outline (a radical sign and its
    /// bar), so that where they overlap is painted once.
    void joinLastRuleTo(const GlyphDisplay* glyph) { m_join = Join{m_rules.size() - 1, glyph}; }
    /// A rectangle filled with its own colour under the parts (a \colorbox background).
    void addFill(const QRectF& area, const QColor& color) { m_fills.push_back({area, color}); }
    /// A straight stroke in the text colour over the parts (a \cancel line).
    void addStroke(const QLineF& line, double width) { m_strokes.push_back({line, width}); }
    /// Sets width, ascent and descent to enclose the parts and rules (and the origin).
    void fitToParts();

private:
    struct Part {
        DisplayPtr display;
        QPointF offset;
    };
    struct Fill {
        QRectF area;
        QColor color;
    };
    struct Stroke {
        QLineF line;
        double width;
    };
    struct Join {
        std::size_t rule;
        const GlyphDisplay* glyph;
    };
    std::vector<Part> m_parts;
    std::vector<QRectF> m_rules;
    std::vector<Fill> m_fills;
    std::vector<Stroke> m_strokes;
    std::optional<Join> m_join;
};

class MathListDisplay;

/// A fraction: numerator over denominator, with a bar on the axis unless the rule is thin
/// to nothing (binomials); optional delimiters around it.
class FractionDisplay : public CompositeDisplay {
public:
    FractionDisplay()
        : CompositeDisplay(Kind::Fraction) {}

    MathListDisplay* numerator() const { return m_numerator; }
    MathListDisplay* denominator() const { return m_denominator; }
    /// The bar's centre above the baseline, and its thickness (0 for none).
    double linePosition() const { return m_linePosition; }
    double lineThickness() const { return m_lineThickness; }

    // Layout's side.
    void setParts(std::unique_ptr<MathListDisplay> numerator, QPointF numeratorOffset,
                  std::unique_ptr<MathListDisplay> denominator, QPointF denominatorOffset,
                  double linePosition, double lineThickness, double barX, double barWidth);
    void addDelimiter(DisplayPtr delimiter, QPointF offset);
    void finish() { fitToParts(); }

private:
    MathListDisplay* m_numerator = nullptr;
    MathListDisplay* m_denominator = nullptr;
    double m_linePosition = 0, m_lineThickness = 0;
};

/// A radical: the radical sign, the overbar, the radicand and the optional degree.
class RadicalDisplay : public CompositeDisplay {
public:
    RadicalDisplay()
        : CompositeDisplay(Kind::Radical) {}

    MathListDisplay* radicand() const { return m_radicand; }
    /// Null for a square root.
    MathListDisplay* degree() const { return m_degree; }
    GlyphDisplay* radicalSign() const { return m_sign; }

    // Layout's side.
    void setSign(std::unique_ptr<GlyphDisplay> sign, QPointF offset) {
        m_sign = addPart(std::move(sign), offset);
    }
    void setRadicand(std::unique_ptr<MathListDisplay> radicand, QPointF offset);
    void setDegree(std::unique_ptr<MathListDisplay> degree, QPointF offset);
    /// The overbar, joined to the sign set before it.
    void addBar(const QRectF& bar) {
        addRule(bar);
        joinLastRuleTo(m_sign);
    }
    void finish() { fitToParts(); }

private:
    MathListDisplay* m_radicand = nullptr;
    MathListDisplay* m_degree = nullptr;
    GlyphDisplay* m_sign = nullptr;
};

/// A large operator with its limits set above and below it.
class LargeOperatorDisplay : public CompositeDisplay {
public:
    LargeOperatorDisplay()
        : CompositeDisplay(Kind::LargeOperator) {}

    Display* nucleus() const { return m_nucleus; }
    MathListDisplay* upperLimit() const { return m_upper; }
    MathListDisplay* lowerLimit() const { return m_lower; }

    // Layout's side.
    void setNucleus(DisplayPtr nucleus, QPointF offset) {
        m_nucleus = addPart(std::move(nucleus), offset);
    }
    void setUpperLimit(std::unique_ptr<MathListDisplay> limit, QPointF offset);
    void setLowerLimit(std::unique_ptr<MathListDisplay> limit, QPointF offset);
    void finish() { fitToParts(); }

private:
    Display* m_nucleus = nullptr;
    MathListDisplay* m_upper = nullptr;
    MathListDisplay* m_lower = nullptr;
};

/// An accent over its base.
class AccentDisplay : public CompositeDisplay {
public:
    AccentDisplay()
        : CompositeDisplay(Kind::Accent) {}

    MathListDisplay* accentee() const { return m_accentee; }
    Display* accent() const { return m_accent; }

    // Layout's side.
    void setAccentee(std::unique_ptr<MathListDisplay> accentee, QPointF offset);
    void setAccent(DisplayPtr accent, QPointF offset) {
        m_accent = addPart(std::move(accent), offset);
    }
    void finish() { fitToParts(); }

private:
    MathListDisplay* m_accentee = nullptr;
    Display* m_accent = nullptr;
};

/// An overlined or underlined list.
class BarDisplay : public CompositeDisplay {
public:
    BarDisplay()
        : CompositeDisplay(Kind::Bar) {}

    MathListDisplay* inner() const { return m_inner; }

    // Layout's side.
    void setInner(std::unique_ptr<MathListDisplay> inner, QPointF offset);
    void addBar(const QRectF& bar) { addRule(bar); }
    void finish() { fitToParts(); }

private:
    MathListDisplay* m_inner = nullptr;
};

/// A list between delimiters that grow to cover it (\left ... \right).
class InnerDisplay : public CompositeDisplay {
public:
    InnerDisplay()
        : CompositeDisplay(Kind::Inner) {}

    MathListDisplay* inner() const { return m_inner; }
    Display* leftDelimiter() const { return m_left; }
    Display* rightDelimiter() const { return m_right; }

    // Layout's side.
    void setLeft(DisplayPtr d, QPointF offset) { m_left = addPart(std::move(d), offset); }
    void setRight(DisplayPtr d, QPointF offset) { m_right = addPart(std::move(d), offset); }
    void setInner(std::unique_ptr<MathListDisplay> inner, QPointF offset);
    void addMiddle(DisplayPtr d, QPointF offset) { addPart(std::move(d), offset); }
    /// An enclosure's frame, background and strikes, relative to the display.
    void addBar(const QRectF& bar) { addRule(bar); }
    using CompositeDisplay::addFill;
    using CompositeDisplay::addStroke;
    void finish() { fitToParts(); }

private:
    MathListDisplay* m_inner = nullptr;
    Display* m_left = nullptr;
    Display* m_right = nullptr;
};

/// A table (matrix, cases, aligned): its cells, row by row.
class TableDisplay : public CompositeDisplay {
public:
    TableDisplay()
        : CompositeDisplay(Kind::Table) {}

    int rowCount() const { return static_cast<int>(m_cells.size()); }
    /// Null for a cell that a short row leaves out.
    MathListDisplay* cell(int row, int column) const;
    /// Null for a row without a tag.
    MathListDisplay* tag(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < m_tags.size()
                   ? m_tags[static_cast<std::size_t>(row)]
                   : nullptr;
    }

    // Layout's side.
    void addCell(int row, int column, std::unique_ptr<MathListDisplay> cell, QPointF offset);
    /// A rule between rows or columns (a dash of a dashed one), relative to the table.
    void addBar(const QRectF& bar) { addRule(bar); }
    /// A row's tag, beside the cells.
    void addTag(int row, std::unique_ptr<MathListDisplay> tag, QPointF offset) {
        m_tags.resize(std::max(m_tags.size(), static_cast<std::size_t>(row) + 1));
        m_tags[static_cast<std::size_t>(row)] = addPart(std::move(tag), offset);
    }
    void finish() { fitToParts(); }

private:
    std::vector<std::vector<MathListDisplay*>> m_cells;
    std::vector<MathListDisplay*> m_tags;
};

} // namespace pellwick

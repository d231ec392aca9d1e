#pragma once

#include "platform/ui/Layer.h"

namespace pellwick {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

/// A layer that fills and strokes a path in its own coordinates. `strokeStart` and `strokeEnd`
/// (fractions of the path's length) stroke only part of it; the fill is always whole.
class ShapeLayer : public Layer {
public:
    QPainterPath path() const { return path_; }
    /// An empty path draws nothing ("no path").
    void setPath(const QPainterPath& path);
    bool hasPath() const { return !path_.isEmpty(); }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule);
    /// Black by default; a clear colour fills nothing.
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    /// Clear by default: no stroke.
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap);
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join);
    /// The longest miter, as a multiple of the line width, before a join is bevelled.
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double limit);
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double start);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end);

    LayerValue value(std::string_view key) const override;
    QRectF drawingBounds() const override;

    /// The part of `path` between the fractions `start` and `end` of its length.
    static QPainterPath trimmed(const QPainterPath& path, double start, double end);

protected:
    void drawContent(QPainter& painter) const override;

private:
    QPainterPath path_;
    FillRule fillRule_ = FillRule::NonZero;
    QColor fillColor_ = Qt::black;
    QColor strokeColor_ = Qt::transparent;
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    double miterLimit_ = 10;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

} // namespace pellwick

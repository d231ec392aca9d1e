#pragma once

#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <optional>
#include <vector>

namespace pellwick {

class DrawingView;

/// How a stroke is drawn. `adjustedWidthFactor` scales the width; opacity applies to the
/// whole stroke, so a stroke crossing itself does not darken where it overlaps.
struct DrawingBrush {
    QColor color = Qt::black;
    double width = 3.0;
    double opacity = 1.0;
    double adjustedWidthFactor = 1.0;
    QPainter::CompositionMode blendMode = QPainter::CompositionMode_SourceOver;
};

/// Hears a drawing view's strokes. Every call defaults to doing nothing (and to allowing a
/// stroke to begin).
class DrawingViewDelegate {
public:
    virtual ~DrawingViewDelegate() = default;
    virtual bool drawingViewShouldBeginDrawing(DrawingView&) { return true; }
    virtual void drawingViewDidBeginDrawing(DrawingView&) {}
    /// Called for every movement of the finger while a stroke grows.
    virtual void drawingViewIsDrawing(DrawingView&) {}
    virtual void drawingViewDidFinishDrawing(DrawingView&) {}
    virtual void drawingViewDidCancelDrawing(DrawingView&) {}
};

/// A free-hand canvas: one finger draws a stroke with the current brush, smoothed through the
/// midpoints of the touched points. Strokes keep the brush they were drawn with.
class DrawingView : public View, public TouchResponder {
    Q_OBJECT

public:
    struct Stroke {
        DrawingBrush brush;
        std::vector<QPointF> points;
    };

    explicit DrawingView(const QRectF& frame = {});

    const DrawingBrush& brush() const { return brush_; }
    void setBrush(const DrawingBrush& brush) { brush_ = brush; }
    void setDelegate(DrawingViewDelegate* delegate) { delegate_ = delegate; }

    const std::vector<Stroke>& strokes() const { return strokes_; }
    bool canUndo() const { return !strokes_.empty(); }
    /// No stroke, finished or growing, is on the canvas.
    bool isEmpty() const { return strokes_.empty() && current_.points.empty(); }
    /// Removes the last finished stroke.
    void undo();
    /// Removes every stroke.
    void clear();
    /// The canvas as it looks now, background included, at `scale` pixels per point.
    QImage snapshotImage(double scale = 1.0);

    void draw(QPainter& painter, const QRectF& rect) override;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    Touch* trackedIn(const TouchSet& touches) const;

    DrawingBrush brush_;
    DrawingViewDelegate* delegate_ = nullptr;
    std::vector<Stroke> strokes_;
    Stroke current_;
    std::optional<int> trackedTouch_; // the finger drawing the current stroke
};

} // namespace pellwick

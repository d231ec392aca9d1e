#pragma once

#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QPainterPath>
#include <QPointer>

namespace pellwick {

class EditableMathLabel;

/// The drag handle under the caret: a pentagon pointing up at the bar. Dragging it moves the
/// editor's caret to the point above the finger.
class CaretHandle : public View, public TouchResponder {
    Q_OBJECT

public:
    explicit CaretHandle(const QRectF& frame = {});

    const QPainterPath& path() const { return path_; }
    QColor color() const { return color_; }
    /// Fills with `color` at alpha 0.6.
    void setColor(const QColor& color);

    EditableMathLabel* label() const { return label_; }
    void setLabel(EditableMathLabel* label) { label_ = label; }

    /// The outline for the current bounds.
    QPainterPath createHandlePath() const;

    /// A 44 by 44 target centred on the handle, larger than what is drawn.
    bool pointInside(const QPointF& point) const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    QPainterPath path_;
    QColor color_;
    QPointer<EditableMathLabel> label_;
};

} // namespace pellwick

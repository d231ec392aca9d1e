#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <QPainterPath>

#include <memory>

namespace pellwick {

/// The nine handles of the crop picker: four corners, four sides and the centre area.
enum class ButtonLineType {
    Center,
    LeftTop,
    RightTop,
    LeftBottom,
    RightBottom,
    Top,
    Left,
    Right,
    Bottom
};

/// Told when a handle stops being highlighted; not owned by the handle.
class LineButtonDelegate {
public:
    virtual ~LineButtonDelegate() = default;
    virtual void lineButtonUnHighlighted() = 0;
};

/// The drawing of one handle in a 50 x 50 point frame: its shape turned and moved for the type.
class LineView : public View {
    Q_OBJECT

public:
    LineView(ButtonLineType type, const QColor& color);

    ButtonLineType lineType() const { return type_; }
    /// The drawing colour; an invalid colour draws white.
    const QColor& color() const { return color_; }

    /// Draws `path` (in the upright top-left frame) turned for the type, outlined and filled.
    virtual void drawPath(QPainter& painter, QPainterPath path) const;

    /// The outline of the corner (an L) or side (a bar) shape, before the type's transform.
    static QPainterPath cornerShape();
    static QPainterPath sideShape();
    /// The transform that places a shape for `type`.
    static QTransform transform(ButtonLineType type);

private:
    ButtonLineType type_;
    QColor color_;
};

/// Draws the corner shape.
class EdgeView : public LineView {
    Q_OBJECT

public:
    using LineView::LineView;
    void draw(QPainter& painter, const QRectF& rect) override;
};

/// Draws the side shape.
class SideView : public LineView {
    Q_OBJECT

public:
    using LineView::LineView;
    void draw(QPainter& painter, const QRectF& rect) override;
};

/// One handle of the crop picker: a 50 x 50 button showing its drawing (the centre handle is
/// an invisible touch area sized by the picker). Made only in code.
class LineButton : public Button {
    Q_OBJECT

public:
    explicit LineButton(ButtonLineType type);

    LineButtonDelegate* delegate() const { return delegate_; }
    void setDelegate(LineButtonDelegate* delegate) { delegate_ = delegate; }
    ButtonLineType lineType() const { return type_; }

    /// A new drawing of this handle's type in `color`.
    virtual std::unique_ptr<LineView> lineView(const QColor& color) const;

    /// Every assignment that leaves the handle not highlighted tells the delegate.
    void setHighlighted(bool highlighted) override;

    static constexpr qreal size = 50;

private:
    LineButtonDelegate* delegate_ = nullptr;
    ButtonLineType type_;
};

} // namespace pellwick

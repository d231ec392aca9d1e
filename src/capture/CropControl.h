#pragma once

#include "capture/CropControlCorner.h"
#include "capture/widgets/OverlayView.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <QMarginsF>
#include <QPointer>

#include <functional>
#include <optional>

namespace pellwick {

class ImageView;
class LayoutConstraint;
class PanGestureRecognizer;

/// The resizable box that marks the part of the camera picture to photograph. It stays where
/// it is centred and grows or shrinks symmetrically as any of its four corners is dragged.
/// After every change it reports the middle of its bottom edge (in its superview, assuming it
/// is centred vertically there) and the drag's state. The control itself takes no touches:
/// only its corner squares do. Made only in code.
class CropControl : public View, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    explicit CropControl(const QColor& color);
    ~CropControl() override;

    /// Back to the default size and a clean box.
    virtual void reset();

    std::function<void(GestureRecognizer::State)> panStateCallback;
    std::function<void(QPointF)> cropFrameDidChangedCallback;

    LayoutConstraint* widthConstraint() const { return widthConstraint_; }
    LayoutConstraint* heightConstraint() const { return heightConstraint_; }
    ImageView* imageOverlay() const { return imageOverlay_; }
    OverlayView* boxOverlay() const { return boxOverlay_; }
    void setBoxOverlay(OverlayView* overlay) { boxOverlay_ = overlay; }
    const QColor& color() const { return color_; }
    /// The superview's size, taken at the first layout in a superview of some height.
    std::optional<QSizeF> maxEdges() const { return maxEdges_; }
    QPointF initialTouchOffset() const { return initialTouchOffset_; }
    /// The corners: top-left, top-right, bottom-left, bottom-right.
    const std::vector<CropControlCorner*>& corners() const { return corners_; }

    /// The unit of all the box's sizes.
    static constexpr qreal cornerLength = 40;
    /// Room the box height leaves free above and below (left and right are not used).
    static constexpr QMarginsF cornersBorderMovement{0, 80, 0, 80};

    /// The action of the corners' drag recognisers.
    virtual void cornerMoved(PanGestureRecognizer* recognizer);

    void layoutSubviews() override;
    View* hitTest(const QPointF& point) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    virtual void setupAppearance();
    virtual void setupSizeConstraints();
    virtual void setupCorners();
    virtual CropControlCorner* makeCorner(const std::vector<autolayout::Edge>& edges,
                                          const std::vector<LineDirection>& lineDirections);

private:
    void reportFramePoint();

    LayoutConstraint* widthConstraint_ = nullptr;
    LayoutConstraint* heightConstraint_ = nullptr;
    QPointF initialTouchOffset_;
    ImageView* imageOverlay_;
    QPointer<OverlayView> boxOverlay_;
    QColor color_ = Qt::white;
    std::optional<QSizeF> maxEdges_;
    std::vector<CropControlCorner*> corners_;
};

} // namespace pellwick

/*
 * Darkens a view everywhere except inside a cut-out shape by masking it with a shape layer that
 * uses the even-odd rule. setPath makes the mask on first use and shows that path at once. Later
 * calls either swap the path directly or animate from the mask's current model path. The animation
 * holds its end state, and its stop callback writes the final path to the layer.
 */
#include "capture/widgets/CropDimView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ShapeLayer.h"

#include <QPointer>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CropDimView);

CropDimView::CropDimView()
    : View(QRectF()) {
    setUserInteractionEnabled(false);
}

void CropDimView::setPath(const QPainterPath& path, bool animated, double duration) {
    path_ = path;
    // Later calls find the mask made by the first call; a mask of another layer type fails the
    // cast and is replaced by a new shape mask.
    auto mask = std::dynamic_pointer_cast<ShapeLayer>(layer().mask());
    if (mask) // the mask shows nothing outside its own bounds: keep it over the whole view
        mask->setFrame(bounds());
    if (!mask) {
        mask = std::make_shared<ShapeLayer>();
        mask->setFillRule(FillRule::EvenOdd);
        mask->setBackgroundColor(Qt::transparent);
        mask->setFrame(bounds());
        mask->setPath(path);
        layer().setMask(mask);
        return;
    }
    // Any running path animation is dropped first, so a new path, animated or not, always starts
    // from the model path.
    mask->removeAllAnimations();
    if (!animated) {
        mask->setPath(path);
        return;
    }
    BasicAnimation animation("path");
    animation.fromValue = LayerValue(mask->path());
    animation.toValue = LayerValue(path);
    animation.timing = TimingFunction(TimingFunction::Kind::EaseInOut);
    animation.removedOnCompletion = false;
    animation.fillMode = FillMode::Forwards;
    animation.duration = duration;
    // The QPointer drops the stop callback if the view is destroyed before the animation ends.
    QPointer<CropDimView> self(this);
    animation.didStop = [self](bool) {
        if (self)
            self->animationDidStop();
    };
    mask->addAnimation(animation, "path");
}

// Replaces the held animation end state with the stored path as the mask's model value, so
// removing the animations shows no jump.
void CropDimView::animationDidStop() {
    auto mask = std::dynamic_pointer_cast<ShapeLayer>(layer().mask());
    if (!path_ || !mask)
        return;
    mask->removeAllAnimations();
    mask->setPath(*path_);
}

} // namespace pellwick

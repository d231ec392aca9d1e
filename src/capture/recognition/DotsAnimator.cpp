/*
 * Builds a 60-by-60 container holding three 15-point blue dots at left, centre and right, each
 * shrunk to one hundredth at rest. begin starts a repeating, staggered grow-and-shrink on each
 * dot, and end removes the animations and shrinks the dots back.
 */
#include "capture/recognition/DotsAnimator.h"

#include "capture/ResourceImage.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ImageView.h"

namespace pellwick {

namespace {

const QTransform kResting = QTransform::fromScale(0.01, 0.01);

} // namespace

DotsAnimator::DotsAnimator()
    : dotOne_(new ImageView())
    , dotTwo_(new ImageView())
    , dotThree_(new ImageView())
    , container_(new View()) {
    using namespace autolayout;
    setWidth(container_, containerWidth);
    setHeight(container_, containerHeight);
    const std::optional<Image> dot = resourceImage(QStringLiteral("dot_blue"));
    for (ImageView* d : {dotOne_, dotTwo_, dotThree_}) {
        // If the image is missing, the dots stay blank but are still sized and placed.
        if (dot)
            d->setImage(*dot);
        setSize(d, QSizeF(dotSide, dotSide));
        container_->addSubview(d);
    }
    pin(dotOne_, Edge::Leading);
    centerY(dotOne_);
    center(dotTwo_);
    pin(dotThree_, Edge::Trailing);
    centerY(dotThree_);
    for (ImageView* d : {dotOne_, dotTwo_, dotThree_})
        d->setAffineTransform(kResting);
}

DotsAnimator::~DotsAnimator() {
    // The container is owned by whoever holds it in a view tree; otherwise by us.
    if (!container_->superview())
        delete container_;
}

void DotsAnimator::begin() {
    // A second begin while running is ignored, so the animations are not stacked.
    if (isAnimated_)
        return;
    isAnimated_ = true;
    const double delays[] = {0, 0.2, 0.4};
    ImageView* dots[] = {dotOne_, dotTwo_, dotThree_};
    for (int i = 0; i < 3; ++i) {
        ImageView* d = dots[i];
        // Each dot grows over 0.6 s and shrinks back over 0.6 s; dot two starts 0.2 s after dot
        // one, and dot three 0.4 s after it, giving the wave.
        View::animate(0.6, delays[i], AnimationOption::Repeat | AnimationOption::Autoreverse,
                      [d] { d->setAffineTransform(QTransform()); });
    }
}

void DotsAnimator::end() {
    for (ImageView* d : {dotOne_, dotTwo_, dotThree_}) {
        d->layer().removeAllAnimations();
        d->setAffineTransform(kResting);
    }
    isAnimated_ = false;
}

} // namespace pellwick

/*
 * Declares DotsAnimator, a RecognitionAnimator whose view is a fixed container; the dot views are
 * exposed, and isAnimated records whether begin ran without a later end.
 */
#pragma once

#include "capture/recognition/RecognitionAnimator.h"

namespace pellwick {

class ImageView;

/// Three blue dots that grow and shrink one after the other.
class DotsAnimator : public RecognitionAnimator {
public:
    DotsAnimator();
    ~DotsAnimator() override;

    View* view() const override { return container_; }
    void begin() override;
    void end() override;

    ImageView* dotOne() const { return dotOne_; }
    ImageView* dotTwo() const { return dotTwo_; }
    ImageView* dotThree() const { return dotThree_; }
    bool isAnimated() const { return isAnimated_; }

    // Three 15-wide dots in a 60-wide container leave 15 between them, 7.5 for each gap.
    static constexpr double containerHeight = 60;
    static constexpr double containerWidth = 60;
    static constexpr double dotSide = 15;

private:
    ImageView* dotOne_;
    ImageView* dotTwo_;
    ImageView* dotThree_;
    View* container_;
    bool isAnimated_ = false;
};

} // namespace pellwick

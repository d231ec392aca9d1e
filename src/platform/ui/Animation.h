#pragma once

#include "platform/ui/LayerValue.h"

#include <QFlags>
#include <QList>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace pellwick {

class Layer;

/// Maps the linear progress of an animation (0..1) to the eased progress.
class TimingFunction {
public:
    enum class Kind { Linear, EaseIn, EaseOut, EaseInOut, Default, Bezier, Spring };

    TimingFunction()
        : TimingFunction(Kind::Linear) {}
    explicit TimingFunction(Kind kind);
    /// A cubic Bezier curve from (0, 0) to (1, 1) with the two given control points.
    static TimingFunction bezier(double x1, double y1, double x2, double y2);
    /// A damped spring that comes to rest at the end of the duration. `dampingRatio` 1 and above
    /// does not overshoot; `velocity` is the starting speed in whole distances per duration.
    static TimingFunction spring(double dampingRatio, double velocity);

    Kind kind() const { return kind_; }
    double operator()(double t) const;

private:
    Kind kind_;
    double p_[4] = {0, 0, 1, 1};
};

/// What an animation shows outside its active time.
enum class FillMode { Removed, Forwards, Backwards, Both };

namespace detail {
struct CompletionGroup;
}

/// An animation of one layer property (a key path such as "opacity", "position", "transform",
/// "path" or "strokeEnd"). A layer keeps its own copy of an animation when it is added.
class Animation {
public:
    static constexpr double endless = std::numeric_limits<double>::infinity();

    virtual ~Animation();
    virtual std::unique_ptr<Animation> clone() const = 0;

    std::string keyPath;
    /// Seconds for one cycle; 0 takes the duration of the current transaction.
    double duration = 0;
    /// Clock time at which the animation starts; 0 starts it when it is added.
    double beginTime = 0;
    /// Number of cycles; 0 is one, `endless` never ends.
    double repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
    FillMode fillMode = FillMode::Removed;
    TimingFunction timing;
    /// Delegate callbacks: when the animation starts, and when it stops; `finished` is false
    /// when it was removed before its end.
    std::function<void()> didStart;
    std::function<void(bool finished)> didStop;

    /// The value at eased progress `t` of a cycle. `underlying` is what the layer would show
    /// without this animation, `model` is the layer's model value.
    virtual LayerValue valueAt(double t, const LayerValue& underlying,
                               const LayerValue& model) const = 0;

    /// Total active time: cycles times duration (twice with autoreverse).
    double activeDuration() const;

    // Set by block animations; not for general use.
    std::shared_ptr<detail::CompletionGroup> group;
    bool blocksInteraction = false;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;
};

/// Animates from `fromValue` to `toValue`. An empty from-value starts from what the layer
/// shows; an empty to-value ends at the layer's model value.
class BasicAnimation : public Animation {
public:
    explicit BasicAnimation(std::string keyPath = {});
    std::unique_ptr<Animation> clone() const override;
    LayerValue valueAt(double t, const LayerValue& underlying,
                       const LayerValue& model) const override;

    LayerValue fromValue;
    LayerValue toValue;
};

/// Animates through `values`; `keyTimes` (0..1, one per value) place them in the cycle,
/// evenly spaced when empty. An empty value stands for the layer's model value.
class KeyframeAnimation : public Animation {
public:
    explicit KeyframeAnimation(std::string keyPath = {});
    std::unique_ptr<Animation> clone() const override;
    LayerValue valueAt(double t, const LayerValue& underlying,
                       const LayerValue& model) const override;

    QList<LayerValue> values;
    QList<double> keyTimes;
};

/// Groups layer changes. Inside a transaction with actions disabled, changes to standalone
/// layers take effect at once instead of animating implicitly.
class Transaction {
public:
    static void begin();
    static void commit();
    static bool disableActions();
    static void setDisableActions(bool disable);
    /// Duration of implicit animations and of animations without their own (default 0.25 s).
    static double animationDuration();
    static void setAnimationDuration(double seconds);
};

/// Opens a transaction for its lifetime, optionally with actions disabled.
class TransactionScope {
public:
    explicit TransactionScope(bool disableActions = false);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;
};

/// Options of block animations.
enum class AnimationOption {
    None = 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    Repeat = 1 << 3,
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
};
Q_DECLARE_FLAGS(AnimationOptions, AnimationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(AnimationOptions)

} // namespace pellwick

/*
 * Implements timing curves, the sampling of animations, the stack of transaction settings, block
 * animations and the frame driver. View::animate and its variants push a BlockContext onto a stack
 * and run the caller's closure. While it runs, wantsAction and runAction decide whether and how a
 * property change animates, and each animation added is counted in a shared CompletionGroup. That
 * group's completion fires when the last animation stops, or on the next clock turn if none was
 * added. AnimationEngine keeps the set of animating layers and schedules one frame at a time while
 * any of them has an animation before its end.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/AnimationEngine.h"
#include "platform/ui/FrameLog.h"
#include "platform/ui/MainThreadCheck.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellwick {

// Timing

TimingFunction::TimingFunction(Kind kind)
    : kind_(kind) {
    struct Curve {
        Kind kind;
        double p[4];
    };
    // Each curve holds control points x1, y1, x2, y2. Linear, Bezier and Spring are not listed and
    // leave p_ as declared; the bezier and spring factories fill it themselves.
    static constexpr Curve curves[] = {
        {Kind::EaseIn, {0.42, 0, 1, 1}},
        {Kind::EaseOut, {0, 0, 0.58, 1}},
        {Kind::EaseInOut, {0.42, 0, 0.58, 1}},
        {Kind::Default, {0.25, 0.1, 0.25, 1}},
    };
    for (const Curve& c : curves)
        if (c.kind == kind)
            std::copy(std::begin(c.p), std::end(c.p), p_);
}

TimingFunction TimingFunction::bezier(double x1, double y1, double x2, double y2) {
    TimingFunction f(Kind::Bezier);
    // Clamping the x controls to 0..1 keeps the x curve rising, so solveBezier finds a single t.
    // The y controls may leave 0..1 so the curve can overshoot.
    f.p_[0] = std::clamp(x1, 0.0, 1.0);
    f.p_[1] = y1;
    f.p_[2] = std::clamp(x2, 0.0, 1.0);
    f.p_[3] = y2;
    return f;
}

TimingFunction TimingFunction::spring(double dampingRatio, double velocity) {
    TimingFunction f(Kind::Spring);
    f.p_[0] = std::max(dampingRatio, 0.01);
    f.p_[1] = velocity;
    return f;
}

namespace {

double cubic(double a, double b, double t) {
    // One coordinate of a Bezier curve from 0 to 1 with control values a and b.
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

// Bisects for the t whose x equals the input, starting at t = x and stopping within 1e-7 or after
// 40 steps, then returns the curve's y at that t.
double solveBezier(const double p[4], double x) {
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        const double value = cubic(p[0], p[2], t);
        if (std::abs(value - x) < 1e-7)
            break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return cubic(p[1], p[3], t);
}

// A spring that has settled (to a thousandth) at the end of the duration.
double springProgress(double zeta, double v0, double t) {
    // Under-damped case: with w0 = 6.9 / zeta the envelope is exp(-6.9 t), about 0.001 at t = 1.
    // The slope at t = 0 is v0, so velocity is measured in progress per duration.
    if (zeta < 1) {
        const double w0 = 6.9 / zeta;
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * w0 * t) *
                       (std::cos(wd * t) + (zeta * w0 - v0) / wd * std::sin(wd * t));
    }
    // Any ratio of 1 or more uses the critically damped curve. With 9.2 and v0 = 0, what remains
    // at t = 1 is exp(-9.2) * 10.2, about 0.001.
    const double w0 = 9.2;
    return 1 - std::exp(-w0 * t) * (1 + (w0 - v0) * t);
}

} // namespace

double TimingFunction::operator()(double t) const {
    // Outside 0..1 the result is pinned, so every curve, a spring included, ends exactly at 1.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (kind_) {
    case Kind::Linear:
        return t;
    case Kind::Spring:
        return springProgress(p_[0], p_[1], t);
    default:
        return solveBezier(p_, t);
    }
}

// Animations

Animation::~Animation() = default;

double Animation::activeDuration() const {
    // A repeat count of zero or less means one cycle, and autoreversing doubles each cycle.
    // Example: duration 2, count 2.5 and autoreverse give 10 seconds.
    const double cycles = repeatCount > 0 ? repeatCount : 1;
    return duration * cycles * (autoreverses ? 2 : 1);
}

BasicAnimation::BasicAnimation(std::string keyPath) {
    this->keyPath = std::move(keyPath);
}

std::unique_ptr<Animation> BasicAnimation::clone() const {
    return std::make_unique<BasicAnimation>(*this);
}

LayerValue BasicAnimation::valueAt(double t, const LayerValue& underlying,
                                   const LayerValue& model) const {
    // An unset (monostate) fromValue starts at the underlying value, and an unset toValue ends at
    // the model value.
    const bool hasFrom = !std::holds_alternative<std::monostate>(fromValue);
    const bool hasTo = !std::holds_alternative<std::monostate>(toValue);
    return interpolate(hasFrom ? fromValue : underlying, hasTo ? toValue : model, t);
}

KeyframeAnimation::KeyframeAnimation(std::string keyPath) {
    this->keyPath = std::move(keyPath);
}

std::unique_ptr<Animation> KeyframeAnimation::clone() const {
    return std::make_unique<KeyframeAnimation>(*this);
}

LayerValue KeyframeAnimation::valueAt(double t, const LayerValue&, const LayerValue& model) const {
    // keyTimes are used only when there is one per value; otherwise the times are spread evenly.
    // Example: three values without keyTimes get 0, 0.5 and 1, and t = 0.75 lies halfway between
    // the second and third values. Unset values stand for the model value, and two equal times
    // jump straight to the later value.
    if (values.isEmpty())
        return model;
    auto value = [&](qsizetype i) {
        return std::holds_alternative<std::monostate>(values[i]) ? model : values[i];
    };
    const qsizetype n = values.size();
    auto timeAt = [&](qsizetype i) {
        if (keyTimes.size() == n)
            return keyTimes[i];
        return n == 1 ? 0.0 : double(i) / double(n - 1);
    };
    if (t <= timeAt(0))
        return value(0);
    for (qsizetype i = 1; i < n; ++i) {
        const double t0 = timeAt(i - 1), t1 = timeAt(i);
        if (t <= t1)
            return t1 > t0 ? interpolate(value(i - 1), value(i), (t - t0) / (t1 - t0)) : value(i);
    }
    return value(n - 1);
}

// Returns the progress within the current cycle, or nothing when the animation does not apply at
// now. Example: duration 1 with autoreverse, 1.3 seconds in, gives phase 1.3, an odd cycle, so
// 0.7. After the end with forward fill it holds 0 when autoreversing, otherwise the fractional
// part of the repeat count (0.5 for 2.5), or 1.
std::optional<double> animationProgress(const Layer::Running& running, double now) {
    const Animation& a = *running.animation;
    const double local = now - running.begin;
    const bool backwards = a.fillMode == FillMode::Backwards || a.fillMode == FillMode::Both;
    const bool forwards = a.fillMode == FillMode::Forwards || a.fillMode == FillMode::Both;
    if (local < 0)
        return backwards ? std::optional<double>(0.0) : std::nullopt;
    if (now >= running.end) {
        if (!forwards)
            return std::nullopt;
        if (a.autoreverses)
            return 0.0;
        const double cycles = a.repeatCount > 0 ? a.repeatCount : 1;
        const double rest = cycles - std::floor(cycles);
        return rest > 0 ? rest : 1.0;
    }
    const double phase = a.duration > 0 ? local / a.duration : 1;
    const double whole = std::floor(phase);
    const double part = phase - whole;
    if (a.autoreverses && std::fmod(whole, 2.0) == 1.0)
        return 1 - part;
    return part;
}

// Transactions

namespace {

struct TransactionState {
    bool disableActions = false;
    double duration = 0.25;
};

std::vector<TransactionState>& transactions() {
    // The stack starts with one base entry that commit never pops, so back() is always valid.
    // begin copies the top entry, so nested transactions inherit its settings.
    static std::vector<TransactionState> stack{TransactionState{}};
    return stack;
}

} // namespace

void Transaction::begin() {
    PELLWICK_MAIN_THREAD_ONLY();
    transactions().push_back(transactions().back());
}

void Transaction::commit() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (transactions().size() > 1)
        transactions().pop_back();
}

bool Transaction::disableActions() {
    return transactions().back().disableActions;
}

void Transaction::setDisableActions(bool disable) {
    PELLWICK_MAIN_THREAD_ONLY();
    transactions().back().disableActions = disable;
}

double Transaction::animationDuration() {
    return transactions().back().duration;
}

void Transaction::setAnimationDuration(double seconds) {
    PELLWICK_MAIN_THREAD_ONLY();
    // Zero or negative durations fall back to the 0.25 second default.
    transactions().back().duration = seconds > 0 ? seconds : 0.25;
}

TransactionScope::TransactionScope(bool disableActions) {
    Transaction::begin();
    if (disableActions)
        Transaction::setDisableActions(true);
}

TransactionScope::~TransactionScope() {
    Transaction::commit();
}

// Completion of block animations

void detail::CompletionGroup::animationStopped(bool stoppedFinished) {
    // The group counts as finished only if every animation in it stopped finished. Before the
    // group is sealed, reaching a zero count does not run the completion.
    finished = finished && stoppedFinished;
    if (--pending == 0 && sealed)
        runCompletion();
}

void detail::CompletionGroup::runCompletion() {
    if (orphaned)
        return;
    auto done = std::move(completion);
    completion = nullptr;
    if (done)
        done(finished);
}

// Block animations

namespace {

struct KeyframeTrack {
    // The layer is held weakly, so a layer destroyed before the block ends is skipped.
    std::weak_ptr<Layer> layer;
    std::string key;
    LayerValue from;
    struct Frame {
        double start, length;
        LayerValue value;
    };
    std::vector<Frame> frames;
};

struct BlockContext {
    double duration = 0;
    double delay = 0;
    AnimationOptions options;
    TimingFunction timing;
    std::shared_ptr<detail::CompletionGroup> group;
    bool disabled = false;
    bool keyframes = false;
    // These hold the current addKeyframe span as fractions of the duration; outside addKeyframe
    // they cover the whole duration.
    double frameStart = 0;
    double frameLength = 1;
    std::vector<KeyframeTrack> tracks;
};

std::vector<BlockContext*>& blocks() {
    static std::vector<BlockContext*> stack;
    return stack;
}

TimingFunction curveOf(AnimationOptions options) {
    static constexpr TimingFunction::Kind curves[] = {
        TimingFunction::Kind::EaseInOut, TimingFunction::Kind::EaseIn,
        TimingFunction::Kind::EaseOut, TimingFunction::Kind::Linear};
    // Bits 16 and 17 of the options pick the curve: 0 ease-in-out, 1 ease-in, 2 ease-out, 3
    // linear.
    return TimingFunction(curves[(int(options) >> 16) & 3]);
}

void configure(Animation& animation, const BlockContext& block) {
    animation.duration = block.duration;
    if (block.delay > 0)
        animation.beginTime = Clock::current().now() + block.delay;
    if (block.options & AnimationOption::Repeat)
        animation.repeatCount = Animation::endless;
    animation.autoreverses = block.options.testFlag(AnimationOption::Autoreverse);
    // Delayed block animations show their start value while they wait.
    animation.fillMode = FillMode::Backwards;
    animation.group = block.group;
    animation.blocksInteraction = !block.options.testFlag(AnimationOption::AllowUserInteraction);
}

void addToBlock(Layer& layer, Animation& animation, BlockContext& block) {
    configure(animation, block);
    ++block.group->pending;
    layer.addAnimation(animation, animation.keyPath);
}

void finishKeyframes(BlockContext& block) {
    for (auto& track : block.tracks) {
        const auto layer = track.layer.lock();
        if (!layer)
            continue;
        KeyframeAnimation animation(track.key);
        // Example: starting from A with frames (0.2, 0.3, B) and (0.6, 0.2, C) gives A at 0, A at
        // 0.2, B at 0.5, B at 0.6, C at 0.8 and C at 1. Gaps hold the last value, and each frame
        // moves to its value over its own span.
        std::stable_sort(track.frames.begin(), track.frames.end(),
                         [](const auto& a, const auto& b) { return a.start < b.start; });
        LayerValue last = track.from;
        double time = 0;
        animation.values.append(last);
        animation.keyTimes.append(0);
        for (const auto& frame : track.frames) {
            if (frame.start > time) {
                animation.values.append(last);
                animation.keyTimes.append(frame.start);
            }
            // The lower bound keeps key times from running backwards when frames overlap.
            time = std::clamp(frame.start + frame.length, time, 1.0);
            last = frame.value;
            animation.values.append(last);
            animation.keyTimes.append(time);
        }
        if (time < 1) {
            animation.values.append(last);
            animation.keyTimes.append(1);
        }
        addToBlock(*layer, animation, block);
    }
}

void runBlock(BlockContext& block, const std::function<void()>& animations,
              View::Completion completion) {
    block.group = std::make_shared<detail::CompletionGroup>();
    block.group->completion = std::move(completion);
    blocks().push_back(&block);
    if (animations)
        animations();
    blocks().pop_back();
    // Keyframe animations are built only after the closure has run, once every frame of every
    // track is known.
    if (block.keyframes)
        finishKeyframes(block);
    // The group must outlive the block until its completion ran.
    auto group = block.group;
    // With no animation the completion is still deferred to the next clock turn, so it never runs
    // inside animate. Otherwise sealing lets the last animation to stop run it, and it cannot fire
    // while the block is still adding animations.
    if (group->pending == 0)
        Clock::current().scheduleAfter(0, [group] { group->runCompletion(); });
    else
        group->sealed = true;
}

} // namespace

bool detail::wantsAction(const Layer& layer) {
    if (Transaction::disableActions())
        return false;
    // View-backed layers animate only inside the innermost block, and only when that block is not
    // disabled. Other layers animate implicitly when they have a superlayer or a mask owner.
    if (layer.view())
        return !blocks().empty() && !blocks().back()->disabled;
    return layer.superlayer() || layer.maskOwner();
}

void detail::runAction(Layer& layer, const char* key, const LayerValue& before) {
    // Layers without a view get an implicit animation with the transaction's duration and the
    // default curve, and no completion group.
    if (!layer.view()) {
        BasicAnimation animation(key);
        animation.fromValue = before;
        animation.duration = Transaction::animationDuration();
        animation.timing = TimingFunction(TimingFunction::Kind::Default);
        layer.addAnimation(animation, key);
        return;
    }
    // Expects a block on the stack, which wantsAction requires for view-backed layers.
    BlockContext& block = *blocks().back();
    if (block.keyframes) {
        auto it = std::find_if(block.tracks.begin(), block.tracks.end(), [&](const auto& t) {
            return t.key == key && t.layer.lock().get() == &layer;
        });
        if (it == block.tracks.end()) {
            block.tracks.push_back({layer.weak_from_this(), key, before, {}});
            it = block.tracks.end() - 1;
        }
        // There is one track per layer and key, and it keeps the value from before the first
        // change as its start. Each change adds a frame holding the value the layer has now.
        it->frames.push_back({block.frameStart, block.frameLength, layer.value(key)});
        return;
    }
    BasicAnimation animation(key);
    animation.fromValue = before;
    animation.timing = block.timing;
    addToBlock(layer, animation, block);
}

void View::animate(double duration, const std::function<void()>& animations,
                   Completion completion) {
    animate(duration, 0, AnimationOption::None, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options,
                   const std::function<void()>& animations, Completion completion) {
    PELLWICK_MAIN_THREAD_ONLY();
    BlockContext block{duration, delay, options, curveOf(options)};
    runBlock(block, animations, std::move(completion));
}

void View::animateSpring(double duration, double delay, double dampingRatio, double velocity,
                         AnimationOptions options, const std::function<void()>& animations,
                         Completion completion) {
    PELLWICK_MAIN_THREAD_ONLY();
    BlockContext block{duration, delay, options, TimingFunction::spring(dampingRatio, velocity)};
    runBlock(block, animations, std::move(completion));
}

void View::animateKeyframes(double duration, double delay, AnimationOptions options,
                            const std::function<void()>& animations, Completion completion) {
    PELLWICK_MAIN_THREAD_ONLY();
    BlockContext block{duration, delay, options, TimingFunction()};
    block.keyframes = true;
    runBlock(block, animations, std::move(completion));
}

void View::addKeyframe(double relativeStart, double relativeDuration,
                       const std::function<void()>& animations) {
    PELLWICK_MAIN_THREAD_ONLY();
    // Outside a keyframe block the changes run straight away, under whatever block encloses them.
    if (blocks().empty() || !blocks().back()->keyframes) {
        if (animations)
            animations();
        return;
    }
    BlockContext& block = *blocks().back();
    block.frameStart = std::clamp(relativeStart, 0.0, 1.0);
    // The span is cut so that it ends by 1: start 0.7 with length 0.5 gives a length of 0.3.
    block.frameLength = std::clamp(relativeDuration, 0.0, 1.0 - block.frameStart);
    if (animations)
        animations();
    block.frameStart = 0;
    block.frameLength = 1;
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    PELLWICK_MAIN_THREAD_ONLY();
    BlockContext block;
    // A disabled block on top stops view-backed layers from animating. A block started inside the
    // closure pushes its own entry and animates again.
    block.disabled = true;
    blocks().push_back(&block);
    if (changes)
        changes();
    blocks().pop_back();
}

// Frames

AnimationEngine& AnimationEngine::instance() {
    static AnimationEngine engine;
    return engine;
}

void AnimationEngine::layerStartedAnimating(Layer* layer) {
    layers_.insert(layer);
    if (frameTask_ && !Clock::current().isScheduled(frameTask_))
        frameTask_ = 0; // the clock was swapped: its pending frame is gone
    if (!frameTask_)
        scheduleFrame();
}

void AnimationEngine::layerDestroyed(Layer* layer) {
    layers_.erase(layer);
    if (layers_.empty() && frameTask_) {
        // Idle: no frame stays behind on the clock.
        Clock::current().cancel(frameTask_);
        frameTask_ = 0;
    }
}

void AnimationEngine::scheduleFrame() {
    frameTask_ = Clock::current().scheduleAfter(frameInterval, [this] {
        // Clearing the task id before tick lets tick schedule the next frame.
        frameTask_ = 0;
        tick();
    });
}

void AnimationEngine::tick() {
    const FrameLog::Cause cause("animation");
    const double now = Clock::current().now();
    // A layer stays in the set only while some animation on it has not reached its end. The others
    // are dropped, and frames stop once none are left.
    for (auto it = layers_.begin(); it != layers_.end();) {
        Layer* layer = *it;
        const bool running = std::any_of(layer->animations_.begin(), layer->animations_.end(),
                                         [&](const auto& r) { return now < r->end; });
        if (running) {
            layer->setNeedsRedraw(false); // the renderer sees what the animations change
            ++it;
        } else {
            it = layers_.erase(it);
        }
    }
    if (!layers_.empty() && !frameTask_)
        scheduleFrame();
}

} // namespace pellwick

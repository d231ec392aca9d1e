#pragma once

// Internals shared by layers, block animations and the frame driver.

#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace pellwick {

/// An animation attached to a layer.
struct Layer::Running {
    std::string key;
    std::unique_ptr<Animation> animation;
    double begin = 0;
    double end = 0; // infinity for endless animations
    bool started = false;
    Clock::TaskId startTask = 0;
    Clock::TaskId endTask = 0;
};

namespace detail {

/// The completion of one block animation: runs once every animation it made has stopped.
struct CompletionGroup {
    std::function<void(bool)> completion;
    int pending = 0;
    bool finished = true;
    bool orphaned = false; // a layer died under it: its completion never runs
    bool sealed = false;   // the animation block has returned

    void animationStopped(bool finished);
    void runCompletion();
};

} // namespace detail

/// Drives frames at 60 Hz while any animation runs, on the current clock.
class AnimationEngine {
public:
    static AnimationEngine& instance();
    static constexpr double frameInterval = 1.0 / 60.0;

    void layerStartedAnimating(Layer* layer);
    void layerDestroyed(Layer* layer);
    /// One frame: asks every animating layer's window to repaint and drops layers whose
    /// animations have all ended.
    void tick();
    bool isTicking() const { return frameTask_ && Clock::current().isScheduled(frameTask_); }
    std::size_t animatingLayerCount() const { return layers_.size(); }

private:
    void scheduleFrame();

    std::unordered_set<Layer*> layers_;
    Clock::TaskId frameTask_ = 0; // on the current clock
};

/// The active cycle progress of `running` at `now`, or nothing when it shows nothing.
std::optional<double> animationProgress(const Layer::Running& running, double now);

} // namespace pellwick

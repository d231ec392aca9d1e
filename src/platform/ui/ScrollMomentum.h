#pragma once

namespace pellwick {

/// The glide of a scroll view's content along one axis after a drag: it slows down steadily,
/// and past an edge a critically damped spring pulls it back, so it bounces at the edges.
struct ScrollMomentum {
    double offset = 0;
    double velocity = 0; // points per second
    double min = 0, max = 0;

    /// The share of the speed kept per millisecond of gliding.
    static constexpr double decelerationRate = 0.998;
    /// The spring's stiffness past an edge, per second squared.
    static constexpr double stiffness = 150;
    /// Below this speed (points per second) the content comes to rest.
    static constexpr double restingSpeed = 10;

    bool pastEdge() const { return offset < min || offset > max; }
    /// Moves on by `dt` seconds; false once the content has come to rest (on an edge, if it
    /// was past one).
    bool step(double dt);
};

} // namespace pellwick

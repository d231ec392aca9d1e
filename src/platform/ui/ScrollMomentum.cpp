/*
 * Advances one axis of a glide by `dt` seconds. Inside the edges the speed decays exponentially.
 * Past an edge a critically damped spring pulls the offset back. The return value says whether
 * motion continues.
 */
#include "platform/ui/ScrollMomentum.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

bool ScrollMomentum::step(double dt) {
    if (dt <= 0)
        return true;
    if (!pastEdge()) {
        // The rate is per millisecond, so a 16 ms step (dt = 0.016) keeps 0.998^16 ≈ 0.968 of the
        // speed.
        velocity *= std::pow(decelerationRate, dt * 1000);
        offset += velocity * dt;
        if (!pastEdge() && std::abs(velocity) < restingSpeed) {
            velocity = 0;
            return false;
        }
        return true;
    }
    // Past an edge: a spring towards it, damped so that it does not swing back across.
    const double edge = offset < min ? min : max;
    const double damping = 2 * std::sqrt(stiffness);
    velocity += (-stiffness * (offset - edge) - damping * velocity) * dt;
    offset += velocity * dt;
    const bool crossed = (edge == min && offset >= min) || (edge == max && offset <= max);
    if (crossed || (std::abs(offset - edge) < 0.5 && std::abs(velocity) < restingSpeed)) {
        offset = edge;
        velocity = 0;
        return false;
    }
    return true;
}

} // namespace pellwick

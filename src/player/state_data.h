#pragma once

#include <optional>
#include <variant>

#include "platform/base/geometry.h"

namespace korvath {

class base_phys_object;

/// The way to face after braking.
struct turn {
    double direction = 1;
};

/// One link of a chain of handholds.
struct handhold {
    /// Nothing unless the object's look is a raster copy with the child "pt".
    static std::optional<handhold> of(const base_phys_object* object);

    /// The id of the neighbour on that side; negative at the end of the chain.
    int neighbour(double direction) const { return direction > 0 ? next_id : prev_id; }

    /// Where the knight's wheel hangs, in the scene.
    vec2 grip;
    int next_id = -1;
    int prev_id = -1;
};

/// What throws the knight along an arc.
class trampoline {
public:
    struct arc {
        /// The point marker where he comes down.
        int landing_id = -1;
        double pix_sec = 0;
        /// Of the curve's control point, above the middle of the way; negative to have it chosen.
        double mid_point_height = -1;
    };

    /// He takes off now.
    virtual arc launch() = 0;

protected:
    ~trampoline() = default;
};

/// What a sensor tells the state that it pushes or offers.
using state_data = std::variant<std::monostate, turn, handhold, trampoline*>;

}  // namespace korvath

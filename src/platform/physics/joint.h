#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/physics/body.h"

namespace korvath::physics {

struct joint_state;

/// How a soft joint gives way.
struct spring {
    /// In oscillations per second.
    double frequency = 30;
    /// 1 is critical damping.
    double damping = 1;
};

struct joint_settings {
    /// Without one the joint is stiff.
    std::optional<spring> softness;
    /// The joint breaks when its mean force over a step exceeds this.
    double break_force = std::numeric_limits<double>::infinity();
};

/// A point in a body's own frame.
struct anchor {
    body& on;
    vec2 point;
};

/// A straight length of a pulley's rope.
struct rope {
    anchor from;
    anchor to;
};

/// Ties bodies together from its construction until it is destroyed, it breaks, or one of them is
/// destroyed. It acts while all of them are in the world. Joined bodies never collide.
class joint {
public:
    /// Keeps two points together.
    static joint pivot(anchor first, anchor second, const joint_settings& settings = {});
    /// Keeps the first rope's length plus `ratio` times the second's between `min` and `max`.
    static joint pulley(rope first, rope second, double ratio, double min, double max,
                        const joint_settings& settings = {});

    joint(joint&&) noexcept;
    joint& operator=(joint&&) noexcept;
    ~joint();

    /// It broke under force or lost a body, and will never act again.
    bool broken() const;

private:
    explicit joint(std::unique_ptr<joint_state> state);

    std::unique_ptr<joint_state> m_state;
};

}  // namespace korvath::physics

#pragma once

#include <array>
#include <optional>

#include "platform/base/geometry.h"

namespace korvath::display {

struct vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// Places a flat node in space, seen in perspective. Depth grows away from the viewer, and each
/// operation applies after those before it.
class transform3d {
public:
    /// The viewer looks straight at `projection_center`, a point of the node's parent.
    explicit transform3d(vec2 projection_center) : m_center(projection_center) {}

    transform3d& translate(double x, double y, double z);
    /// About the horizontal axis: a positive angle tips what lies below it away.
    transform3d& rotate_x(double degrees);
    /// About the vertical axis: a positive angle brings what lies right of it nearer.
    transform3d& rotate_y(double degrees);

    /// The node's point in its parent is (x / z, y / z) of the result; z is the perspective weight.
    /// It is linear in the point, and 0 or less behind the viewer.
    vec3 project(vec2 point) const;
    /// The node's point that is seen at a point of the parent, if there is one.
    std::optional<vec2> unproject(vec2 point) const;

private:
    vec2 m_center;
    std::array<vec3, 3> m_columns{{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}};  // x axis, y axis, origin
};

}  // namespace korvath::display

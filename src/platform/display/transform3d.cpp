/*
 * Keeps a node's x axis, y axis and origin as vectors in space and computes where its points are
 * seen. The moves and turns edit these vectors in place, so the order of calls matters; `project`
 * reads them, and `unproject` samples `project` to solve for the point.
 */
#include "platform/display/transform3d.h"

namespace korvath::display {
namespace {

// The viewer's distance from the screen: a frame 640 wide fills 55 degrees.
constexpr double FOCAL_LENGTH = 614.7;

void turn(double& u, double& v, double degrees) {
    const vec2 turned = matrix::rotation(degrees).apply(vec2{u, v});
    u = turned.x;
    v = turned.y;
}

}  // namespace

transform3d& transform3d::translate(double x, double y, double z) {
    vec3& origin = m_columns[2];
    origin = {origin.x + x, origin.y + y, origin.z + z};
    return *this;
}

transform3d& transform3d::rotate_x(double degrees) {
    // The origin turns along with the axes, about the parent's zero point: to turn about another
    // point, first translate that point to zero, and back afterwards.
    for (vec3& column : m_columns) turn(column.y, column.z, degrees);
    return *this;
}

transform3d& transform3d::rotate_y(double degrees) {
    for (vec3& column : m_columns) turn(column.z, column.x, degrees);
    return *this;
}

vec3 transform3d::project(vec2 point) const {
    const auto& [across, down, origin] = m_columns;
    // At a depth of 614.7 the weight is 2, so a point 100 from the centre is seen 50 from it.
    const double depth = (across.z * point.x + down.z * point.y + origin.z) / FOCAL_LENGTH;
    return {across.x * point.x + down.x * point.y + origin.x + m_center.x * depth,
            across.y * point.x + down.y * point.y + origin.y + m_center.y * depth, 1 + depth};
}

std::optional<vec2> transform3d::unproject(vec2 point) const {
    // The miss is linear in the node's point, and 0 at the one we want.
    const auto miss = [&](vec2 local) {
        const vec3 seen = project(local);
        return vec2{seen.x, seen.y} - point * seen.z;
    };
    const vec2 origin = miss({0, 0});
    const vec2 across = miss({1, 0}) - origin;
    const vec2 down = miss({0, 1}) - origin;
    const matrix to_miss{across.x, across.y, down.x, down.y, origin.x, origin.y};
    // Seen edge on, the node has no single point to give.
    if (to_miss.determinant() == 0) return std::nullopt;
    const vec2 local = to_miss.inverse().apply(vec2{});
    return project(local).z > 0 ? std::optional(local) : std::nullopt;
}

}  // namespace korvath::display

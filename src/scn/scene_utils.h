#pragma once

#include <functional>
#include <string_view>

#include "scn/scene_consts.h"

namespace korvath {

class base_object;

/// Runs for each receiver of an activation message, after its action and before its `start`.
using target_callback = std::function<void(base_object&)>;

namespace scene_utils {

/// Sends the object's action and the flag to its targets; false if it has none.
bool activate_targets(base_object& sender, bool flag, int value = scene_consts::NO_VALUE,
                      const target_callback& cb = {});

/// Turns the point about the origin, by the angle rounded up to a whole degree.
vec2 rotate_point(vec2 point, double degrees);

/// -1 for what is placed turned by exactly 180 degrees, else +1.
constexpr double facing(double rotation) {
    return rotation == 180 ? -1 : 1;
}

/// The material that a shape's name mentions; steel if it mentions none.
scene_consts::material_id get_mtl_id(std::string_view name);
/// Steel for a number that names no material.
physics::material get_mtl(scene_consts::material_id id);

/// Where a scene x is on the screen now.
double screen_x(double scene_x);

}  // namespace scene_utils
}  // namespace korvath

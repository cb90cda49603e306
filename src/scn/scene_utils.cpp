#include "scn/scene_utils.h"

#include "app/properties.h"
#include "scn/game_scene.h"

namespace korvath::scene_utils {
namespace {

struct named_material {
    std::string_view word;
    physics::material material;
};

constexpr named_material MATERIALS[] = {
    {"steel", physics::STEEL},   {"wood", physics::WOOD},
    {"rubber", physics::RUBBER}, {"tire", physics::STEEL},
    {"ice", physics::ICE},       {"char", scene_consts::CONST_PHYS_MTL_CHARACTER},
};

}  // namespace

bool activate_targets(base_object& sender, bool flag, int value, const target_callback& cb) {
    if (sender.get_target_id() < 0) return false;
    game_scene::get_instance()->activate_targets(flag, &sender, sender.get_target_id(),
                                                 sender.get_target_action_id(), value, cb);
    return true;
}

vec2 rotate_point(vec2 point, double degrees) {
    const double angle = to_radians(std::ceil(degrees));
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return {point.x * cos - point.y * sin, point.x * sin + point.y * cos};
}

physics::material get_mtl(std::string_view name) {
    for (const auto& [word, material] : MATERIALS) {
        if (game_utils::has_property(name, word)) return material;
    }
    return physics::STEEL;
}

double screen_x(double scene_x) {
    return game_scene::get_instance()->get_scene_root().x() + scene_x;
}

}  // namespace korvath::scene_utils

/*
 * Small helpers for scene objects: messages to targets, turning points, materials by name or
 * number, and screen positions. Those for messages and screen positions go through the single game
 * scene, so it must exist when they are called.
 */
#include "scn/scene_utils.h"

#include "app/properties.h"
#include "scn/game_scene.h"

namespace korvath::scene_utils {

using namespace scene_consts;

namespace {

struct named_material {
    std::string_view word;
    material_id id;
    physics::material material;
};

/// In the order in which a name is searched for the words. There is no tire material.
constexpr named_material MATERIALS[] = {
    {"steel", CONST_MTL_STEEL, physics::STEEL},
    {"wood", CONST_MTL_WOOD, physics::WOOD},
    {"rubber", CONST_MTL_RUBBER, physics::RUBBER},
    {"tire", CONST_MTL_TIRE, physics::STEEL},
    {"ice", CONST_MTL_ICE, physics::ICE},
    {"char", CONST_MTL_CHARACTER, CONST_PHYS_MTL_CHARACTER},
};

}  // namespace

bool activate_targets(base_object& sender, bool flag, int value, const target_callback& cb) {
    // The id 0 is the scene itself and counts as a target.
    if (sender.get_target_id() < 0) return false;
    game_scene::get_instance()->activate_targets(flag, &sender, sender.get_target_id(),
                                                 sender.get_target_action_id(), value, cb);
    return true;
}

vec2 rotate_point(vec2 point, double degrees) {
    // Rounds towards positive: 29.2 becomes 30, but -29.8 becomes -29.
    const double angle = to_radians(std::ceil(degrees));
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return {point.x * cos - point.y * sin, point.x * sin + point.y * cos};
}

// The first row that matches wins, so a name with both "steel" and "ice" gives steel.
material_id get_mtl_id(std::string_view name) {
    for (const auto& row : MATERIALS) {
        if (game_utils::has_property(name, row.word)) return row.id;
    }
    return CONST_MTL_STEEL;
}

physics::material get_mtl(material_id id) {
    for (const auto& row : MATERIALS) {
        if (row.id == id) return row.material;
    }
    return physics::STEEL;
}

double screen_x(double scene_x) {
    // With the root at -200, a scene x of 350 is at 150 on the screen.
    return game_scene::get_instance()->get_scene_root().x() + scene_x;
}

}  // namespace korvath::scene_utils

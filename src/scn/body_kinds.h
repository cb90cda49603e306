#pragma once

#include "app/consts.h"
#include "scn/scene_consts.h"

namespace korvath {

/// How a kind of object takes part in the physics.
struct body_kind {
    /// The key "kinem" makes a dynamic body kinematic.
    physics::body_type type = physics::body_type::dynamic;
    physics::filter filter = {};
    /// What the listeners know it by.
    physics::tag tag = physics::tag::none;
    /// Rounds its boxes, so that they slide over the seams between other boxes.
    double corner_radius = 0;
};

/// Who collides with whom and who senses whom, all in one place.
namespace body_kinds {

using namespace scene_consts;
using common::CONST_CB_ITEM;
using common::CONST_ITEM_COLLISION_GROUP;
using common::CONST_PLAYER_COLLISION_GROUP;
using physics::ALL_BITS;
using enum physics::body_type;

constexpr physics::filter solid(std::uint32_t group, std::uint32_t mask) {
    return {group, mask, 0, 0, true};
}

constexpr physics::filter sensing(std::uint32_t group, std::uint32_t mask) {
    return {group, mask, CONST_MAIN_SENSOR_GROUP, CONST_MAIN_SENSOR_GROUP, true};
}

/// Neither collides nor is sensed.
inline constexpr physics::filter UNTOUCHABLE{0, 0, 0, 0, false};

inline constexpr body_kind STATIC{static_body, solid(CONST_STATIC_COLLISION_GROUP, ALL_BITS),
                                  CONST_CB_STATIC};
inline constexpr body_kind DYNAMIC{dynamic, solid(CONST_STATIC_DYNAMIC_COLLISION_GROUP, ALL_BITS),
                                   CONST_CB_DYNAMIC};
/// A destructible object that a controller drives; the knight passes through it.
inline constexpr body_kind MECHANISM{kinematic,
                                     {CONST_ITEM_COLLISION_GROUP, CONST_ITEM_COLLISION_GROUP,
                                      CONST_MAIN_SENSOR_GROUP, ALL_BITS, true},
                                     CONST_CB_DYNAMIC};
inline constexpr body_kind DEBRIS{
    dynamic, sensing(CONST_DEBRIS_COLLISION_GROUP, CONST_DEBRIS_COLLISION_GROUP), CONST_CB_DYNAMIC};
inline constexpr body_kind FALLING_BLOCK{
    kinematic, solid(CONST_PLAYER_COLLISION_GROUP, CONST_STATIC_DYNAMIC_COLLISION_GROUP),
    CONST_CB_KINEMATIC};
inline constexpr body_kind ITEM{
    dynamic, sensing(CONST_ITEM_COLLISION_GROUP, CONST_STATIC_DYNAMIC_COLLISION_GROUP),
    CONST_CB_ITEM};
inline constexpr body_kind VISIBILITY_ACTIVATOR{kinematic, sensing(0, 0), CONST_CB_ITEM};
inline constexpr body_kind SENSOR_IN{dynamic, sensing(0, 0), CONST_CB_SENSOR_IN};
inline constexpr body_kind SENSOR_IN_OUT{dynamic, sensing(0, 0), CONST_CB_SENSOR_IN_OUT};
/// The knight's main body has no tag: only his wheel is sensed.
inline constexpr body_kind KNIGHT{
    dynamic, sensing(CONST_PLAYER_COLLISION_GROUP, CONST_PLAYER_COLLISION_GROUP),
    physics::tag::none, 3};

}  // namespace body_kinds
}  // namespace korvath

#pragma once

#include <cstdint>

#include "platform/physics/body.h"

/// The vocabulary that levels and scene objects share. A property key stands where it is read.
namespace korvath::scene_consts {

inline constexpr int NO_ID = -1;
inline constexpr int SCENE_ID = 0;
/// An id that is private to a group carries the group's number above this many bits.
inline constexpr int GROUP_ID_SHIFT = 16;

/// What `set_action` understands. Levels give these by number, under the key "action".
enum action_id : int {
    NO_ACTION = -1,
    // To the scene.
    CONST_ACTION_LEVEL_COMPLETED = 1,
    CONST_ACTION_LEVEL_FAILED = 2,
    // To physics objects and joints.
    CONST_ACTION_ENABLE_ROTATE = 3,
    CONST_ACTION_DISABLE_ROTATE = 4,
    CONST_ACTION_ENABLE_MOVE = 5,
    CONST_ACTION_DISABLE_MOVE = 6,
    CONST_ACTION_BREAK_JOINT = 7,
    // Between a movement controller and the object that it drives.
    CONST_ACTION_IDLE = 8,
    CONST_ACTION_MOVE = 9,
    CONST_ACTION_PREPARE = 10,
    CONST_ACTION_PREPARE_FINISHED = 11,
    CONST_ACTION_ACTION = 12,
    CONST_ACTION_ACTION_FINISHED = 13,
    CONST_ACTION_FORWARD_ORIENTED = 14,
    CONST_ACTION_BACKWARD_ORIENTED = 15,
    // To destructible objects, as is DEATH.
    CONST_ACTION_AUTO_AIMING_ON = 16,
    CONST_ACTION_AUTO_AIMING_OFF = 17,
    CONST_ACTION_DEBRIS = 18,
    // To movement controllers.
    CONST_ACTION_PAUSE = 19,
    CONST_ACTION_FORWARD = 20,
    CONST_ACTION_BACKWARD = 21,
    /// To any object: the value 0 clears its activated flag, any other sets it.
    CONST_ACTION_ACTIVATE = 22,
    CONST_ACTION_DEATH = 23,
    // Taken, though nothing reacts to them.
    CONST_ACTION_HIT = 24,
    CONST_ACTION_USED_DEFINED = 100,
};

/// The value of an action that is sent without one.
inline constexpr int NO_VALUE = -1;

inline constexpr std::uint32_t CONST_STATIC_COLLISION_GROUP = 0xFFFF;
inline constexpr std::uint32_t CONST_STATIC_DYNAMIC_COLLISION_GROUP = 0x8FFFFFFF;
inline constexpr std::uint32_t CONST_DEBRIS_COLLISION_GROUP = 0x8000;
inline constexpr std::uint32_t CONST_MAIN_SENSOR_GROUP = 0x40000000;

inline constexpr physics::tag CONST_CB_SENSOR_IN_OUT{1};
inline constexpr physics::tag CONST_CB_SENSOR_IN{2};
inline constexpr physics::tag CONST_CB_PLAYER{3};
inline constexpr physics::tag CONST_CB_STATIC{4};
inline constexpr physics::tag CONST_CB_DYNAMIC{5};
inline constexpr physics::tag CONST_CB_KINEMATIC{6};
inline constexpr physics::tag CONST_CB_VIEWPORT{7};

/// The materials that a shape's name can ask for. Any other number means steel.
enum material_id : unsigned {
    CONST_MTL_WOOD = 1,
    CONST_MTL_STEEL = 2,
    CONST_MTL_RUBBER = 3,
    CONST_MTL_TIRE = 4,
    CONST_MTL_ICE = 5,
    CONST_MTL_CHARACTER = 6,
};

inline constexpr physics::material CONST_PHYS_MTL_CHARACTER{0.1, 1, 1.4, 2.6};

}  // namespace korvath::scene_consts

namespace korvath::common {

inline constexpr physics::tag CONST_CB_ITEM{8};

}  // namespace korvath::common

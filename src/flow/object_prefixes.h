/*
 * Gives the strings by which `create_object` picks a builder: an item is of a kind if its class
 * name starts with that kind's string. They have to agree with the class names of the placed
 * items, so a changed string stops matching the old names. No string here begins another, so the
 * order of the table's rows does not matter among them; a new one should keep to that.
 */
#pragma once

#include <string_view>

/// How the name of a placed class begins, for each of the game's kinds of object.
namespace korvath::common {

// Sensors
constexpr std::string_view CONST_OBJ_SENSOR_ACTION_RUN_STRIKE_PREFIX = "SRS";
constexpr std::string_view CONST_OBJ_SENSOR_ACTION_BREAK_WALL_PREFIX = "SBW";
constexpr std::string_view CONST_OBJ_SENSOR_ACTION_SLIDING_PREFIX = "SS";
constexpr std::string_view CONST_OBJ_SENSOR_OBSTACLE_PREFIX = "SO";
constexpr std::string_view CONST_OBJ_SENSOR_LOW_OBSTACLE_PREFIX = "SLO";
constexpr std::string_view CONST_OBJ_SENSOR_ROPE_PREFIX = "SRP";
constexpr std::string_view CONST_OBJ_SENSOR_WALL_PREFIX = "SW";
constexpr std::string_view CONST_OBJ_SENSOR_HANDHOLD_PREFIX = "SH";
// This one, "STR" and "STG" differ only in the third letter, so a kind named "ST" would match all
// three.
constexpr std::string_view CONST_OBJ_SENSOR_TURN_LEFT_PREFIX = "STL";
constexpr std::string_view CONST_OBJ_SENSOR_TURN_RIGHT_PREFIX = "STR";
constexpr std::string_view CONST_OBJ_SENSOR_ACTION_CINEMATIC_TURN_PREFIX = "SCT";
constexpr std::string_view CONST_OBJ_SENSOR_LEVEL_DIRECTION_PREFIX = "SLD";
constexpr std::string_view CONST_OBJ_SENSOR_DIRECTION_PREFIX = "SDR";
constexpr std::string_view CONST_OBJ_SENSOR_TRAMPOLINE_PREFIX = "SJ";
constexpr std::string_view CONST_OBJ_SENSOR_DANGER_PREFIX = "SF";
constexpr std::string_view CONST_OBJ_SENSOR_ACTIVATOR_PREFIX = "SA";
constexpr std::string_view CONST_OBJ_SENSOR_TOGGLE_PREFIX = "STG";
constexpr std::string_view CONST_OBJ_SENSOR_DESTRUCTIBLE_OBJECT = "SDO";
constexpr std::string_view CONST_OBJ_SENSOR_LEVEL_COMPLETED_PREFIX = "SLC";
constexpr std::string_view CONST_OBJ_SENSOR_DIAMOND_OBJECT = "SDM";

// Items, dangers and machines
constexpr std::string_view CONST_OBJ_BONUS_PREFIX = "BS";
// Differs in its second letter from the decor strings, which all start with "ID".
constexpr std::string_view CONST_OBJ_IO_SIMPLE_PREFIX = "IS";
constexpr std::string_view CONST_OBJ_DANGER_BARREL_PREFIX = "DB";
constexpr std::string_view CONST_OBJ_DANGER_ARROW_PREFIX = "DA";
constexpr std::string_view CONST_OBJ_DANGER_FIRE_PREFIX = "DF";
constexpr std::string_view CONST_OBJ_DANGER_ENEMY_PREFIX = "DE";
constexpr std::string_view CONST_OBJ_DANGER_ZOMBIE_PREFIX = "DZ";
constexpr std::string_view CONST_OBJ_FALLING_BLOCK_PREFIX = "FB";
constexpr std::string_view CONST_OBJ_MODIFIED_DESTRUCTIBLE_OBJECT_PREFIX = "MD";
// No clash with the two-letter danger strings, since none of them is "DV".
constexpr std::string_view CONST_OBJ_DIR_VIS_ACTIVATOR_PREFIX = "DVA";
constexpr std::string_view CONST_OBJ_MOVING_OBSTACLE_PREFIX = "MO";

// Decor
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_WALL_PREFIX = "IDW";
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_LIGHTING_PREFIX = "IDL";
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_BATS_PREFIX = "IDB";
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_FIRE_SHUTTER_PREFIX = "IDF";
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_SIMPLE_PREFIX = "IDS";
constexpr std::string_view CONST_OBJ_INTERACTIVE_DECOR_HINT_PREFIX = "IDH";

}  // namespace korvath::common

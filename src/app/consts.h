#pragma once

#include <string_view>

/// The values that several parts of the game share. Lengths are logical pixels.
namespace korvath::common {

constexpr std::string_view VERSION = "v0.15S";

/// Hides what lies beyond the visible area of a wide or a narrow screen.
constexpr bool ENABLE_FULLSCREEN_MASK = true;

/// Shows the sensors, and lets F1 win a level and F2 lose it.
constexpr bool DBG_MODE = false;

constexpr double CONST_FRAME_WIDTH = 640;
constexpr double CONST_FRAME_HEIGHT = 480;
constexpr double CONST_FRAME_HALF_WIDTH = CONST_FRAME_WIDTH / 2;
constexpr double CONST_FRAME_HALF_HEIGHT = CONST_FRAME_HEIGHT / 2;
/// The most that a wide screen shows.
constexpr double CONST_MAX_VIRTUAL_FRAME_WIDTH = 800;
constexpr double CONST_MAX_VIRTUAL_FRAME_HEIGHT = 480;

constexpr double CONST_FRAME_RATE = 40;
constexpr double CONST_UNFOCUSED_FRAME_RATE = 4;
/// The seconds that pass in one displayed frame, however long it really takes.
constexpr double FRAME_TIME = 1 / CONST_FRAME_RATE;

constexpr double CONST_PI_DIV_2 = 1.57079632679489661923;

constexpr double CONST_HEALTH_FULL = 100;
constexpr int CONST_PLAYER_COLLISION_GROUP = 1;
constexpr int CONST_ITEM_COLLISION_GROUP = 2;

/// The frame event with which an authored clip says that it has reached its end.
constexpr std::string_view CONST_ANM_DONE_PLAYING_EVENT = "donePlaying";

/// The closing scene is not counted.
constexpr int CONST_MAX_LEVELS = 50;
constexpr int CONST_MAX_LEVEL_RANK = 3;
constexpr int CONST_MAX_GEMS = CONST_MAX_LEVELS * CONST_MAX_LEVEL_RANK;

/// What the achievements count.
enum progress_flag : unsigned {
    CONST_ACH_FLAG_COMPLETED_LEVELS = 1,
    CONST_ACH_FLAG_10_ZOMBIES_KILLED = 2,  ///< Sent for every zombie.
    CONST_ACH_FLAG_COLLECTED_GEMS = 3,
    CONST_ACH_FLAG_FAILED_LEVELS = 4,
};

}  // namespace korvath::common

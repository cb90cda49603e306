#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/consts.h"

namespace korvath::lab {

inline constexpr int FRAMES_PER_SECOND = static_cast<int>(common::CONST_FRAME_RATE);
/// A run is given up this long after its last tap.
inline constexpr int LONGEST_RUN_OUT = 45 * FRAMES_PER_SECOND;
/// Levels are numbered as the player sees them, and this one comes last.
inline constexpr int CLOSING_SCENE = common::CONST_MAX_LEVELS + 1;

std::vector<int> all_levels();

/// The frames to tap on, ascending. The first tap is frame 0; frames spent in hints do not count.
using route = std::vector<int>;

/// Where the level's proven route is kept.
std::filesystem::path route_file(int level);
/// Where `solve` leaves its best try when it finds no route.
std::filesystem::path attempt_file(int level);
/// Throws `fatal_error`, naming the source, unless the frames ascend from 0.
void require_route(const route& taps, const std::string& source);
/// Nothing if there is no such file. Throws `fatal_error` if it holds anything but a route.
std::optional<route> read_route(const std::filesystem::path& file);
/// Throws `fatal_error` if the level has none.
route recorded_route(int level);
void write_route(const std::filesystem::path& file, const route& taps);

/// What the campaign asks of a level's route.
struct level_rules {
    int gems;
    int min_window;
    int min_taps;
    int min_seconds;
    int max_seconds;
    bool first_tap_may_win;
};

level_rules rules_for(int level);

}  // namespace korvath::lab

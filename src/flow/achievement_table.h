/*
 * Holds the achievements as compile-time rows and splits them into one array per field. A row's
 * index is the id used by the tiles, the manager and the save data, so moving a row would tie
 * stored progress to another achievement.
 */
#pragma once

#include <array>
#include <string_view>

#include "app/consts.h"

namespace korvath::common {

struct achievement_entry {
    std::string_view name;
    std::string_view description;
    /// It unlocks when `flag` has been reported this many times.
    int target;
    // Rows may share a flag, and one report then counts for each of them that is still locked:
    // CONST_ACH_FLAG_COMPLETED_LEVELS steps up to five rows at once.
    progress_flag flag;
};

// Must equal the number of rows. With fewer, the array would be filled up with entries whose
// target is 0, and achievement::validate divides by the target.
constexpr int CONST_ACH_MAX = 10;

/// The save data knows an achievement by its place here.
constexpr std::array<achievement_entry, CONST_ACH_MAX> CONST_ACHIEVEMENTS{{
    {"CHALLENGE ACCEPTED", "THE FIRST LEVEL COMPLETED", 1, CONST_ACH_FLAG_COMPLETED_LEVELS},
    {"GOOD JOB", "5 LEVELS COMPLETED", 5, CONST_ACH_FLAG_COMPLETED_LEVELS},
    {"ADROIT KNIGHT", "15 LEVELS COMPLETED", 15, CONST_ACH_FLAG_COMPLETED_LEVELS},
    {"BRAVE HEART", "30 LEVELS COMPLETED", 30, CONST_ACH_FLAG_COMPLETED_LEVELS},
    {"FEARLESS HERO", "50 LEVELS COMPLETED", 50, CONST_ACH_FLAG_COMPLETED_LEVELS},
    {"ZOMBIE KILLER", "15 ZOMBIES KILLED", 15, CONST_ACH_FLAG_10_ZOMBIES_KILLED},
    {"HANDFUL OF DIAMONDS", "15 GEMS COLLECTED", 15, CONST_ACH_FLAG_COLLECTED_GEMS},
    {"TREASURE HUNTER", "50 GEMS COLLECTED", 50, CONST_ACH_FLAG_COLLECTED_GEMS},
    {"TREASURE CHEST", "ALL GEMS COLLECTED", CONST_MAX_GEMS, CONST_ACH_FLAG_COLLECTED_GEMS},
    {"BAD LUCK STORY", "LEVEL FAILED 5 TIMES", 5, CONST_ACH_FLAG_FAILED_LEVELS},
}};

// The member pointer selects the field, and Value is deduced from it, so one loop serves texts and
// numbers. For `target` the column begins 1, 5, 15.
template <class Value>
constexpr std::array<Value, CONST_ACH_MAX> achievement_column(Value achievement_entry::*field) {
    std::array<Value, CONST_ACH_MAX> column{};
    for (std::size_t id = 0; id < column.size(); ++id) column[id] = CONST_ACHIEVEMENTS[id].*field;
    return column;
}

// The table's columns, each indexed by the achievement's id.
constexpr auto CONST_ACH_NAMES = achievement_column(&achievement_entry::name);
constexpr auto CONST_ACH_DESCS = achievement_column(&achievement_entry::description);
constexpr auto CONST_ACH_ACTION_COUNT = achievement_column(&achievement_entry::target);

}  // namespace korvath::common

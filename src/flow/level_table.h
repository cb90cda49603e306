#pragma once

#include <array>
#include <string_view>

#include "app/consts.h"

/// The campaign, by level index: the level shown as n has the index n - 1, and the closing scene
/// comes after the last.
namespace korvath::common {

constexpr int CONST_CLOSING_SCENE = CONST_MAX_LEVELS;
using level_column = std::array<std::string_view, CONST_CLOSING_SCENE + 1>;

/// The class of each level's container.
constexpr level_column CONST_ARR_LEVELS = {
    // clang-format off
    "lev_01", "lev_02", "lev_03", "lev_04", "lev_05", "lev_06", "lev_07", "lev_08", "lev_09", "lev_10",
    "lev_11", "lev_12", "lev_13", "lev_14", "lev_15", "lev_16", "lev_17", "lev_18", "lev_19", "lev_20",
    "lev_21", "lev_22", "lev_23", "lev_24", "lev_25", "lev_26", "lev_27", "lev_28", "lev_29", "lev_30",
    "lev_31", "lev_43", "lev_38", "lev_33", "lev_35", "lev_45", "lev_42", "lev_34", "lev_37", "lev_39",
    "lev_40", "lev_44", "lev_36", "lev_32", "lev_50", "lev_49", "lev_47", "lev_41", "lev_48", "lev_46",
    "lev_final_cut",
    // clang-format on
};

/// The class of each level's background.
constexpr level_column CONST_ARR_BACKS = [] {
    constexpr std::pair<int, std::string_view> FROM_INDEX[] = {
        {0, "LBG_vil_1h_03"},     {1, "LBG_vil_2_01"},     {2, "LBG_vil_3_02"},
        {5, "LBG_vil_3_04"},      {7, "LBG_vil_3_05"},     {9, "LBG_vil2cem_3_07"},
        {11, "LBG_vil2cem_3_06"}, {13, "LBG_cem_3_08"},    {16, "LBG_cem_3_09"},
        {20, "LBG_cemn_3_10"},    {23, "LBG_cemn_3_11"},   {26, "LBG_castle_3_12"},
        {33, "LBG_castle_3_13"},  {40, "LBG_castle_3_14"}, {50, "LBG_castle_3_15"},
    };
    level_column backs{};
    for (const auto& [first, cls] : FROM_INDEX) {
        for (int index = first; index <= CONST_CLOSING_SCENE; ++index) backs[index] = cls;
    }
    return backs;
}();

}  // namespace korvath::common

#pragma once

#include <memory>
#include <string_view>

#include "ui/font_render.h"

namespace korvath::common {

constexpr std::string_view CONST_FONT_GROUP_INFO_WHITE_14 = "0";
constexpr std::string_view CONST_FONT_GROUP_GAME_WHITE_16 = "1";
constexpr std::string_view CONST_FONT_GROUP_INFO_WHITE_18 = "2";
constexpr std::string_view CONST_FONT_GROUP_GAME_WHITE_18 = "3";
constexpr std::string_view CONST_FONT_GROUP_GAME_WHITE_24 = "4";
constexpr std::string_view CONST_FONT_GROUP_GAME_WHITE_20_SMALL_OUTLINE = "5";
constexpr std::string_view CONST_FONT_GROUP_GAME_ORANGE_36 = "6";

/// The text service with these seven groups, at the screen's scale.
std::unique_ptr<font_render> init_fonts();

}  // namespace korvath::common

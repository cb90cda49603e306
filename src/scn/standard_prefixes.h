#pragma once

#include <span>
#include <string_view>

namespace korvath {

class game_scene;
struct placed_item;

/// A class with this prefix is a container of items whose ids are private to it.
inline constexpr std::string_view GROUP_PREFIX = "GRP_";

/// What the scene makes of the items whose class begins with the prefix.
struct standard_prefix {
    std::string_view prefix;
    void (*build)(game_scene& scene, const placed_item& item);
};

/// The kinds that the scene builds by itself. The first row that matches wins.
std::span<const standard_prefix> standard_prefixes();

}  // namespace korvath

/*
 * Describes the game's font groups in one table and draws them into a new text service, which the
 * caller owns.
 */
#include "ui/font_groups.h"

#include "app/screen.h"

namespace korvath::common {
namespace {

constexpr std::size_t MAX_TEXTS = 300;
// The texts share these: ten texts of 40 characters use them up.
constexpr std::size_t MAX_GLYPHS = 400;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t ORANGE = 0xFFDD00;

display::filter glow(double size, double strength) {
    return display::filter::glow({}, size, strength);
}

// The distance comes first here but after the strength in the filter's own call: shadow(3, 5, 1.5)
// has distance 3, size 5 and strength 1.5.
display::filter shadow(double distance, double size, double strength) {
    return display::filter::drop_shadow({.alpha = 0.5}, size, strength, distance, 45);
}

}  // namespace

std::unique_ptr<font_render> init_fonts() {
    // clang-format off
    const std::pair<std::string_view, font_style> groups[] = {
        // font, size, characters, filters, colour, spacing, padding left, right, top and bottom
        {CONST_FONT_GROUP_INFO_WHITE_14,
         {"info_font", 14, " []/0123456789", {shadow(2, 1, 5)}, WHITE, -1, {1, 2, 5, 2}}},
        {CONST_FONT_GROUP_GAME_WHITE_16,
         {"game_font", 16, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {glow(5, 2)}, WHITE, 0, {2, 2}}},
        {CONST_FONT_GROUP_INFO_WHITE_18,
         {"info_font", 18, " /0123456789", {glow(5, 2)}, WHITE, -1, {1, 1}}},
        {CONST_FONT_GROUP_GAME_WHITE_18,
         {"game_font", 18, "0123456789", {glow(3, 4)}, WHITE, 0, {2, 1}}},
        {CONST_FONT_GROUP_GAME_WHITE_24,
         {"game_font", 24, "%:0123456789", {glow(5, 1.5), shadow(3, 5, 1.5)}, WHITE, -2, {2, 4, 0, 3}}},
        {CONST_FONT_GROUP_GAME_WHITE_20_SMALL_OUTLINE,
         {"game_font", 20, "TAP OCNIUE.tapnywheroscu", {glow(2, 5)}, WHITE, 0, {2, 2}}},
        {CONST_FONT_GROUP_GAME_ORANGE_36,
         {"game_font", 36, "0123456789", {glow(5, 2)}, ORANGE, -1, {2, 2}}},
    };
    // clang-format on

    auto fonts = std::make_unique<font_render>(FRAME_RESCALE_RATIO, MAX_TEXTS, MAX_GLYPHS);
    // The characters are drawn here, so one that is left out of a row has no picture later.
    // Paddings left out of a row are zero: {2, 2} pads left and right only.
    for (const auto& [id, style] : groups) fonts->add_group(id, style);
    return fonts;
}

}  // namespace korvath::common

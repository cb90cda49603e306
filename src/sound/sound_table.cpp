/*
 * Builds the sound manager from a constant table in which a row's position is the sound's id.
 * init_sounds walks the rows from first to last, turns each into a sound object according to its
 * kind, and hands it to the manager, which numbers sounds by the order of adding. The order of the
 * rows is therefore part of the program's meaning and not a matter of layout.
 */
#include <iterator>
#include <string_view>

#include "app/consts.h"
#include "sound/game_sound.h"
#include "sound/sound_manager.h"

namespace korvath::common {
namespace {

enum class kind { effect, looped, overlapping, music };

struct sound_entry {
    std::string_view cls;
    // A row that gives only a name is a plain effect, neither looped nor overlapping.
    kind use = kind::effect;
};

/// In the order of the ids.
constexpr sound_entry SOUND_TABLE[] = {
    {"snd_menu_music", kind::music},
    {"snd_in_game_music", kind::music},
    {"snd_btn_click"},
    {"snd_menu_turning_in"},
    {"snd_menu_turning_out"},
    {"snd_hint_show"},
    {"snd_ach_hint_show"},
    {"snd_game_help"},
    {"snd_wnd_pause"},
    {"snd_wnd_level_completed"},
    {"snd_wnd_level_failed"},
    {"snd_wnd_diamonds"},
    {"snd_wnd_artefact_part_unlocked"},
    {"snd_level_reset"},
    {"snd_player_horse_run", kind::looped},
    {"snd_player_run", kind::looped},
    {"snd_player_jump"},
    {"snd_player_landing"},
    {"snd_player_braking"},
    {"snd_player_sliding"},
    {"snd_player_strike"},
    {"snd_player_obstacle_hit"},
    {"snd_player_death"},
    {"snd_trampoline_jump"},
    {"snd_horse"},
    {"snd_diamond_catch"},
    {"snd_bonus_crash"},
    {"snd_chest_crash"},
    {"snd_obstacle_crash"},
    {"snd_obstacle_moving", kind::overlapping},
    {"snd_switch_turn"},
    {"snd_explosion"},
    {"snd_ach_unlocked"},
    {"snd_zombie_born"},
    {"snd_zombie_death"},
    {"snd_warrior_born"},
    {"snd_warrior_death"},
    {"snd_thunder"},
    {"snd_bat_flapping_wings", kind::looped},
    {"snd_half_arc_crashing"},
    {"snd_fire_shutter_moving"},
    {"snd_fire_shutter_explosion"},
    {"snd_witch_laughing"},
    {"snd_grate_moving"},
    {"snd_final_cut_msg"},
};
// The last id plus one must equal the number of rows: 45 rows need a last id of 44. Only the count
// is checked, so two swapped rows still compile and play in each other's place.
static_assert(std::size(SOUND_TABLE) == CONST_SND_FINAL_CUT_MSG + 1);

constexpr int OVERLAPPING_COPIES = 3;

std::unique_ptr<isound> make_sound(const sound_entry& entry) {
    switch (entry.use) {
        case kind::music: return std::make_unique<game_music>(entry.cls);
        case kind::overlapping:
            return std::make_unique<game_sound_cache>(entry.cls, /*looped=*/false,
                                                      OVERLAPPING_COPIES);
        // Plain and looped effects share one type and differ in the flag alone.
        default: return std::make_unique<game_sound>(entry.cls, entry.use == kind::looped);
    }
}

}  // namespace

std::unique_ptr<sound_manager> init_sounds() {
    auto manager = std::make_unique<sound_manager>(CONST_FRAME_WIDTH);
    for (const auto& entry : SOUND_TABLE) manager->add(make_sound(entry));
    return manager;
}

}  // namespace korvath::common

/*
 * Reads the old state of the save before changing it, because the difference decides which
 * achievements are checked.
 */
#include "flow/level_results.h"

#include <algorithm>

#include "app/user_game_data.h"
#include "flow/achievements_manager.h"

namespace korvath {

void save_level_stats(int level_index, int rank) {
    user_game_data& save = *user_game_data::get_instance();
    achievements_manager& achievements = *achievements_manager::get_instance();

    // Asked before open_level, which would change the answer.
    const bool first_completion = !save.is_unlocked_level(level_index + 1);
    if (first_completion && level_index < common::CONST_MAX_LEVELS) {
        save.open_level(level_index + 1);
    }
    const int best = save.get_level_rank(level_index);
    if (rank > best) save.set_level_rank(level_index, rank);
    // A best of 1 and a rank of 3 give two checks; a negative best counts as 0.
    for (int gem = std::max(best, 0); gem < rank; ++gem) {
        achievements.check(common::CONST_ACH_FLAG_COLLECTED_GEMS);
    }
    if (first_completion) achievements.check(common::CONST_ACH_FLAG_COMPLETED_LEVELS);
}

}  // namespace korvath

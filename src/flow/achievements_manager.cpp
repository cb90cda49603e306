/*
 * Turns progress reports into counted steps and pop-ups, and lays the tiles out as a grid. The
 * grid and the pop-up use the same tile objects, so show dismisses the pop-up before it places
 * them. The tiles are created in id order, which makes an index into m_achs_arr also the row in
 * CONST_ACHIEVEMENTS.
 */
#include "flow/achievements_manager.h"

#include "flow/achievement.h"
#include "flow/achievement_table.h"
#include "flow/achievement_tweens.h"

namespace korvath {

using common::CONST_ACH_MAX;

achievements_manager::achievements_manager(display::node& screen, display::node& pop_up_home)
    : m_desc_tweener(
          std::make_shared<achievement_desc_tweening>(screen.require_child("desc_back"))),
      m_ach_tweening(std::make_shared<achievement_tweening>(pop_up_home)) {
    for (int id = 0; id < CONST_ACH_MAX; ++id) {
        m_achs_arr.push_back(std::make_shared<achievement>(id, m_desc_tweener));
    }
}

void achievements_manager::check(common::progress_flag flag) {
    for (int id = 0; id < CONST_ACH_MAX; ++id) {
        // The order of the two tests matters: inc_action changes the save data, so it may run only
        // where the flag matches.
        if (common::CONST_ACHIEVEMENTS[id].flag != flag || !m_achs_arr[id]->inc_action()) continue;
        m_ach_tweening->add_object(m_achs_arr[id]);
        m_ach_tweening->play();
    }
}

void achievements_manager::show(display::node& container, const grid& layout) {
    hide_achievements();
    m_desc_tweener->reset();
    const achievement& first = *m_achs_arr.front();
    const vec2 pitch = vec2{first.get_width(), first.get_height()} + layout.gap;
    for (int id = 0; id < CONST_ACH_MAX; ++id) {
        const auto& tile = m_achs_arr[id];
        // The integer quotient is the column and the remainder the row: with 4 rows, id 6 goes to
        // column 1, row 2. `rows` must not be 0.
        const vec2 offset{id / layout.rows * pitch.x, id % layout.rows * pitch.y};
        tile->set_placement({.position = layout.origin + offset});
        tile->validate();
        container.add_child(tile);
    }
}

void achievements_manager::hide_achievements() {
    m_ach_tweening->dismiss();
}

void achievements_manager::reset() {
    hide_achievements();
    for (const auto& tile : m_achs_arr) tile->validate();
}

void achievements_manager::destroy() {
    hide_achievements();
    m_desc_tweener->destroy();
    // show left the tiles in the caller's container, so they are taken out here.
    for (const auto& tile : m_achs_arr) tile->detach();
    release_instance();
}

}  // namespace korvath

/*
 * Shows a picture whose covers come off as gems are earned. The gem total is not stored here but
 * summed from the level ranks whenever it is needed, and divided by CONST_PART_COST it gives the
 * number of open parts. validate compares that number with m_num_opened_parts, uncovers what is
 * new and raises m_new_part, which stays up until reset or reset_new_part. Rolling over an
 * unfinished picture pops up a hint borrowed from the clip pool.
 */
#include "flow/artefact_manager.h"

#include <algorithm>
#include <string>

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/consts.h"
#include "app/user_game_data.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

constexpr auto FONT_GROUP = common::CONST_FONT_GROUP_INFO_WHITE_18;
constexpr vec2 HINT_POSITION{395, 360};

}  // namespace

artefact_manager::artefact_manager(std::string_view art_class)
    : m_clip(game_utils::create_sprite(art_class)),
      m_progress_text(font_render::get_instance()->build_and_replace_text(
          FONT_GROUP, *m_clip->require_child<display::text_field>("val"))),
      m_hint(rastr_clips_pool::get_instance()->require_from_pool("artef_hint")),
      m_hint_tweener(
          std::make_shared<obj_tween_simple>(pop_options{.position = HINT_POSITION, .speed = 3})) {
    const auto picture = m_clip->require_child("data_block");
    game_utils::replace_vector_with_rastr_ex(*picture);
    m_on_roll_over.listen(picture->on(display::pointer::roll_over));
    m_on_roll_out.listen(picture->on(display::pointer::roll_out));
    // Only the covers are set here; the progress text is first written by validate.
    uncover(get_diamonds() / CONST_PART_COST);

    m_hint_tweener->set_pointer_input(false);
    add_child(m_clip);
    add_child(m_hint_tweener);
}

int artefact_manager::get_diamonds() {
    int gems = 0;
    for (int level = 0; level < common::CONST_MAX_LEVELS; ++level) {
        // A level that is open but not completed has rank -1 and must not take a gem away: ranks
        // 3, -1 and 2 add up to 5.
        gems += std::max(0, user_game_data::get_instance()->get_level_rank(level));
    }
    return gems;
}

bool artefact_manager::validate() {
    const int gems = get_diamonds();
    // The division drops the remainder: 44 gems pay for 2 parts, 45 for 3. A total that has shrunk
    // covers nothing again; that is left to reset.
    if (gems / CONST_PART_COST > m_num_opened_parts) {
        uncover(gems / CONST_PART_COST);
        m_new_part = true;
    }
    font_render::get_instance()->update_text(
        FONT_GROUP, m_progress_text,
        std::to_string(gems) + "/" + std::to_string(common::CONST_MAX_GEMS));
    // This is the standing flag, not the outcome of this call, so repeated calls go on returning
    // true until the part is marked as seen.
    return m_new_part;
}

void artefact_manager::reset() {
    m_new_part = false;
    uncover(0);
}

void artefact_manager::show_extra_gfx(bool on) {
    m_clip->require_child("base")->set_visible(on);
}

void artefact_manager::destroy() {
    m_on_roll_over.stop();
    m_on_roll_out.stop();
    // The tween goes before its hint returns to the pool, so that it is not still driving a clip
    // that another user may take.
    m_hint_tweener->destroy();
    rastr_clips_pool::get_instance()->back_to_pool(m_hint);
    font_render::get_instance()->release_text(m_progress_text);
    release_instance();
    detach();
}

display::node_ptr artefact_manager::child_by_name(std::string_view name) const {
    return m_clip->child_by_name(name);
}

void artefact_manager::uncover(int parts) {
    m_num_opened_parts = parts;
    const auto picture = m_clip->require_child("data_block");
    for (int part = 1; part <= CONST_NUM_PARTS; ++part) {
        // The numbered clips are covers, so the open parts are the hidden ones: with 3 parts, "p1"
        // to "p3" vanish and "p4" to "p10" stay. Each one is set either way, which lets the same
        // loop cover the picture again.
        picture->require_child("p" + std::to_string(part))->set_visible(part > parts);
    }
}

void artefact_manager::event_roll_over() {
    // At 15 * 10 = 150 gems the picture is complete, and there is nothing left to hint at.
    if (get_diamonds() >= CONST_PART_COST * CONST_NUM_PARTS) return;
    m_hint_tweener->reset();
    m_hint_tweener->add_object(m_hint);
    m_hint_tweener->play();
    game_utils::play_sfx_centered(common::CONST_SND_HINT_SHOW);
}

void artefact_manager::event_roll_out() {
    m_hint_tweener->set_state(base_tween::STATE_HIDE);
}

void rasterise_artefact_button(display::node& look) {
    for (const std::string_view part : {"warn", "base"}) {
        game_utils::replace_child_with_rastr(look, part, /*copy=*/true);
    }
}

}  // namespace korvath

/*
 * Draws one achievement as a tile and counts the steps towards it. The count and the unlocked
 * state live in the save data, not in the object: inc_action writes them, and validate and
 * show_status read them back to set the bar, the text and the status frame. The pointer handlers
 * change only the status frame and the description panel, which the tile is given from outside.
 */
#include "flow/achievement.h"

#include <algorithm>
#include <string>

#include "anm/anm_utils.h"
#include "app/user_game_data.h"
#include "flow/achievement_table.h"
#include "flow/achievement_tweens.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

using common::CONST_ACH_ACTION_COUNT;
using common::CONST_ACH_DESCS;
using common::CONST_ACH_NAMES;

constexpr auto PROGRESS_FONT = common::CONST_FONT_GROUP_INFO_WHITE_14;

// These are the frame numbers of the "status" clip, handed straight to goto_frame_object, so they
// must keep to the order of the art.
enum status_frame { locked = 1, unlocked = 2, locked_touched = 3, unlocked_touched = 4 };

user_game_data& save() {
    return *user_game_data::get_instance();
}

}  // namespace

achievement::achievement(int id, std::shared_ptr<achievement_desc_tweening> description)
    : m_id(id),
      m_desc_tweener(std::move(description)),
      m_gfx(game_utils::create_sprite("ach_obj")) {
    auto& fonts = *font_render::get_instance();
    const auto title = m_gfx->require_child<display::text_field>("text");
    title->set_text(std::string(CONST_ACH_NAMES[id]));
    fonts.bake_and_replace_text(*title);
    m_progress_text = fonts.build_and_replace_text(
        PROGRESS_FONT, *m_gfx->require_child<display::text_field>("val"));
    for (const auto part : {"back", "status", "progress"}) {
        game_utils::replace_child_with_rastr(*m_gfx, part, /*copy=*/true);
    }
    add_child(m_gfx);

    set_pointer_children(false);
    set_hand_cursor(true);
    m_on_roll_over.listen(on(display::pointer::roll_over));
    m_on_roll_out.listen(on(display::pointer::roll_out));
    validate();
}

void achievement::validate() {
    const int target = CONST_ACH_ACTION_COUNT[m_id];
    // Capped for display: a stored count of 7 with a target of 5 reads "[5/5]", and the bar cannot
    // outgrow its full width.
    const int count = std::min(save().get_achievement_count(m_id), target);
    // The 1.0 forces a fractional division: 3 of 15 gives 0.2, where integers would give 0. An
    // unlocked achievement fills the bar whatever its count.
    const double share = save().is_unlocked_achievement(m_id) ? 1 : 1.0 * count / target;
    m_gfx->require_child("progress")->set_scale_x(share);
    font_render::get_instance()->update_text(
        PROGRESS_FONT, m_progress_text,
        "[" + std::to_string(count) + "/" + std::to_string(target) + "]");
    show_status(false);
}

bool achievement::inc_action() {
    if (save().is_unlocked_achievement(m_id)) return false;
    const int count = save().get_achievement_count(m_id) + 1;
    save().set_achievement_count(m_id, count);
    // The count is saved by now, but the tile is not redrawn on a step that does not unlock it; it
    // catches up at the next validate.
    if (count < CONST_ACH_ACTION_COUNT[m_id]) return false;
    save().unlock_achievement(m_id);
    validate();
    return true;
}

void achievement::show_status(bool touched) {
    const status_frame frame = save().is_unlocked_achievement(m_id)
                                   ? (touched ? unlocked_touched : unlocked)
                                   : (touched ? locked_touched : locked);
    game_utils::goto_frame_object(*m_gfx->require_child("status"), frame);
}

void achievement::event_roll_over() {
    // The panel is added to the tile's parent, so the tile must stand in a container when the
    // pointer reaches it.
    m_desc_tweener->show(CONST_ACH_DESCS[m_id], *parent());
    game_utils::play_sfx_centered(common::CONST_SND_HINT_SHOW);
    show_status(true);
}

void achievement::event_roll_out() {
    m_desc_tweener->reset();
    show_status(false);
}

}  // namespace korvath

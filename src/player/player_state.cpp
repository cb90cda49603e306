/*
 * Gives each state its own clip when it is built and makes that clip the knight's picture on
 * entry. The simple strike then watches the clip's frames, hits from the strike frame on and pops
 * itself when the clip is done.
 */
#include "player/player_state.h"

#include "app/consts.h"
#include "app/display_utils.h"
#include "platform/display/stage.h"
#include "player/phys_player.h"
#include "sound/sound_manager.h"

namespace korvath {

// The traits are kept by reference, so they must outlive the state.
player_state_base::player_state_base(phys_player& owner, const state_traits& traits)
    : m_owner(owner),
      m_traits(traits),
      m_clip(game_utils::create_clip(owner.horse_mode() ? traits.horse_clip : traits.clip)) {
    display::stage::get_instance()->prepare(*m_clip);
}

bool player_state_base::activate(const state_entry& /*entry*/) {
    m_owner.attach_visual(m_clip);
    return true;
}

bool player_state_strike_simple::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_on_frame_event.listen(clip().on_frame_event);
    m_strike_lock = false;
    return true;
}

void player_state_strike_simple::deactivate() {
    m_on_frame_event.stop();
}

void player_state_strike_simple::update(double /*dt*/) {
    check_strike();
}

void player_state_strike_simple::event_anim_finish(std::string_view name) {
    if (name != common::CONST_ANM_DONE_PLAYING_EVENT) return;
    // The clip may pass its strike frame and end between two steps; checking here, before the pop,
    // still lands the hit.
    check_strike();
    m_owner.pop_state();
}

void player_state_strike_simple::check_strike() {
    if (get_current_frame() < traits().strike_frame) return;
    m_owner.check_destructible_item();
    // The lock silences only the sound, once per activation.
    if (std::exchange(m_strike_lock, true)) return;
    game_utils::play_sfx_centered(common::CONST_SND_PLAYER_STRIKE);
}

}  // namespace korvath

/*
 * Opens a chest once per replay. A touch only registers the chest with the knight as something to
 * strike; hit() then changes the state, shows the opening, spends the strike sensor and, if there
 * is a gem, sends it flying and activates the targets. reset() brings back the closed look.
 */
#include "items/chest.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/consts.h"
#include "app/display_utils.h"
#include "app/properties.h"
#include "app/random_table.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

using namespace common;

constexpr double CONST_BONUS_PENDULUM_FORCE = 10000;
/// A chest that has fallen this far is lost.
constexpr double ABYSS_Y = 2 * CONST_FRAME_HEIGHT;

// The clip must stand on the open frame before the child is looked up. Null when there is no such
// child or the pool gives no copy; show_open() then uses the open frame of the inactive animation
// instead.
animation_ptr copy_opening(display::clip& clip, int open_frame) {
    clip.goto_and_stop(open_frame);
    const display::node_ptr child = clip.child_by_name("state_active");
    if (!child) return nullptr;
    auto opening = rastr_clips_pool::get_instance()->get_copy_from_pool(child->class_name());
    if (opening) opening->repeat = false;
    return opening;
}

}  // namespace

// The effect clip is chosen by m_pendulum, so that member must stay declared before m_fx_clip.
phys_active_obj_bonus::phys_active_obj_bonus(const placed_item& item)
    : base_phys_interactive_object(item),
      m_own_gem(game_utils::has_property(item.props, "gem")),
      m_pendulum(game_utils::has_property(item.props, "pendulum")),
      m_fx_clip(game_utils::create_clip(m_pendulum ? "fx_bonus_pendulum_hit" : "fx_bonus_hit")),
      m_inactive_state_anm(item.anim),
      m_active_state_anm(copy_opening(*item.clip, STATE_ACTIVE)) {
    if (m_pendulum) m_inactive_state_anm->smoothFrameBitmap = true;
}

void phys_active_obj_bonus::reset() {
    m_state = STATE_INACTIVE;
    m_inactive_state_anm->goto_and_stop(STATE_INACTIVE);
    set_visual(m_inactive_state_anm);
    game_utils::play_clip(*m_fx_clip, false);
    m_fx_clip->detach();
    base_phys_interactive_object::reset();
    if (!m_pendulum) return;
    // One push to a random side, lasting a single frame, sets the pendulum swinging at each
    // replay.
    const double side = get_random() > 0.5 ? 1 : -1;
    apply_global_force_at_pos({side * CONST_BONUS_PENDULUM_FORCE, 0}, {}, FRAME_TIME);
}

void phys_active_obj_bonus::update(double /*dt*/) {
    // Once it is out of the space the first test ends later calls, so a lost chest spends its
    // sensor only once.
    if (!added_to_space() || get_body_y_pos() <= ABYSS_Y) return;
    remove_from_space();
    turn_on_target_sensor(false);
}

bool phys_active_obj_bonus::action(bool entering, phys_player& knight) {
    knight.set_destructible_item(*this, entering);
    // Answering true would spend the chest at the first touch, and activate() would then no longer
    // pass on the knight's leaving.
    return false;
}

bool phys_active_obj_bonus::hit(double /*damage*/) {
    // A chest already open refuses further strikes until reset(), so its gem flies once per
    // replay.
    if (m_state != STATE_INACTIVE) return false;
    m_state = STATE_ACTIVE;
    show_open();
    turn_on_target_sensor(false);
    if (has_gem()) {
        level_services::get_instance()->start_diamond_flying(get_fx_pos());
        activate_targets();
    }
    set_activated_state(true);
    game_utils::play_sfx_centered(m_pendulum ? CONST_SND_BONUS_CRASH : CONST_SND_CHEST_CRASH);
    return true;
}

void phys_active_obj_bonus::show_open() {
    if (m_active_state_anm) {
        game_utils::copy_clip_data(*m_inactive_state_anm, *m_active_state_anm);
        set_visual(m_active_state_anm);
        m_active_state_anm->goto_and_play(1);
    } else {
        m_inactive_state_anm->goto_and_stop(STATE_ACTIVE);
    }
    start_fx(get_fx_pos());
    m_fx_clip->set_position(get_fx_pos());
    add_child(m_fx_clip);
    game_utils::play_clip(*m_fx_clip, true);
}

}  // namespace korvath

/*
 * Moves the knight on ropes and walls by pushing his physics bodies, not by placing him. On a rope
 * each update pulls him up and along, and a strike replaces that with the upward pull alone. A
 * jump off a wall is a single push on entry, after which its update watches for the end and clears
 * the wall state away too.
 */
#include "player/climbing_states.h"

#include "player/ground_states.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "player/player_consts.h"
#include "sound/sound_manager.h"

namespace korvath {

namespace {

using namespace common;
using game_utils::play_sfx_centered;

constexpr vec2 ALONG_A_ROPE{0.1 * CONST_PLAYER_MOVING_FORCE, -CONST_PLAYER_ROPE_ATTRACTING_FORCE};
/// The share of his speed along a rope that he keeps after each step.
constexpr double ROPE_DAMPING = 0.9;
constexpr vec2 WALL_JUMP_PUSH = vec2{0.8, -1} * CONST_PLAYER_JUMP_FORCE;

}  // namespace

void player_state_rope::update(double /*dt*/) {
    m_owner.thrust(ALONG_A_ROPE);
    // Only the horizontal speed is damped. It stops growing once the tenth lost in a step equals
    // what a push adds.
    m_owner.clamp_x_vel(ROPE_DAMPING);
}

bool player_state_rope_strike::activate(const state_entry& entry) {
    m_owner.reset_vel_force();
    m_owner.stop_wheel(true);
    return player_state_strike_simple::activate(entry);
}

void player_state_rope_strike::deactivate() {
    player_state_strike_simple::deactivate();
    // He leaves the strike at rest, and the wheel has to be unlocked or he couldn't roll on along
    // the rope.
    m_owner.reset_vel_force();
    m_owner.stop_wheel(false);
}

void player_state_rope_strike::update(double dt) {
    player_state_strike_simple::update(dt);
    m_owner.thrust({0, -CONST_PLAYER_ROPE_ATTRACTING_FORCE});
    // The horse's placeholder never plays to an end, and nothing else would move him on.
    if (clip().total_frames() == 1) m_owner.pop_state();
}

bool player_state_wall_idle::activate(const state_entry& entry) {
    if (entry.fresh() && level_services::get_instance()->game_state()) {
        m_dust_fx.play(m_owner.get_body_pos(), {-m_owner.get_move_dir(), 1});
        play_sfx_centered(CONST_SND_PLAYER_LANDING);
    }
    return player_state_base::activate(entry);
}

bool player_state_wall_jump::activate(const state_entry& entry) {
    play_sfx_centered(CONST_SND_PLAYER_JUMP);
    // Old speed is dropped first, so that the push gives the same jump however he was moving.
    m_owner.reset_vel_force();
    m_owner.thrust(WALL_JUMP_PUSH);
    return player_state_base::activate(entry);
}

void player_state_wall_jump::update(double /*dt*/) {
    // Read before the pops, which may change his state. The first pop ends this state and the
    // second the wall state below it; a fall then goes on top of what is left, while a spent jump
    // adds nothing.
    const bool falls = m_owner.falling();
    if (!falls && !jump_is_spent(m_owner)) return;
    m_owner.set_action_flag(false);
    m_owner.pop_state();
    m_owner.pop_state();
    if (falls) m_owner.push_state(STATE_FALL);
}

}  // namespace korvath

/*
 * Drives the knight by forces while the physics carries him, from waiting and running to jumps,
 * falls, knocks, turns and death. Activation sets up timers, sounds and the starting push;
 * update() then tests his speed or the time passed and pops the state, so that the one below goes
 * on. The action flag holds a tap that hasn't been used, and several states clear it so that it
 * can't set off a strike later.
 */
#include "player/ground_states.h"

#include "player/level_services.h"
#include "player/phys_player.h"
#include "player/player_consts.h"
#include "scn/game_scene.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

using namespace common;
using game_utils::play_sfx_centered;

constexpr vec2 JUMP_PUSH = vec2{0.5, -1} * CONST_PLAYER_JUMP_FORCE;
constexpr vec2 SLIDE_PUSH = vec2{1, 0.1} * CONST_PLAYER_SLIDING_FORCE;
constexpr double BRAKING_FORCE = 0.1 * CONST_PLAYER_MOVING_FORCE;
// Presses him onto the ground as he runs; a strike on the run goes without it.
constexpr double RUNNING_DOWNFORCE = 100;
/// In pixels per second: any slower, and he is neither rising nor sinking.
constexpr double LEAST_VERTICAL_SPEED = 0.1;

level_services& level() {
    // The pointer isn't checked, so the level must exist before these states use it.
    return *level_services::get_instance();
}

/// One step of running. Halving his speed after every push is what gives him a top speed.
void run_on(phys_player& knight, double downforce) {
    knight.thrust({CONST_PLAYER_MOVING_FORCE, downforce});
    if (knight.falling()) knight.push_state(state_id::STATE_FALL);
    // His speed settles where the half that is lost equals what a push adds. The cut is made even
    // in the step that pushes the fall.
    knight.clamp_x_vel(0.5);
}

}  // namespace

bool jump_is_spent(const phys_player& knight) {
    // The sign doesn't matter: 0.05 up or down counts as spent, 0.1 doesn't.
    return std::abs(knight.get_vy()) < LEAST_VERTICAL_SPEED;
}

bool player_state_idle::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_owner.reset_vel_force();
    m_owner.enable(true);
    return true;
}

void player_state_idle::deactivate() {
    level().show_get_ready_msg(false);
}

bool player_state_run::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    // Dust and thud belong to a real landing: he comes from a fall, no longer sinks, and the level
    // is being played. The footsteps start in any case.
    if (entry.prev_state_id == STATE_FALL && m_owner.get_vy() <= 0 && level().game_state()) {
        m_dust_fx.play(m_owner.get_body_pos(), clip().placement().scale);
        play_sfx_centered(CONST_SND_PLAYER_LANDING);
    }
    play_sfx_centered(footsteps());
    return true;
}

void player_state_run::deactivate() {
    // The sound is looked up again through horse_mode(), so the mode must be the same as on entry,
    // or the other sound would be stopped.
    sound_manager::get_instance()->stop_sound(footsteps());
}

void player_state_run::update(double /*dt*/) {
    run_on(m_owner, RUNNING_DOWNFORCE);
}

sound_id player_state_run::footsteps() const {
    return m_owner.horse_mode() ? CONST_SND_PLAYER_HORSE_RUN : CONST_SND_PLAYER_RUN;
}

void player_state_run_strike::update(double dt) {
    player_state_strike_simple::update(dt);
    run_on(m_owner, 0);
}

bool player_state_jump::activate(const state_entry& entry) {
    if (!m_owner.check_ground()) return true;
    play_sfx_centered(CONST_SND_PLAYER_JUMP);
    player_state_base::activate(entry);
    // Cleared before the push, so that running speed doesn't add to the jump.
    m_owner.reset_vel_force();
    m_owner.thrust(JUMP_PUSH);
    return true;
}

void player_state_jump::update(double /*dt*/) {
    const bool falls = m_owner.falling();
    const bool spent = jump_is_spent(m_owner);
    // A tap made too early leaves the flag set and is tried again in each update until
    // can_apply_action() agrees.
    const bool strikes = !falls && !spent && m_owner.get_action_flag() && can_apply_action();
    if (!falls && !spent && !strikes) return;
    m_owner.set_action_flag(false);
    m_owner.pop_state();
    // A strike goes on top of a fall, so that he falls on when it ends. A spent jump pushes
    // nothing and uncovers the state below.
    if (falls || strikes) m_owner.push_state(STATE_FALL);
    if (strikes) m_owner.push_state(STATE_JUMP_STRIKE);
}

void player_state_fall::update(double /*dt*/) {
    if (m_owner.get_vy() <= 0) m_owner.pop_state();
}

bool player_state_bounce::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_timer = 0;
    m_owner.set_action_flag(false);
    // He may have been hit while flying along a path, and only the physics can knock him back.
    m_owner.set_kinematic_state(false);
    if (!entry.fresh()) return true;
    // The hit shows at his leading edge: facing left with a wheel radius of 12, that is 12 to the
    // left of his centre.
    const vec2 front{m_owner.get_move_dir() * m_owner.get_wheel_radius(), 0};
    m_hit_fx.play(m_owner.get_body_pos() + front);
    play_sfx_centered(CONST_SND_PLAYER_OBSTACLE_HIT);
    if (m_owner.horse_mode()) play_sfx_centered(CONST_SND_HORSE);
    return true;
}

void player_state_bounce::update(double dt) {
    m_timer += dt;
    // Both must hold: the time is up and he isn't sinking. A knock in the air thus lasts until he
    // stops coming down.
    if (m_timer <= CONST_PLAYER_BOUNCE_TIME || m_owner.get_vy() > 0) return;
    m_owner.reset_vel_force();
    m_owner.set_action_flag(false);
    m_owner.pop_state();
}

bool player_state_sliding::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_timer = 0;
    m_owner.reset_vel_force();
    m_owner.thrust(SLIDE_PUSH);
    play_sfx_centered(CONST_SND_PLAYER_SLIDING);
    return true;
}

void player_state_sliding::update(double dt) {
    m_timer += dt;
    if (m_timer > CONST_PLAYER_SLIDING_TIME) m_owner.pop_state();
}

bool player_state_turning::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_owner.set_action_flag(false);
    // An entry without an order keeps the direction from before.
    if (const auto* order = std::get_if<turn>(&entry.data)) m_turn_dir = order->direction;
    return true;
}

void player_state_turning::update(double dt) {
    // The product is positive only when he already moves the new way. With a direction of 1, a
    // speed of -40 gives -40 and he is pushed on; at 3 he turns. Standing still gives 0, which
    // still pushes.
    if (m_owner.get_vx() * m_turn_dir > 0) {
        // The level is told only if he really changed direction.
        if (m_owner.change_direction(m_turn_dir)) level().set_level_direction(m_turn_dir);
        // Called last, since the subclasses leave the state here.
        turned();
    } else {
        m_owner.apply_global_force_at_pos({BRAKING_FORCE * m_turn_dir, 0}, {}, dt);
    }
}

bool player_state_braking::activate(const state_entry& entry) {
    if (entry.fresh() && level().game_state()) play_sfx_centered(CONST_SND_PLAYER_BRAKING);
    return player_state_turning::activate(entry);
}

void player_state_braking::turned() {
    m_owner.pop_state();
    sound_manager::get_instance()->stop_sound(CONST_SND_PLAYER_BRAKING);
}

void player_state_cinematic_turn::turned() {
    m_owner.pop_to_state(STATE_IDLE);
    m_owner.stop_controls();
}

bool player_state_dying::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    m_timer = 0;
    m_owner.set_action_flag(false);
    m_owner.set_kinematic_state(false);
    // Pins both bodies where they are, so gravity can't pull him down while the timer runs.
    m_owner.stop_move(true);
    m_owner.reset_vel_force();
    level().knight_died();
    play_sfx_centered(CONST_SND_PLAYER_DEATH);
    return true;
}

void player_state_dying::update(double dt) {
    m_timer += dt;
    // The timer keeps growing, so the two calls below are repeated in each later update of this
    // state.
    if (m_timer <= CONST_PLAYER_DEATH_TIMEOUT) return;
    m_owner.set_visible(false);
    game_scene::get_instance()->set_action(scene_consts::CONST_ACTION_LEVEL_FAILED);
}

}  // namespace korvath

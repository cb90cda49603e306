/*
 * Steers the knight by changing his states as he enters and leaves a zone. Rope, wall and handhold
 * first take him back to running and then push a state of their own, while the turning sensors
 * push a state on top of what he is doing. The obstacles bounce him. The action and trampoline
 * sensors change no state themselves: they store an offer with the knight on entry and withdraw it
 * when he leaves.
 */
#include "sensors/steering_sensors.h"

#include "app/display_utils.h"
#include "app/properties.h"
#include "app/random_table.h"
#include "player/flight_states.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "player/player_consts.h"
#include "scn/game_camera.h"
#include "sensors/phys_sensor.h"

namespace korvath {
namespace {

using namespace common;
using enum state_id;

// The trampoline's keys.
constexpr std::string_view CONST_PROP_JUMP_HEIGHT = "jheight";
constexpr std::string_view CONST_PROP_JUMP_PIX_SEC = "jpixsec";

// The pushes with which he comes off a rope, and slips off the last handhold.
constexpr vec2 OFF_A_ROPE = vec2{0.01, 1} * CONST_PLAYER_ROPE_JUMPING_OFF_FORCE;
// Mostly sideways, with 15% of the force on the vertical axis; the rope's push is almost purely
// vertical, with 1% sideways.
constexpr vec2 OFF_A_HANDHOLD = vec2{1, 0.15} * CONST_PLAYER_HANDHOLD_JUMPING_OFF_FORCE;

/// Ends whatever he was doing, and drops a tap that was meant for it.
void take_over(phys_player& knight, state_id next, const state_data& data = {}) {
    // Popping first means that `next` is pushed onto running and not onto a half-finished action.
    knight.pop_to_state(STATE_RUN);
    knight.set_action_flag(false);
    knight.push_state(next, data);
}

}  // namespace

void sensor_rope::enter(phys_player& knight, phys_sensor& /*owner*/) {
    take_over(knight, STATE_ROPE_MOVE);
}

void sensor_rope::leave(phys_player& knight) {
    take_over(knight, STATE_FALL);
    // The vertical speed is reversed, not cleared, before the push: a vy of -3 becomes 3.
    knight.set_vy(-knight.get_vy());
    knight.thrust(OFF_A_ROPE);
}

// He faces against the host while the force in `update` points along it. With a host direction of
// 1 he looks towards -1 and is pressed towards +x. He is taken back to running before the turn, so
// that the turn is done before the wall state begins.
void sensor_wall::enter(phys_player& knight, phys_sensor& owner) {
    m_player = &knight;
    m_direction = owner.get_direction();
    knight.pop_to_state(STATE_RUN);
    knight.change_direction(-m_direction);
    take_over(knight, STATE_WALL_IDLE);
}

// The pointer is cleared before the state is checked, so the pressing ends even if he has already
// left the idle state by himself. In that case his new state is kept; otherwise he falls.
void sensor_wall::leave(phys_player& knight) {
    m_player = nullptr;
    if (knight.get_state_id() != STATE_WALL_IDLE) return;
    knight.pop_state();
    knight.push_state(STATE_FALL);
}

void sensor_wall::update(double dt) {
    if (!m_player) return;
    m_player->apply_global_force_at_pos({m_direction * CONST_PLAYER_WALL_FORCE, 0}, {}, dt);
}

// A bouncing knight is not caught, and nothing changes either when the host yields no handhold
// data.
void sensor_handhold::enter(phys_player& knight, phys_sensor& owner) {
    if (knight.get_state_id() == STATE_BOUNCE) return;
    if (const auto caught = handhold::of(&owner)) take_over(knight, STATE_HANDHOLD_IDLE, *caught);
}

// He falls only if he is still hanging with no next handhold chosen. An id of 0 or more means that
// he is on his way to another one, and a fall would break that off. The cast gives null when
// another state is active.
void sensor_handhold::leave(phys_player& knight) {
    const auto* hanging = dynamic_cast<player_state_handhold_idle*>(knight.get_active_state());
    if (!hanging || hanging->get_next_handhold_id() >= 0) return;
    take_over(knight, STATE_FALL);
    // Clears his motion before the push, unlike the rope, where the old vertical speed is carried
    // over.
    knight.reset_vel_force();
    knight.thrust(OFF_A_HANDHOLD);
}

sensor_turn::sensor_turn(to side, state_id by)
    : m_direction(side == to::right ? phys_player::MOVE_RIGHT : phys_player::MOVE_LEFT),
      m_turning_state(by) {}

void sensor_turn::enter(phys_player& knight, phys_sensor& /*owner*/) {
    // Without this check he would go through the turning state only to end up running the same
    // way.
    if (knight.get_move_dir() == m_direction) return;
    knight.push_state(m_turning_state, turn{m_direction});
}

// Both tests must fail before he turns. With host and level both at 1, a knight heading -1 brakes
// and turns to 1. With the host at 1 and the level at -1, the same knight is let through, as he
// follows the level.
void sensor_direction::enter(phys_player& knight, phys_sensor& owner) {
    const double heading = knight.get_move_dir();
    if (heading == owner.get_direction()) return;
    if (heading == level_services::get_instance()->get_level_direction()) return;
    knight.push_state(STATE_BRAKING, turn{owner.get_direction()});
}

void sensor_level_direction::enter(phys_player& /*knight*/, phys_sensor& owner) {
    // `sensor_direction` compares the knight's heading with this value from now on.
    level_services::get_instance()->set_level_direction(owner.get_direction());
    game_camera::get_instance()->set_target_x_direction(owner.get_direction());
}

void sensor_player_action::enter(phys_player& knight, phys_sensor& owner) {
    if (m_direction_mode && knight.get_move_dir() != owner.get_direction()) return;
    const bool has_choice = m_alt_action != STATE_NONE && !knight.horse_mode();
    // The random number is drawn only if there is a choice, so a rider, or a sensor without an
    // alternative, takes nothing from the random source. A draw of 0.5 or less picks the
    // alternative.
    knight.set_overlapped_action(has_choice && get_random() <= 0.5 ? m_alt_action : m_action);
    m_active = true;
}

void sensor_player_action::leave(phys_player& knight) {
    // Withdraws only an offer that this sensor made. A knight turned away by direction mode leaves
    // without wiping an offer that another zone gave him.
    if (std::exchange(m_active, false)) knight.set_overlapped_action(STATE_NONE);
}

void sensor_low_obstacle::enter(phys_player& knight, phys_sensor& /*owner*/) {
    if (knight.get_state_id() != STATE_SLIDING) set_bounce_state(knight);
}

void sensor_obstacle::enter(phys_player& knight, phys_sensor& owner) {
    if (knight.get_move_dir() == owner.get_direction()) set_bounce_state(knight);
}

// The arc is read once, and `launch` hands out the same values each time. Without the keys, the
// speed falls back to the player constant and the height to -1.
void sensor_trampoline::init(phys_sensor& owner, std::string_view props) {
    m_clip = owner.require_live_clip();
    m_arc = {owner.get_target_id(),
             game_utils::get_property(props, CONST_PROP_JUMP_PIX_SEC,
                                      CONST_PLAYER_TRAMPOLINE_JUMP_SPEED_PIX_SEC),
             game_utils::get_property(props, CONST_PROP_JUMP_HEIGHT, -1)};
}

void sensor_trampoline::enter(phys_player& knight, phys_sensor& /*owner*/) {
    set_state(STATE_OVER);
    // The knight gets this object as a `trampoline`, so that the jump state can call `launch` when
    // the offer is taken.
    knight.set_overlapped_action(STATE_TRAMPOLINE_JUMP, static_cast<trampoline*>(this));
}

void sensor_trampoline::leave(phys_player& knight) {
    // After a launch the action frame stays up when he leaves; the next entry or a reset replaces
    // it.
    if (m_state != STATE_ACTION) set_state(STATE_IDLE);
    knight.set_overlapped_action(STATE_NONE);
}

trampoline::arc sensor_trampoline::launch() {
    set_state(STATE_ACTION);
    return m_arc;
}

// The enum value is itself the frame number, so `STATE_OVER` shows frame 2. The child "anm" is
// looked up after the jump because each frame may hold a different one, or none.
void sensor_trampoline::set_state(state value) {
    m_state = value;
    m_clip->goto_and_stop(value);
    const auto motion = m_clip->find_child<display::clip>("anm");
    if (motion && motion->total_frames() > 1) game_utils::play_clip(*motion, true);
}

}  // namespace korvath

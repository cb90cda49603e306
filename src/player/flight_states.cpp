/*
 * Carries the knight along a path that he owns, while a flight keeps the time: a jump lays out the
 * path and starts its flight, and each update turns the elapsed share into a place on the path.
 * Strikes and the trampoline fall don't lay out a path. They copy the jump's flight at another
 * speed and keep the position, so the path must stay as it is between those states. Leaving the
 * kinematic state hands him back to the physics.
 */
#include "player/flight_states.h"

#include "app/easing.h"
#include "player/phys_player.h"
#include "player/player_consts.h"
#include "scn/effects.h"
#include "scn/game_scene.h"
#include "scn/joints.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

using namespace common;
using game_utils::play_sfx_centered;

/// He is holding on once he is this near to the grip.
constexpr double GRIP_REACH = 5;
// The y axis points down, so this throws him well to the side and slightly downwards.
constexpr vec2 OFF_THE_LAST_HANDHOLD = vec2{1.1, 0.15} * CONST_PLAYER_HANDHOLD_JUMPING_OFF_FORCE;
constexpr double TRAMPOLINE_FALL_SPEED = 1.4 * CONST_PLAYER_TRAMPOLINE_JUMP_SPEED_PIX_SEC;

// The cast is unchecked: State must be the class that really sits in that slot. The result refers
// to the other state's own flight, so callers copy what they want to change.
template <class State>
const flight& flight_of(const phys_player& knight, state_id slot) {
    return static_cast<const State&>(knight.get_state(slot)).get_flight();
}

/// One step between handholds. The easing ends short of the curve's end, where he is let go.
void swing_on(phys_player& knight, flight& swing, double dt) {
    // The easing is given a length of 1.5 but time stops at 1. At 0.75 he is 0.75 of the way
    // along, and at 1 he would be at about 0.89.
    if (swing.advance(dt)) {
        knight.set_path_pos(ease_quad_out(swing.get_path_pos(), 0, 1, 1.5));
    } else {
        knight.set_kinematic_state(false);
    }
}

/// The steeper the way, the higher the arc that a trampoline chooses.
double natural_height(vec2 way) {
    // A level way of 200 gives 400 - 300 = 100, and one of 200 straight up gives 400. The result
    // is never less than half the length of the way.
    return 2 * way.length() - 1.5 * std::abs(way.x);
}

}  // namespace

bool flight::advance(double dt) {
    // Progress is the share of the straight distance covered: 400 pixels at 800 per second take
    // half a second, however long the curve is. The test for zero also keeps the division valid.
    m_timer = m_dist > 0 ? m_timer + dt * m_pix_sec / m_dist : 1;
    return m_timer < 1;
}

bool player_state_flight_strike::activate(const state_entry& entry) {
    const flight& jump = interrupted_flight();
    // Distance and progress are copied and the speed is halved, so he goes on from the same point
    // without a leap. The jump's own flight keeps its full speed.
    m_flight = jump.at_speed(jump.get_pix_sec() / 2);
    m_owner.set_kinematic_state(true, path_pos::kept);
    return player_state_strike_simple::activate(entry);
}

void player_state_flight_strike::deactivate() {
    player_state_strike_simple::deactivate();
    m_owner.set_kinematic_state(false, path_pos::kept);
}

bool player_state_handhold_idle::activate(const state_entry& entry) {
    // A handhold comes with the entry only when he has just caught one. Otherwise the old grip and
    // m_captured stay, and he isn't drawn in again.
    if (const auto* caught = std::get_if<handhold>(&entry.data)) {
        m_handhold = *caught;
        m_captured = false;
        m_owner.reset_vel_force();
    }
    m_owner.set_static_state(true);
    return player_state_base::activate(entry);
}

void player_state_handhold_idle::deactivate() {
    m_owner.set_static_state(false);
}

void player_state_handhold_idle::update(double dt) {
    if (m_captured) return;
    const vec2 way = m_handhold.grip - m_owner.get_body_pos();
    if (way.length() > GRIP_REACH) {
        // Each step aims at half of what is left. If he gets there each time, 80 pixels become 40,
        // 20, 10 and 5, and 5 already counts as holding on.
        m_owner.update_kinematic_data(dt, m_owner.get_body_pos() + way / 2, std::nullopt);
    } else {
        m_captured = true;
        // Drops the speed given by the last pull, which would carry him past the grip.
        m_owner.reset_vel_force();
    }
}

int player_state_handhold_idle::get_next_handhold_id() const {
    return m_handhold.neighbour(m_owner.get_move_dir());
}

bool player_state_handhold_jump::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    play_sfx_centered(CONST_SND_PLAYER_JUMP);
    const int target =
        static_cast<player_state_handhold_idle&>(m_owner.get_state(STATE_HANDHOLD_IDLE))
            .get_next_handhold_id();
    // No handhold lies ahead. The kinematic state is ended by hand, because this entry is refused,
    // and before the thrust, so that the push acts on a body that obeys the physics.
    if (target < 0) {
        deactivate();
        m_owner.thrust(OFF_THE_LAST_HANDHOLD);
        return false;
    }
    aim_at(target);
    m_owner.set_kinematic_state(true);
    return true;
}

void player_state_handhold_jump::aim_at(int handhold_id) {
    const auto target =
        handhold::of(game_scene::get_instance()->find_object<base_phys_object>(handhold_id));
    const vec2 start = m_owner.get_body_pos();
    // If the target can't be found, the way is zero, the flight has no length, and the first
    // update lets him go.
    const vec2 way = target ? target->grip - start : vec2{};
    // The absolute value makes the curve rise in both directions: level ways of (100, 0) and
    // (-100, 0) both give (0, -100) times the factor.
    const vec2 bulge = vec2{-way.y, -std::abs(way.x)} * CONST_PLAYER_HANDHOLD_JUMP_CURVATURE_FACTOR;
    m_owner.get_path().assign(start, start + way / 2 + bulge, start + way);
    m_flight = {way.length(), CONST_PLAYER_HANDHOLD_JUMP_SPEED_PIX_SEC};
}

void player_state_handhold_jump::deactivate() {
    m_owner.set_kinematic_state(false);
}

void player_state_handhold_jump::update(double dt) {
    swing_on(m_owner, m_flight, dt);
    // He missed the handhold and has come down on his feet.
    if (m_flight.get_path_pos() >= 1 && m_owner.check_ground()) m_owner.pop_to_state(STATE_RUN);
}

// Coming back from a strike, the jump measures its distance from where he is by then, so a second
// strike may be refused because too little is left.
bool player_state_handhold_jump::can_apply_action() const {
    return m_flight.get_distance() >= CONST_PLAYER_HANDHOLD_JUMP_STRIKE_MIN_DIST &&
           m_flight.get_path_pos() < CONST_PLAYER_HANDHOLD_JUMP_STRIKE_MIN_POS;
}

const flight& player_state_handhold_jump_strike::interrupted_flight() const {
    return flight_of<player_state_handhold_jump>(m_owner, STATE_HANDHOLD_JUMP);
}

void player_state_handhold_jump_strike::update(double dt) {
    player_state_flight_strike::update(dt);
    swing_on(m_owner, m_flight, dt);
}

player_state_trampoline_jump::player_state_trampoline_jump(phys_player& owner,
                                                           const state_traits& traits)
    : player_state_base(owner, traits),
      m_trail_fx(std::make_shared<game_trail_fx>(
          "fx_knight_fly_PARTICLE",
          game_trail_fx::emitter{.particles = 10, .births_per_second = 10, .scatter = 10})) {}

player_state_trampoline_jump::~player_state_trampoline_jump() {
    m_trail_fx->destroy();
    m_trail_fx->detach();
}

// There are three ways in. With a trampoline in the entry he takes off on a new arc; back from the
// strike he adopts its progress, say 0.45, but keeps the jump's own distance and speed; any other
// entry is refused with the flight rewound.
bool player_state_trampoline_jump::activate(const state_entry& entry) {
    player_state_base::activate(entry);
    start_trail();
    if (auto* const* springboard = std::get_if<trampoline*>(&entry.data)) {
        take_off((*springboard)->launch());
    } else if (entry.prev_state_id == STATE_TRAMPOLINE_JUMP_STRIKE) {
        m_flight.set_path_pos(
            flight_of<player_state_trampoline_jump_strike>(m_owner, entry.prev_state_id)
                .get_path_pos());
    } else {
        m_flight.set_path_pos(0);
        return false;
    }
    // This follows take_off(), which lays out the path that he is now put on.
    m_owner.set_kinematic_state(true, entry.fresh() ? path_pos::rewound : path_pos::kept);
    return true;
}

void player_state_trampoline_jump::start_trail() {
    game_scene::get_instance()->get_background_root().add_child(m_trail_fx);
    m_trail_fx->set_target(m_owner.get_visual());
    m_trail_fx->start();
}

void player_state_trampoline_jump::take_off(const trampoline::arc& arc) {
    play_sfx_centered(CONST_SND_TRAMPOLINE_JUMP);
    const auto* landing = game_scene::get_instance()->find_object<point_obj>(arc.landing_id);
    const vec2 start = m_owner.get_body_pos();
    const vec2 way = landing ? landing->get_pos() - start : vec2{};
    // A negative height asks for one to suit the way. It is subtracted below, since up is
    // negative.
    const double height = arc.mid_point_height < 0 ? natural_height(way) : arc.mid_point_height;
    m_owner.get_path().assign(start, start + way / 2 - vec2{0, height}, start + way);
    m_flight = {way.length(), arc.pix_sec};
}

void player_state_trampoline_jump::deactivate() {
    // The position is kept for the strike or the fall that may take over the same path.
    m_owner.set_kinematic_state(false, path_pos::kept);
}

void player_state_trampoline_jump::update(double dt) {
    if (!m_flight.advance(dt)) {
        // Being past the middle isn't enough: towards a higher landing he still rises there, so he
        // must also be sinking. The jump is popped before the fall is pushed, so that the fall
        // replaces it and doesn't return to it.
        m_owner.pop_state();
    } else if (m_flight.get_path_pos() > 0.5 && m_owner.get_vy() > 0) {
        m_owner.pop_state();
        m_owner.push_state(STATE_TRAMPOLINE_FALL);
    } else {
        m_owner.set_path_pos(m_flight.get_path_pos());
    }
    m_trail_fx->update(dt);
}

bool player_state_trampoline_jump::can_apply_action() const {
    return m_flight.get_distance() >= CONST_PLAYER_TRAMPOLINE_JUMP_STRIKE_MIN_DIST &&
           m_flight.get_path_pos() < CONST_PLAYER_TRAMPOLINE_JUMP_STRIKE_MIN_POS;
}

const flight& player_state_trampoline_jump_strike::interrupted_flight() const {
    return flight_of<player_state_trampoline_jump>(m_owner, STATE_TRAMPOLINE_JUMP);
}

void player_state_trampoline_jump_strike::update(double dt) {
    player_state_flight_strike::update(dt);
    if (m_flight.advance(dt)) {
        m_owner.set_path_pos(m_flight.get_path_pos());
    } else {
        m_owner.set_kinematic_state(false);
    }
}

bool player_state_trampoline_fall::activate(const state_entry& entry) {
    // The jump has been popped by now, but its state object still holds the flight, with the
    // progress it had reached.
    m_flight = flight_of<player_state_trampoline_jump>(m_owner, STATE_TRAMPOLINE_JUMP)
                   .at_speed(TRAMPOLINE_FALL_SPEED);
    m_owner.set_kinematic_state(true, path_pos::kept);
    return player_state_base::activate(entry);
}

void player_state_trampoline_fall::deactivate() {
    m_owner.set_kinematic_state(false);
    // Without this he would keep the speed of the flight and shoot on past the landing point.
    m_owner.reset_vel_force();
}

void player_state_trampoline_fall::update(double dt) {
    if (m_flight.advance(dt)) {
        m_owner.set_path_pos(m_flight.get_path_pos());
    } else {
        m_owner.pop_state();
    }
}

}  // namespace korvath

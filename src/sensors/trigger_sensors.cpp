/*
 * Implements hazards, switches and goals as behaviours that act on the level, the scene or the
 * host's targets. Those with a look fetch it in `init`, put it back to its start in `reset`, and,
 * where they move, advance it in `update`. The breakable wall works in two steps: entry notes the
 * target and registers the host with the knight, and a later `hit` does the breaking.
 */
#include "sensors/trigger_sensors.h"

#include "anm/anm_utils.h"
#include "app/consts.h"
#include "app/display_utils.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "scn/game_scene.h"
#include "scn/phys_destructible_object.h"
#include "sensors/phys_sensor.h"
#include "sensors/steering_sensors.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

using namespace common;
using namespace scene_consts;
using game_utils::CURRENT_FRAME;

constexpr double CONST_DESTRUCTIBLE_OBJECT_FORCE = 11000;
constexpr double GEM_BOB_RATE = 7;  // Radians per second.
constexpr double GEM_BOB_HEIGHT = 10;

}  // namespace

void sensor_danger::init(phys_sensor& owner, std::string_view /*props*/) {
    m_look = owner.get_visual();
}

// Only an `animation` is given a random frame; for another kind of look the cast gives null and it
// stays as it is.
void sensor_danger::reset() {
    // Neighbouring hazards should not move in step.
    if (auto* look = dynamic_cast<animation*>(m_look.get())) look->goto_and_play_random_frame();
}

void sensor_danger::freeze(bool stop_anim) {
    game_utils::play_object(*m_look, !stop_anim, CURRENT_FRAME);
}

void sensor_danger::enter(phys_player& /*knight*/, phys_sensor& /*owner*/) {
    level_services::get_instance()->dec_health(CONST_HEALTH_FULL);
}

// Answers entries only, and only from an activator aimed at this host: a relay with id 12 needs an
// activator whose target id is 12. The result of the target call goes back to
// `phys_sensor::activate`, where true marks the host as spent.
bool sensor_activator::activate(bool entering, bool flag, base_object* activator,
                                phys_sensor& owner) {
    if (!entering || !activator || activator->get_target_id() != owner.get_id()) return false;
    return owner.activate_targets_ex(flag);
}

// The guard starts out disabled, so it works only once a reset has run.
void sensor_destructible_object::reset() {
    m_enable = true;
    m_target_id = NO_ID;
    m_hit_fx.hide();
}

// A knight who is not striking is bounced, yet the host is registered with him in either case, so
// that a strike begun afterwards can still reach `hit`.
void sensor_destructible_object::enter(phys_player& knight, phys_sensor& owner) {
    if (!m_enable) return;
    if (!knight.strike_state()) set_bounce_state(knight);
    m_target_id = owner.get_target_id();
    knight.set_destructible_item(owner, true);
}

// Breaks the wall, then triggers the sensor that the wall targets. False means that the wall or a
// sensor with a `sensor_player_action` was not found; the guard then stays enabled.
bool sensor_destructible_object::hit() {
    game_scene& scene = *game_scene::get_instance();
    phys_player& knight = *phys_player::get_instance();
    const double direction = knight.get_move_dir();

    // The debris action goes out before the force, which acts on the pieces.
    scene.set_target_action(m_target_id, CONST_ACTION_DEBRIS);
    auto* wall = scene.find_object<phys_destructible_object>(m_target_id);
    if (!wall) return false;
    game_utils::play_sfx_centered(CONST_SND_OBSTACLE_CRASH);
    wall->apply_force_to_debrises({direction * CONST_DESTRUCTIBLE_OBJECT_FORCE, 0});

    auto* offer = scene.find_object<phys_sensor>(wall->get_target_id());
    if (!offer || !dynamic_cast<sensor_player_action*>(offer->get_func_object())) return false;
    offer->start(false, &knight);
    offer->set_action(CONST_ACTION_ACTIVATE, 1);
    // Entries are ignored from here until the next reset.
    m_enable = false;
    m_target_id = NO_ID;
    // Three wheel radii ahead of him: with a radius of 20 and a heading of -1 the offset is -60.
    const vec2 sword_tip{direction * knight.get_wheel_radius() * 3, 0};
    m_hit_fx.play(knight.get_body_pos() + sword_tip, {direction, 1});
    return true;
}

void sensor_level_completed::enter(phys_player& knight, phys_sensor& /*owner*/) {
    knight.set_visible(false);
    game_scene::get_instance()->set_action(CONST_ACTION_LEVEL_COMPLETED);
}

void sensor_diamond::init(phys_sensor& owner, std::string_view /*props*/) {
    // The body would pull the clip back to its own place after every bob.
    owner.get_body().set_visual_sync({});
    m_clip = owner.require_live_clip();
    // Each bob is computed from this height and not from the last position, so errors do not add
    // up.
    m_pos_y = m_clip->y();
}

void sensor_diamond::reset() {
    m_anm_timer = 0;
    m_clip->set_y(m_pos_y);
    m_clip->set_visible(true);
    game_utils::play_clip(*m_clip, true, CURRENT_FRAME);
}

// A caught gem is hidden and stays put. After 0.1 s the timer is 0.7, which shifts the clip by 10
// * sin(0.7), about 6.4; a full bob takes about 0.9 s.
void sensor_diamond::update(double dt) {
    if (!m_clip->visible()) return;
    m_anm_timer += GEM_BOB_RATE * dt;
    m_clip->set_y(m_pos_y + GEM_BOB_HEIGHT * std::sin(m_anm_timer));
}

void sensor_diamond::freeze(bool stop_anim) {
    game_utils::play_clip(*m_clip, !stop_anim, CURRENT_FRAME);
}

void sensor_diamond::enter(phys_player& /*knight*/, phys_sensor& /*owner*/) {
    m_clip->set_visible(false);
    // The flight starts from where the bob had the gem at that moment.
    level_services::get_instance()->start_diamond_flying(m_clip->position());
}

void sensor_toggle::init(phys_sensor& owner, std::string_view /*props*/) {
    m_handle = owner.require_live_clip()->child_by_name("handle");
    if (m_handle) m_handle_init_angle = m_handle->rotation();
}

void sensor_toggle::reset() {
    m_swinging = false;
    swing_to(0);
}

void sensor_toggle::enter(phys_player& /*knight*/, phys_sensor& owner) {
    m_swinging = true;
    m_timer = 0;
    game_utils::play_sfx_centered(CONST_SND_SWITCH_TURN);
    owner.activate_targets();
}

void sensor_toggle::update(double dt) {
    if (!m_swinging) return;
    // The cap makes the last step land exactly on 1, so the handle ends at the mirrored angle
    // whatever the frame time, and the swing then switches itself off.
    swing_to(std::min(m_timer + dt, 1.0));
    m_swinging = m_timer < 1;
}

void sensor_toggle::swing_to(double seconds) {
    m_timer = seconds;
    // Fast at first, slow at the end. From 40 degrees, half a second gives eased = 0.75 and an
    // angle of -20; a full second gives -40. At 0 the handle is back at its initial angle, which
    // `reset` relies on.
    const double eased = seconds * (2 - seconds);
    if (m_handle) m_handle->set_rotation(m_handle_init_angle * (1 - 2 * eased));
}

}  // namespace korvath

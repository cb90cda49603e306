/*
 * Runs decor that stays at rest until a message switches it on. The plain kinds change or play
 * their clip and wait for a reset or, for the sign, a switch-off. The timed kinds share one frame
 * loop: activate starts the clock and calls begin, each stage frame calls perform with the time so
 * far, and finish stops the loop and switches the object off, so that it can run again. Most kinds
 * go through switches_on, which ignores a repeated switch-on.
 */
#include "scn/interactive_decor.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/properties.h"
#include "app/random_table.h"
#include "app/screen.h"
#include "platform/display/stage.h"
#include "scn/game_scene.h"
#include "sound/sound_manager.h"
#include "ui/tweens.h"

namespace korvath {
namespace {

using namespace common;
using namespace game_utils;
using scene_utils::screen_x;

constexpr double CONST_LIGHTING_TIME = 0.5;
constexpr double CONST_FLOCK_DEFAULT_FLY_TIME = 2.5;
// One and a half frame widths, so a flock that starts in view ends beyond the edge. In the default
// 2.5 seconds that makes 0.6 widths per second.
constexpr double FLOCK_FLY_DIST = 1.5 * CONST_FRAME_WIDTH;
constexpr double FLOCK_BOB_HEIGHT = 5;
// One swing takes 2 * pi / 20, about 0.31 seconds, which gives some eight swings in a default
// flight.
constexpr double FLOCK_BOB_RATE = 20;  // Radians per second.
constexpr double CONST_FIRE_SHUTTER_FLY_TIME = 0.5;
constexpr double CONST_FIRE_SHUTTER_OFFSET_X = 247;
constexpr double CONST_FIRE_SHUTTER_OFFSET_Y = -483;
// Close to the slope of the path: atan(247 / 483) is about 27 degrees from the vertical. If the
// offsets change, this should change with them.
constexpr double CONST_FIRE_SHUTTER_ANGLE = 26;

sound_manager& sounds() {
    return *sound_manager::get_instance();
}

/// Stands a picture that was turned by 180 degrees upright, mirrored. Gives its direction.
double mirror_if_turned(display::node& picture) {
    // The turn can be read only once, as the rotation is 0 afterwards; callers therefore keep the
    // result. With std::abs a picture that is already mirrored stays mirrored instead of flipping
    // back.
    const double direction = scene_utils::facing(picture.rotation());
    if (direction < 0) {
        picture.set_rotation(0);
        picture.set_scale(-std::abs(picture.scale_x()), std::abs(picture.scale_y()));
    }
    return direction;
}

}  // namespace

// Plain decor

base_interactive_decor::base_interactive_decor(std::string_view props, display::node_ptr picture)
    : base_active_object(props), m_clip(std::move(picture)) {
    add_child(m_clip);
}

void base_interactive_decor::destroy() {
    base_active_object::destroy();
    play_object(*m_clip, false);
    m_clip->detach();
}

void base_interactive_decor::reset() {
    base_active_object::reset();
    play_object(*m_clip, false);
}

void base_interactive_decor::freeze(bool, bool stop_anim) {
    // Goes on from the current frame, since playing from the start would make the decor jump after
    // each pause.
    if (activated() && !played_object(*m_clip)) play_object(*m_clip, !stop_anim, CURRENT_FRAME);
}

// Does not ask switches_on, so a second switch-on plays the clip and its sound again. Switching
// off is ignored.
void base_interactive_decor::activate(bool flag, base_object*) {
    if (!flag) return;
    set_activated_state(true);
    play_object(*m_clip, true);
    play_sfx_centered(m_snd1_id);
}

// True only for the change from off to on, which it also records; callers can do their work on
// true without setting the state themselves.
bool base_interactive_decor::switches_on(bool flag) {
    if (!flag || activated()) return false;
    set_activated_state(true);
    return true;
}

// Sign

interactive_decor_hint::interactive_decor_hint(const placed_item& item)
    : base_interactive_decor(item),
      m_hint_tweener(std::make_shared<obj_tween_simple>(
          pop_options{.position = m_clip->position(),
                      .speed = 3,
                      .use_alpha = has_property(item.props, "alpha")})) {
    m_snd1_id = get_property_uint(item.props, "snda", CONST_SND_NONE);
    add_child(m_hint_tweener);
    display::stage::get_instance()->prepare(*m_clip, display::stage::showing::growing);
}

void interactive_decor_hint::destroy() {
    m_hint_tweener->destroy();
    base_interactive_decor::destroy();
}

void interactive_decor_hint::reset() {
    base_interactive_decor::reset();
    m_hint_tweener->reset();
    m_clip->set_visible(false);
}

// The state goes off as soon as the sign begins to shrink, so it can be switched on again before
// it is gone; the tween is then reset and given the picture anew.
void interactive_decor_hint::activate(bool flag, base_object*) {
    if (switches_on(flag)) {
        play_sfx_centered(m_snd1_id);
        m_clip->set_visible(true);
        m_hint_tweener->reset();
        m_hint_tweener->add_object(m_clip);
        m_hint_tweener->play();
    } else if (!flag && activated()) {
        set_activated_state(false);
        m_hint_tweener->set_state(base_tween::STATE_HIDE);
    }
}

// Two-frame switch

interactive_decor_simple::interactive_decor_simple(const placed_item& item)
    : base_interactive_decor(item) {
    m_snd1_id = get_property_uint(item.props, "snda", CONST_SND_NONE);
}

void interactive_decor_simple::reset() {
    base_interactive_decor::reset();
    set_state(STATE_INACTIVE);
}

void interactive_decor_simple::activate(bool flag, base_object*) {
    if (!switches_on(flag)) return;
    set_state(STATE_ACTIVE);
    sounds().play_sfx(m_snd1_id, screen_x(m_clip->x()));
}

// The child "anm" is looked up after the jump, because which child is there may depend on the
// frame. The outer clip stays still and only this inner one moves.
void interactive_decor_simple::set_state(state frame) {
    play_object(*m_clip, false);
    goto_frame_object(*m_clip, frame);
    if (const auto motion = m_clip->find_child<display::clip>("anm")) play_clip(*motion, true);
}

// Timed decor

timed_decor::timed_decor(std::string_view props, display::node_ptr picture)
    : base_interactive_decor(props, std::move(picture)), m_place(m_clip->position()) {
    // Out of sight until perform or a derived class shows it. m_place keeps the authored position,
    // since a run may move the clip.
    m_clip->set_visible(false);
}

void timed_decor::destroy() {
    base_interactive_decor::destroy();
    // Ends the listening, so that no later frame calls perform on a destroyed object.
    finish();
}

void timed_decor::reset() {
    base_interactive_decor::reset();
    finish();
    m_enabled = true;
    m_clip->set_visible(false);
    m_clip->set_position(m_place);
}

// The object keeps listening while frozen, but its clock stands still, so a flight goes on from
// where it was. Visibility counts as well as the state because the burst of a fireball still plays
// after finish() has switched the object off.
void timed_decor::freeze(bool, bool stop_anim) {
    m_enabled = !stop_anim;
    // What is at rest out of sight has nothing to play on from.
    if (activated() || m_clip->visible()) play_object(*m_clip, !stop_anim, CURRENT_FRAME);
}

void timed_decor::activate(bool flag, base_object*) {
    if (!switches_on(flag)) return;
    m_timer = 0;
    // An earlier run may have left the clip elsewhere, and begin() may already read its position,
    // as the flock does for its sound.
    m_clip->set_position(m_place);
    m_on_frame.listen(display::stage::get_instance()->on_frame);
    begin();
}

void timed_decor::event_update() {
    // The clock advances first, so the first call gets one frame's time and not 0.
    if (m_enabled) perform(m_timer += FRAME_TIME);
}

void timed_decor::finish() {
    m_on_frame.stop();
    set_activated_state(false);
}

// Lightning

void interactive_decor_lighting::begin() {
    m_screen_x = screen_x(m_place.x);
    sounds().play_sfx(CONST_SND_THUNDER, clamp_to_screen_width(m_screen_x));
}

void interactive_decor_lighting::perform(double time) {
    m_clip->set_visible(get_random() > 0.5);
    // Holds the flash still on the screen while the level scrolls. If screen_x shifts by -300, a
    // place at 500 shows at 200; when the shift becomes -350, x becomes 200 + 350 = 550, which
    // still shows at 200.
    m_clip->set_x(m_screen_x - screen_x(0));
    // The flicker is random in each frame, so the clip is hidden explicitly at the end.
    if (time <= CONST_LIGHTING_TIME) return;
    m_clip->set_visible(false);
    finish();
}

// Flock

interactive_decor_flock::interactive_decor_flock(const placed_item& item)
    : timed_decor(item.props, item.clip),
      m_direction(mirror_if_turned(*m_clip)),
      m_fly_time(get_property(item.props, "mtime", CONST_FLOCK_DEFAULT_FLY_TIME)) {
    if (has_property(item.cls, "bats")) m_snd1_id = CONST_SND_BAT_FLAPPING_WINGS;
}

void interactive_decor_flock::begin() {
    play_clip(*m_clip, true);
    sounds().play_sfx(m_snd1_id, sound_x(), 1);
}

void interactive_decor_flock::perform(double time) {
    // Comes before the division below, so an "mtime" of 0 ends the flight in its first frame and
    // is never divided by.
    if (time >= m_fly_time) {
        m_clip->set_visible(false);
        play_clip(*m_clip, false);
        sounds().stop_sound(m_snd1_id);
        return finish();
    }
    // A direction of 1 flies towards smaller x and -1 towards larger. Halfway through the time the
    // flock is 0.75 frame widths from its place.
    const vec2 flown{-m_direction * time * FLOCK_FLY_DIST / m_fly_time,
                     FLOCK_BOB_HEIGHT * std::sin(FLOCK_BOB_RATE * time)};
    m_clip->set_visible(true);
    m_clip->set_position(m_place + flown);
    // The sound may have ended by now, and then there is nothing to pan.
    if (auto* wings = sounds().get_sound(m_snd1_id)) {
        wings->set_params(1, sounds().get_panorama_value(sound_x()));
    }
}

// A flock beyond the edge is heard from that edge.
double interactive_decor_flock::sound_x() const {
    return clamp_to_screen_width(screen_x(m_clip->x()));
}

// Fireball

interactive_decor_fire_shatter::interactive_decor_fire_shatter(const placed_item& item)
    : timed_decor(item.props, item.require_anim()),
      m_direction(mirror_if_turned(*m_clip)),
      m_shutter_obj(rastr_clips_pool::get_instance()->require_copy_from_pool("img_fire_shutter")) {
    // The burst plays through once; explode() starts it, and the object has already finished while
    // it runs.
    item.anim->repeat = false;
    m_shutter_obj->set_rotation(CONST_FIRE_SHUTTER_ANGLE * m_direction);
    m_shutter_obj->set_visible(false);
    add_child(m_shutter_obj);
}

void interactive_decor_fire_shatter::destroy() {
    timed_decor::destroy();
    m_shutter_obj->destroy();
}

void interactive_decor_fire_shatter::reset() {
    timed_decor::reset();
    // A reset may cut a flight short, with the fireball still in the air.
    m_shutter_obj->set_visible(false);
}

void interactive_decor_fire_shatter::begin() {
    m_shutter_obj->set_visible(true);
    place_shutter(1);
    play_sfx_centered(CONST_SND_FIRE_SHUTTER_MOVING);
}

void interactive_decor_fire_shatter::perform(double time) {
    // The share of the way left falls from 1 to 0: after 0.25 of 0.5 seconds it is 0.5, which puts
    // the fireball 123.5 to the side and 241.5 above its place. A last frame that oversteps the
    // time gives a slightly negative share, but explode() hides the fireball in the same call.
    place_shutter(1 - time / CONST_FIRE_SHUTTER_FLY_TIME);
    if (time >= CONST_FIRE_SHUTTER_FLY_TIME) explode();
}

void interactive_decor_fire_shatter::place_shutter(double share_left) {
    const vec2 sky{m_direction * CONST_FIRE_SHUTTER_OFFSET_X, CONST_FIRE_SHUTTER_OFFSET_Y};
    m_shutter_obj->set_position(m_place + sky * share_left);
}

// finish() comes before the targets are activated, so that a target which leads back to this
// object finds it off and can start it again. The shake is ignored if another one is still
// running.
void interactive_decor_fire_shatter::explode() {
    sounds().stop_sound(CONST_SND_FIRE_SHUTTER_MOVING);
    sounds().play_sfx(CONST_SND_FIRE_SHUTTER_EXPLOSION, clamp_to_screen_width(screen_x(m_place.x)));
    m_shutter_obj->set_visible(false);
    m_clip->set_visible(true);
    play_object(*m_clip, true);
    finish();
    game_scene::get_instance()->screen_shake(true);
    activate_targets_ex(true);
}

}  // namespace korvath

/*
 * Dangers built on one wake-up: when _shown(true) finds the knight running the right way, the base
 * turns active and visible and calls spawn(), and update() then calls animate() at each step.
 * Missiles add a flame that follows the body; of these the arrow moves itself and the barrel is
 * pushed by a force and may explode. The fire skips the wake-up and just follows the view.
 * Warriors run a three-state clip instead of animating, and need a strike to fall.
 */
#include "items/dangers.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/display_utils.h"
#include "app/properties.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "player/player_consts.h"
#include "scn/game_scene.h"
#include "scn/scene_utils.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

using namespace common;
using game_utils::CURRENT_FRAME;
using game_utils::has_property;

constexpr double CONST_DANGER_OBJ_ARROW_SPEED = 200;
constexpr double CONST_DANGER_OBJ_BARREL_FORCE = 10000;
/// In pixels per step.
constexpr double CONST_DANGER_OBJ_BARREL_VELOCITY_LIMIT = 4;

// Null in gives null out, so a clip without the wanted child needs no test at the call.
animation_ptr copy_of(const display::node_ptr& child) {
    if (!child) return nullptr;
    return rastr_clips_pool::get_instance()->get_copy_from_pool(child->class_name());
}

display::node_ptr find_flame(const display::node& clip) {
    for (const display::node_ptr& child : clip.children()) {
        if (has_property(child->name(), "flame")) return child;
    }
    return nullptr;
}

}  // namespace

phys_active_obj_danger_base::phys_active_obj_danger_base(const placed_item& item)
    : base_phys_interactive_object(item), m_direction(scene_utils::facing(item.clip->rotation())) {}

void phys_active_obj_danger_base::reset() {
    // The base reset makes the visual visible, so the hiding has to come after it.
    base_phys_interactive_object::reset();
    lie_in_wait();
}

void phys_active_obj_danger_base::lie_in_wait() {
    m_active = false;
    set_visible(false);
}

void phys_active_obj_danger_base::out_of_screen() {
    base_phys_interactive_object::out_of_screen();
    m_active = false;
}

void phys_active_obj_danger_base::_shown(bool on) {
    // The view state is recorded even if the danger does not wake. Waking is tried only on coming
    // into view, so one first seen while the knight runs the other way sleeps on until it enters
    // the view again.
    base_phys_interactive_object::_shown(on);
    if (!on || !knight_runs(m_direction)) return;
    m_active = true;
    set_visible(true);
    spawn(m_direction);
}

void phys_active_obj_danger_base::update(double dt) {
    if (m_active) animate(dt, m_direction);
}

bool phys_active_obj_danger_base::action(bool entering, phys_player& knight) {
    // The visibility test keeps a danger still in hiding from knocking him back. Answering false
    // leaves it unspent, so it can do so at every touch.
    if (entering && visible()) set_bounce_state(knight);
    return false;
}

phys_active_obj_danger_missile::phys_active_obj_danger_missile(const placed_item& item)
    : phys_active_obj_danger_base(item), m_flame_anm(copy_of(find_flame(*item.clip))) {}

void phys_active_obj_danger_missile::reset() {
    phys_active_obj_danger_base::reset();
    put_out_flame();
}

// The caller's reset_motion is replaced by false, so a missile stopped on its way is not told to
// drop its motion. The flame has a parent only between spawn() and put_out_flame(), and is left
// alone otherwise.
void phys_active_obj_danger_missile::freeze(bool /*reset_motion*/, bool stop_anim) {
    phys_active_obj_danger_base::freeze(/*reset_motion=*/false, stop_anim);
    if (m_flame_anm && m_flame_anm->parent()) game_utils::play_object(*m_flame_anm, !stop_anim);
}

void phys_active_obj_danger_missile::out_of_screen() {
    phys_active_obj_danger_base::out_of_screen();
    put_out_flame();
}

void phys_active_obj_danger_missile::_shown(bool on) {
    // What has blown up must not catch fire again.
    if (!added_to_space() || activated()) return;
    // This must be worked out before the base call, which overwrites the shown flag. A missile
    // that never woke is not active, so it stays in the space and can still wake later.
    const bool has_passed = !on && travels() && get_visible_state() && get_active_state();
    phys_active_obj_danger_base::_shown(on);
    if (!has_passed) return;
    out_of_screen();
    // From here on the first test above ignores reports about the view while the missile is out of
    // the space.
    remove_from_space();
}

void phys_active_obj_danger_missile::spawn(double direction) {
    if (!m_flame_anm) return;
    m_flame_anm->set_placement({get_body_pos(), {direction, 1}});
    add_child(m_flame_anm);
    m_flame_anm->goto_and_play(1);
}

void phys_active_obj_danger_missile::animate(double /*dt*/, double /*direction*/) {
    if (m_flame_anm) m_flame_anm->set_position(get_body_pos());
}

void phys_active_obj_danger_missile::put_out_flame() {
    if (!m_flame_anm) return;
    m_flame_anm->goto_and_stop(1);
    m_flame_anm->detach();
}

void phys_active_obj_danger_arrow::animate(double dt, double direction) {
    // The arrow flies against the knight's direction: with direction 1 and a dt of 0.05 it moves
    // 10 pixels to the left. Its height is pinned to the starting one, and the flame is placed
    // last, after the body has been given its new position.
    const double x = get_body_x_pos() - direction * CONST_DANGER_OBJ_ARROW_SPEED * dt;
    update_kinematic_data(dt, vec2{x, m_init_y_pos}, std::nullopt);
    phys_active_obj_danger_missile::animate(dt, direction);
}

phys_active_obj_danger_barrel::phys_active_obj_danger_barrel(const placed_item& item)
    : phys_active_obj_danger_missile(item), m_move(!has_property(item.props, "freezemov")) {
    if (has_property(item.props, "explosible")) m_explosion.emplace("img_anm_explosion");
}

void phys_active_obj_danger_barrel::reset() {
    phys_active_obj_danger_missile::reset();
    if (m_explosion) m_explosion->hide();
    // The base reset has just hidden it like any other danger. It is shown again but stays
    // inactive, so it does not roll until it wakes.
    set_visible(true);
    stop_move(false);
}

bool phys_active_obj_danger_barrel::action(bool entering, phys_player& knight) {
    phys_active_obj_danger_missile::action(entering, knight);
    const bool explodes = m_explosion && entering && visible();
    if (explodes) explode();
    // True only for an explosion, which makes activate() mark the barrel as spent; _shown() then
    // ignores it, and no second touch gets through.
    return explodes;
}

void phys_active_obj_danger_barrel::explode() {
    m_explosion->play(get_body_pos());
    game_scene::get_instance()->screen_shake(true);
    start_fx(get_body_pos());
    game_utils::play_sfx_centered(CONST_SND_EXPLOSION);
    // This clears the active flag and removes the flame, so update() stops pushing the barrel.
    out_of_screen();
    level_services::get_instance()->dec_health(CONST_HEALTH_BOUNCE_VAL);
    activate_targets();
}

void phys_active_obj_danger_barrel::animate(double dt, double direction) {
    if (!m_move) return;
    apply_global_force_at_pos({-direction * CONST_DANGER_OBJ_BARREL_FORCE, 0}, {}, dt);
    // The limit is a distance per step, so dividing by the step time gives a speed: with a dt of
    // 0.02, 4 pixels become 200 per second. Without the clamp the constant force would go on
    // speeding the barrel up. dt must not be zero.
    const double top_speed = CONST_DANGER_OBJ_BARREL_VELOCITY_LIMIT / dt;
    set_vx(std::clamp(get_vx(), -top_speed, top_speed));
    phys_active_obj_danger_missile::animate(dt, direction);
}

// The look starts as the item's own animation and is replaced only if a pooled flame exists, so
// reset() and freeze() can use m_look either way. The pooled copy does not come from the placed
// clip itself, so it is given that clip's rotation.
phys_active_obj_danger_fire::phys_active_obj_danger_fire(const placed_item& item)
    : phys_active_obj_danger_base(item), m_look(item.anim) {
    take_mask(*item.clip);
    if (const animation_ptr flame = copy_of(item.clip->child_by_name("flame"))) {
        m_look = flame;
        m_look->set_rotation(item.clip->rotation());
        remove_graphics();
        set_visual(m_look);
    }
}

void phys_active_obj_danger_fire::take_mask(const display::clip& clip) {
    const display::node_ptr window = clip.child_by_name("mask_hide");
    if (!window) return;
    // The window's position is relative to the clip, so it is turned and shifted before the window
    // leaves it. With the clip at (100, 50) turned by 180 degrees, a window at (10, 0) lands at
    // (90, 50).
    window->set_position(clip.position() +
                         scene_utils::rotate_point(window->position(), clip.rotation()));
    window->set_rotation(clip.rotation());
    add_child(window);
    set_mask(window);
}

void phys_active_obj_danger_fire::reset() {
    phys_active_obj_danger_base::reset();
    // A random first frame keeps neighbouring fires from burning in step.
    m_look->goto_and_play_random_frame();
}

void phys_active_obj_danger_fire::freeze(bool reset_motion, bool stop_anim) {
    phys_active_obj_danger_base::freeze(reset_motion, stop_anim);
    game_utils::play_object(*m_look, !stop_anim, CURRENT_FRAME);
}

void phys_active_obj_danger_fire::set_action(int action, int value) {
    phys_active_obj_danger_base::set_action(action, value);
    answer_at_once(action);
}

void phys_active_obj_danger_fire::_shown(bool on) {
    // The danger base is passed over on purpose: its version would demand a running knight, and
    // would not switch the fire off when it leaves the view.
    base_phys_interactive_object::_shown(on);
    set_active_state(on);
    set_visible(on);
}

phys_active_obj_danger_enemy::phys_active_obj_danger_enemy(const placed_item& item)
    : phys_active_obj_danger_base(item), m_clip(item.clip) {
    for (const display::node_ptr& child : m_clip->children()) {
        if (has_property(child->name(), "hide")) child->set_visible(false);
    }
    remove_graphics();
    set_visual(m_clip);
    // These are plain defaults: the constructor of a derived class runs later and can replace
    // both.
    m_snd1_id = CONST_SND_WARRIOR_BORN;
    m_snd2_id = CONST_SND_WARRIOR_DEATH;
}

void phys_active_obj_danger_enemy::reset() {
    phys_active_obj_danger_base::reset();
    set_state(STATE_WAIT);
    // He is seen while he waits, yet stays harmless because action() knocks the knight back only
    // in STATE_ACTION.
    set_visible(true);
}

void phys_active_obj_danger_enemy::freeze(bool /*reset_motion*/, bool stop_anim) {
    phys_active_obj_danger_base::freeze(/*reset_motion=*/false, stop_anim);
    const auto motion = m_clip->find_child<display::clip>("anm");
    if (motion && !game_utils::played_object(*motion)) play_motion(!stop_anim, CURRENT_FRAME);
}

bool phys_active_obj_danger_enemy::hit(double /*damage*/) {
    // Only a risen warrior can fall. A strike while he waits or is already dying answers false and
    // changes nothing.
    if (m_state != STATE_ACTION) return false;
    start_fx(get_fx_pos());
    turn_on_target_sensor(false);
    set_state(STATE_DYING);
    set_activated_state(true);
    return true;
}

void phys_active_obj_danger_enemy::_shown(bool on) {
    phys_active_obj_danger_base::_shown(on);
    // The base call comes first because it may have just raised him through spawn(). The sensor is
    // then armed if he has risen and spent if he still waits or has fallen.
    if (on) turn_on_target_sensor(m_state == STATE_ACTION);
}

bool phys_active_obj_danger_enemy::action(bool entering, phys_player& knight) {
    // A knight in the middle of a strike is not knocked back. The warrior is registered in every
    // state, and hit() sorts out the strikes that come too early or too late.
    if (entering && m_state == STATE_ACTION && !knight.strike_state()) set_bounce_state(knight);
    knight.set_destructible_item(*this, entering);
    return false;
}

void phys_active_obj_danger_enemy::spawn(double /*direction*/) {
    // Coming into view again must not raise a warrior who is already up or has fallen.
    if (m_state == STATE_WAIT) set_state(STATE_ACTION);
}

// The state's value is also the frame number. The old motion is stopped before the clip changes
// frame, because the name "anm" then finds the child of the new frame. Returning to STATE_WAIT
// makes no sound, so reset() is silent.
void phys_active_obj_danger_enemy::set_state(state value) {
    play_motion(false, 1);
    m_state = value;
    m_clip->goto_and_stop(value);
    play_motion(true, 1);
    if (value == STATE_WAIT) return;
    sound_manager::get_instance()->play_sfx(value == STATE_ACTION ? m_snd1_id : m_snd2_id,
                                            scene_utils::screen_x(get_body_x_pos()));
}

void phys_active_obj_danger_enemy::play_motion(bool play, int frame) {
    if (const auto motion = m_clip->child_by_name("anm")) {
        game_utils::play_clip(*motion, play, frame);
    }
}

phys_active_obj_danger_zombie::phys_active_obj_danger_zombie(const placed_item& item)
    : phys_active_obj_danger_enemy(item) {
    m_snd1_id = CONST_SND_ZOMBIE_BORN;
    m_snd2_id = CONST_SND_ZOMBIE_DEATH;
}

bool phys_active_obj_danger_zombie::hit(double damage) {
    const bool struck = phys_active_obj_danger_enemy::hit(damage);
    // Counted only when the strike was accepted, so hitting a fallen zombie again adds nothing.
    if (struck) level_services::get_instance()->zombie_killed();
    return struck;
}

}  // namespace korvath

/*
 * Obstacles that move through the physics: one whose sound follows the actions IDLE and MOVE, and
 * a block that drops when activated. The block's fall is worked out here from its own timer, frame
 * by frame, and handed on as kinematic data. When it ends, the block is hidden and taken out of
 * the space.
 */
#include "scn/obstacles.h"

#include "app/screen.h"
#include "platform/display/stage.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

constexpr double CONST_FALLING_BLOCK_FALL_DIST = common::CONST_FRAME_HEIGHT;
constexpr double FALLING_BLOCK_TUMBLE = -90;  // Degrees over that distance.

}  // namespace

phys_moving_object::phys_moving_object(const placed_item& item, sound_id moving_sound)
    : phys_object(item, body_kinds::DYNAMIC) {
    m_snd1_id = moving_sound;
}

void phys_moving_object::destroy() {
    phys_object::destroy();
    stop_sound();
}

void phys_moving_object::reset() {
    phys_object::reset();
    stop_sound();
}

void phys_moving_object::set_action(int action, int value) {
    phys_object::set_action(action, value);
    if (action == scene_consts::CONST_ACTION_IDLE) stop_sound();
    if (action == scene_consts::CONST_ACTION_MOVE) start_sound();
    answer_at_once(action);
}

// A repeated MOVE must not leave the former sound playing without a handle to stop it. The place
// is taken once, at the start, and an obstacle off the screen sounds from its edge.
void phys_moving_object::start_sound() {
    stop_sound();
    auto& sounds = *sound_manager::get_instance();
    m_sound = sounds.get_sound(m_snd1_id);
    const double x = scene_utils::screen_x(get_body_x_pos());
    sounds.play_sfx_object(m_sound, common::clamp_to_screen_width(x));
}

void phys_moving_object::stop_sound() {
    if (m_sound) std::exchange(m_sound, nullptr)->stop();
}

phys_falling_block::phys_falling_block(const placed_item& item)
    : phys_object(item, body_kinds::FALLING_BLOCK),
      m_start(get_body_pos()),
      m_end_y(common::CONST_FRAME_HEIGHT + get_visual()->width()) {}

void phys_falling_block::destroy() {
    phys_object::destroy();
    m_on_frame.stop();
}

void phys_falling_block::reset() {
    phys_object::reset();
    m_on_frame.stop();
    m_enabled = true;
    set_visible(true);
}

void phys_falling_block::freeze(bool reset_motion, bool stop_anim) {
    phys_object::freeze(reset_motion, stop_anim);
    m_enabled = !stop_anim;
}

// The flag is ignored, so switching off drops the block too. A second activation does not restart
// the fall.
void phys_falling_block::activate(bool, base_object*) {
    if (activated()) return;
    set_activated_state(true);
    m_timer = 0;
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void phys_falling_block::event_falling() {
    if (!m_enabled || !on_stage()) return;
    const double dt = 1 / display::stage::get_instance()->frame_rate();
    m_timer += dt;
    // At 0.5 seconds this is 0.25: a quarter of the frame height down, and turned by -22.5
    // degrees. The fall ends after 1 second, or sooner once the block is below m_end_y.
    const double eased = 2 * m_timer * m_timer * m_timer;
    const vec2 place = m_start + vec2{0, CONST_FALLING_BLOCK_FALL_DIST * eased};
    if (m_timer < 1 && place.y <= m_end_y) {
        return update_kinematic_data(dt, place, FALLING_BLOCK_TUMBLE * eased);
    }
    m_on_frame.stop();
    set_visible(false);
    reset_vel_force();
    // It stops above the line where a fall ends the level, and would catch the knight there.
    remove_from_space();
}

}  // namespace korvath

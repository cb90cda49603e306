/*
 * Takes one object at a time through show, wait and hide, driven by the stage's frame signal.
 * play() picks an object and starts listening; on each frame update() poses it and returns the
 * next state, and the inactive state releases it and calls play() again. The wait lasts until
 * set_state() or reset() is called from outside.
 */
#include "ui/tweens.h"

#include <utility>

#include "app/easing.h"
#include "app/game_time.h"
#include "platform/display/stage.h"

namespace korvath {

base_tween::base_tween(std::size_t capacity) : m_max_cnt(capacity) {
    m_arr.reserve(capacity);
}

void base_tween::add_object(display::node_ptr object) {
    // The active object has already left this list, so a capacity of 1 allows one on show and one
    // waiting.
    if (m_arr.size() < m_max_cnt) m_arr.push_back(std::move(object));
}

void base_tween::play() {
    if (m_active_obj || m_arr.empty()) return;
    m_active_obj = std::move(m_arr.back());
    m_arr.pop_back();
    add_child(m_active_obj);
    init_obj_before_play(*m_active_obj);
    set_state(STATE_SHOW);
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void base_tween::set_state(state next) {
    m_state = next;
    m_timer = 0;
}

void base_tween::reset() {
    ++m_resets;
    if (const auto object = std::exchange(m_active_obj, nullptr)) object->detach();
    m_arr.clear();
    m_on_frame.stop();
    set_state(STATE_NONE);
}

void base_tween::event_enter_frame() {
    // This reference keeps the object alive through update(), even if a callback resets the tween.
    const auto object = m_active_obj;
    const state before = m_state;
    const unsigned resets = m_resets;
    const state next = update(*object, before, game_time::get_instance()->get_fixed_frame_time());
    if (resets != m_resets || next == before) return;
    set_state(next);
    if (next != STATE_INACTIVE) return;
    m_on_frame.stop();
    remove_child(*object);  // One that a callback has moved elsewhere stays there.
    m_active_obj = nullptr;
    // This also starts an object added by the hidden callback, for which play() would have done
    // nothing while the old one was active.
    play();
}

obj_tween_simple::obj_tween_simple(pop_options options)
    : base_tween(options.capacity), m_options(std::move(options)) {}

void obj_tween_simple::destroy() {
    reset();
    m_options.on_shown = m_options.on_hidden = nullptr;
}

void obj_tween_simple::init_obj_before_play(display::node& object) {
    if (m_options.position) object.set_position(*m_options.position);
    pose(object, 0);
}

base_tween::state obj_tween_simple::update(display::node& object, state current, double dt) {
    if (current != STATE_SHOW && current != STATE_HIDE) return current;
    const bool showing = current == STATE_SHOW;
    // At speed 4 and frames of 1/16 second the timer reads 0.25, 0.5, 0.75 and 1, and the fifth
    // frame, at 1.25, ends the state. That last pose overshoots, so the scale and alpha are set to
    // 1 below.
    m_timer += m_options.speed * dt;
    pose(object, showing ? m_timer : 1 - m_timer);
    if (m_timer <= 1) return current;

    // A hidden object is left whole too, for whoever shows it next.
    object.set_scale(1);
    if (m_options.use_alpha) object.set_alpha(1);
    // The callback is copied because it may call destroy(), which empties the one in the options.
    if (const auto callback = showing ? m_options.on_shown : m_options.on_hidden) callback(object);
    return showing ? STATE_WAIT : STATE_INACTIVE;
}

void obj_tween_simple::pose(display::node& object, double progress) const {
    object.set_scale(common::ease_bounce(2 * progress, 2));
    if (m_options.use_alpha) object.set_alpha(progress);
}

}  // namespace korvath

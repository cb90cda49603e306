/*
 * Wraps a display node as a push button and makes such buttons from authored children or pooled
 * clips. Pointer events on the look drive its frames and sounds, while the owner's handler listens
 * to the wrapper itself, so the two work independently. The enabled flag gates only the frames and
 * sounds. create_button_ex and require_button both go through create_button and differ in depth,
 * class and defaults.
 */
#include "ui/button_wrapper.h"

#include <utility>

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "sound/sound_manager.h"

namespace korvath {

using display::pointer;

button_wrapper::button_wrapper(display::node_ptr look, sound_id click_sound, sound_id over_sound)
    : m_look(std::move(look)), m_click_snd_id(click_sound), m_over_snd_id(over_sound) {
    if (!m_look) return;
    // The wrapper takes over the position, so the look goes back to the origin. A look at (40, 10)
    // that kept its own position would appear at (80, 20).
    set_position(m_look->position());
    m_look->set_position({});
    m_look->set_pointer_children(false);
    add_child(m_look);
    enable(true);
    m_on_over.listen(m_look->on(pointer::over));
    m_on_out.listen(m_look->on(pointer::out));
    m_on_click.listen(m_look->on(pointer::click));
}

void button_wrapper::set_click_handler(click_handler on_click) {
    m_owner_handler = std::move(on_click);
    m_owner_handler.listen(on(pointer::click));
}

void button_wrapper::enable(bool on) {
    m_enabled = on;
    if (!m_look) return;
    show_frame(on ? BTN_ENABLED_IMG : BTN_DISABLED_IMG);
    m_look->set_hand_cursor(on);
}

void button_wrapper::destroy() {
    // The listeners stop before the look goes, because the over and out events reach show_frame,
    // which dereferences m_look without a check.
    for (auto* listener : {&m_on_over, &m_on_out, &m_on_click, &m_owner_handler}) listener->stop();
    if (const auto look = std::exchange(m_look, nullptr)) look->detach();
    detach();
}

void button_wrapper::show_frame(frame number) {
    game_utils::goto_frame_if_present(*m_look, number);
}

void button_wrapper::event_over() {
    if (!m_enabled) return;
    game_utils::play_sfx_centered(m_over_snd_id);
    show_frame(BTN_OVER_IMG);
}

void button_wrapper::event_out() {
    // A disabled button keeps frame 3 when the pointer leaves it.
    if (m_enabled) show_frame(BTN_OUT_IMG);
}

void button_wrapper::event_click() {
    if (m_enabled) game_utils::play_sfx_centered(m_click_snd_id);
}

namespace game_utils {

button_ptr create_button(display::node& parent, std::string_view cls, std::string_view name,
                         click_handler on_click, button_look look, sound_id click_sound,
                         sound_id over_sound) {
    const auto child = parent.child_by_name(name);
    if (!child) return nullptr;
    // Taken before the wrapper is made: an authored child moves into the wrapper, and its parent
    // is then the button itself.
    auto& holder = *child->parent();
    button_ptr button;
    if (look == button_look::pooled) {
        button = create_rastr_button(cls, std::move(on_click), click_sound, over_sound);
        button->set_position(child->position());
        child->set_visible(false);
    } else {
        button = std::make_shared<button_wrapper>(child, click_sound, over_sound);
        button->set_click_handler(std::move(on_click));
    }
    holder.add_child(button);
    return button;
}

button_ptr create_button_ex(display::node& parent, std::string_view name, click_handler on_click,
                            button_look look, sound_id click_sound, sound_id over_sound) {
    const auto child = parent.child_by_name(name);
    if (!child) return nullptr;
    auto& holder = *child->parent();
    // The depth is read first, since create_button may take the child out of the holder and puts
    // the button on top. Adding the button again below moves it down to this depth.
    const auto depth = holder.child_index(*child);
    auto button = create_button(parent, child->class_name(), name, std::move(on_click), look,
                                click_sound, over_sound);
    holder.add_child_at(button, depth);
    return button;
}

button_ptr require_button(display::node& parent, std::string_view cls, std::string_view name,
                          click_handler on_click) {
    parent.require_child(name);
    return create_button(parent, cls, name, std::move(on_click), button_look::pooled,
                         common::CONST_SND_BTN_CLICK);
}

button_ptr create_rastr_button(std::string_view cls, click_handler on_click, sound_id click_sound,
                               sound_id over_sound) {
    auto button = std::make_shared<button_wrapper>(
        rastr_clips_pool::get_instance()->get_copy_from_pool(cls), click_sound, over_sound);
    button->set_click_handler(std::move(on_click));
    return button;
}

void destroy_button(button_ptr& button) {
    // The caller's pointer is already null while destroy runs, and `held` keeps the button alive
    // until it returns.
    if (const auto held = std::exchange(button, nullptr)) held->destroy();
}

}  // namespace game_utils
}  // namespace korvath

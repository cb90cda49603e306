/*
 * Turns pointer events on toggles and a quality clip into calls on the sound manager and the
 * stage. A toggle keeps its own pressed state and draws it as a frame; the switch around it reads
 * that state on release and hands the result to the derived class. The quality button stores no
 * level of its own and asks the stage each time.
 */
#include "ui/switches.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "platform/display/stage.h"
#include "sound/sound_manager.h"

namespace korvath {

using display::pointer;
using display::quality;

game_toggle_button::game_toggle_button(display::node_ptr look) : m_look(std::move(look)) {
    m_look->set_pointer_children(false);
    m_look->set_hand_cursor(true);
    add_child(m_look);
    press(false);
    m_on_release.listen(m_look->on(pointer::release));
    m_on_over.listen(m_look->on(pointer::over));
    m_on_out.listen(m_look->on(pointer::out));
}

// Also called with an unchanged state when the pointer leaves, to bring back the frame that
// hovering replaced.
void game_toggle_button::press(bool on) {
    m_pressed = on;
    show_frame(on ? STATE_PRESSED : STATE_NORMAL);
}

void game_toggle_button::show_frame(frame number) {
    game_utils::goto_frame_if_present(*m_look, number);
}

game_cursor_button::game_cursor_button(std::string_view cls)
    : m_toggle_button(std::make_shared<game_toggle_button>(
          rastr_clips_pool::get_instance()->require_from_pool(cls))) {
    add_child(m_toggle_button);
    // The toggle listens on the look inside it, so a release flips its state before this handler
    // reads it. The first release makes the toggle pressed, and switched() gets false.
    m_on_release.listen(m_toggle_button->on(pointer::release));
    m_on_click.listen(m_toggle_button->on(pointer::click));
}

void sfx_button::switched(bool on) {
    sound_manager::get_instance()->enable_sfx(on);
}

void music_button::switched(bool on) {
    sound_manager::get_instance()->enable_music(on);
}

quality_button::quality_button(display::clip_ptr look) : m_btn(std::move(look)) {
    // The clip stands on frame 1 until update() is called, as the stage's quality is not read
    // here.
    m_btn->goto_and_stop(1);
    m_btn->set_pointer_children(false);
    m_btn->set_hand_cursor(true);
    add_child(m_btn);
    m_on_click.listen(m_btn->on(pointer::click));
}

void quality_button::update() {
    const quality level = display::stage::get_instance()->render_quality();
    m_btn->goto_and_stop(level == quality::low      ? CONST_STATE_LOW
                         : level == quality::medium ? CONST_STATE_MID
                                                    : CONST_STATE_HI);
}

void quality_button::event_click(display::pointer_event& click) {
    auto& stage = *display::stage::get_instance();
    switch (stage.render_quality()) {
        case quality::high: stage.set_render_quality(quality::medium); break;
        case quality::medium: stage.set_render_quality(quality::low); break;
        case quality::low: stage.set_render_quality(quality::high); break;
    }
    // Reads the level back from the stage, so the frame follows what the stage reports and not
    // what was asked for.
    update();
    click.stop_propagation();
}

}  // namespace korvath

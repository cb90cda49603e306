/*
 * Wraps a window in a pop tween and routes its two buttons to the callbacks. The window is a child
 * of the tween only while that plays; m_wnd keeps it for the next showing.
 */
#include "ui/wnd_yes_no.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"

namespace korvath {

wnd_yes_no::wnd_yes_no(display::node_ptr window, callback on_yes, callback on_no,
                       sound_id click_sound)
    : m_tween(std::make_shared<obj_tween_simple>(pop_options{.use_alpha = false})),
      m_wnd(std::move(window)),
      m_yes_cb(std::move(on_yes)),
      m_no_cb(std::move(on_no)) {
    m_btn_yes = game_utils::create_button_ex(*m_wnd, "yes", {this, &wnd_yes_no::event_yes},
                                             button_look::pooled, click_sound);
    m_btn_no = game_utils::create_button_ex(*m_wnd, "no", {this, &wnd_yes_no::event_no},
                                            button_look::pooled, click_sound);
    m_wnd_rastr = game_utils::replace_child_with_rastr(*m_wnd, "base");
    m_wnd->detach();
    add_child(m_tween);
}

void wnd_yes_no::show(bool on) {
    // This also keeps a hide from an idle tween, which has no object to move.
    if (on == m_tween->is_playing()) return;
    if (on) {
        m_tween->add_object(m_wnd);
        m_tween->play();
    } else {
        m_tween->set_state(base_tween::STATE_HIDE);
    }
    if (parent()) parent()->add_child(self());
}

void wnd_yes_no::destroy() {
    m_tween->destroy();
    game_utils::destroy_button(m_btn_yes);
    game_utils::destroy_button(m_btn_no);
    if (m_wnd_rastr) {
        // The picture leaves the window before the pool gets it back, so its next user does not
        // find it in this tree.
        m_wnd_rastr->detach();
        rastr_clips_pool::get_instance()->back_to_pool(m_wnd_rastr);
    }
    detach();
}

void wnd_yes_no::answer(const callback& chosen) {
    // The callback runs with the window still up. If it destroys this object, the tween no longer
    // plays and show(false) does nothing.
    if (chosen) chosen();
    show(false);
}

}  // namespace korvath

#pragma once

#include <functional>
#include <memory>

#include "anm/animation.h"
#include "ui/button_wrapper.h"
#include "ui/tweens.h"

namespace korvath {

/// A question that pops in, and pops out again after its answer's callback has run.
class wnd_yes_no final : public display::node {
public:
    using callback = std::function<void()>;

    /// Takes over an authored window with the children "yes", "no" and "base". The owner adds this
    /// object where the window stood. Either callback may be null.
    wnd_yes_no(display::node_ptr window, callback on_yes, callback on_no, sound_id click_sound);

    /// Showing is ignored while it is still on the screen.
    void show(bool on);
    void destroy();

private:
    void event_yes() { answer(m_yes_cb); }
    void event_no() { answer(m_no_cb); }
    void answer(const callback& chosen);

    std::shared_ptr<obj_tween_simple> m_tween;
    display::node_ptr m_wnd;
    animation_ptr m_wnd_rastr;
    button_ptr m_btn_yes;
    button_ptr m_btn_no;
    callback m_yes_cb;
    callback m_no_cb;
};

}  // namespace korvath

#pragma once

#include <vector>

#include "anm/animation.h"
#include "ui/button_wrapper.h"

namespace korvath {

/// What lies over a level: its number, the gem slots, the health bar and the pause button.
/// A press on any of it is not a tap for the knight.
class level_hud {
public:
    explicit level_hud(click_handler on_pause);

    /// Goes on top of `parent`, with empty slots and the bar on its way to full.
    void init_hud(display::node& parent, int level_number);
    void hide();
    void destroy_hud();

    /// A level is entered with the bar filling from nothing.
    void empty_health_bar();
    /// The heart beats and the bar slides to `health`, from 0 to 1.
    void show_hit(double health);
    /// `slot` counts from 1.
    void fill_gem_slot(int slot);
    button_wrapper& pause_button() const { return *m_btn_pause; }

private:
    void add_link_button(std::string_view name, click_handler on_click);
    void slide_bar_to(double health);
    void event_slide_bar();

    display::clip_ptr m_art;
    button_ptr m_btn_pause;
    std::vector<button_ptr> m_link_buttons;
    display::node_ptr m_txt_level;
    std::vector<animation_ptr> m_borrowed;
    display::node_ptr m_bar;
    double m_health = 1;
    handler<> m_on_frame{this, &level_hud::event_slide_bar};
    handler<display::pointer_event&> m_on_press{
        [](display::pointer_event& press) { press.stop_propagation(); }};
};

}  // namespace korvath

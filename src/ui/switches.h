#pragma once

#include <memory>
#include <string_view>

#include "platform/display/clip.h"
#include "ui/button_wrapper.h"

namespace korvath {

/// A button that stays down. Its look shows frame 1 when released, 2 when pressed and 3 under the
/// pointer, as far as it has them.
class game_toggle_button final : public display::node {
public:
    explicit game_toggle_button(display::node_ptr look);

    void press(bool on);
    bool is_pressed() const { return m_pressed; }

private:
    enum frame { STATE_NORMAL = 1, STATE_PRESSED = 2, STATE_OVER = 3 };

    void show_frame(frame number);
    void event_release() { press(!m_pressed); }
    void event_over() { show_frame(STATE_OVER); }
    void event_out() { press(m_pressed); }

    display::node_ptr m_look;
    bool m_pressed = false;
    click_handler m_on_release{this, &game_toggle_button::event_release};
    click_handler m_on_over{this, &game_toggle_button::event_over};
    click_handler m_on_out{this, &game_toggle_button::event_out};
};

/// A switch whose toggle, when pressed, means off. Its clicks reach nothing beneath it.
class game_cursor_button : public display::node {
public:
    /// It keeps the pool's instance of the class as its look.
    explicit game_cursor_button(std::string_view cls);

    bool is_pressed() const { return m_toggle_button->is_pressed(); }

private:
    virtual void switched(bool on) = 0;
    void event_release() { switched(!is_pressed()); }

    std::shared_ptr<game_toggle_button> m_toggle_button;
    click_handler m_on_release{this, &game_cursor_button::event_release};
    click_handler m_on_click{[](display::pointer_event& click) { click.stop_propagation(); }};
};

class sfx_button final : public game_cursor_button {
public:
    using game_cursor_button::game_cursor_button;

private:
    void switched(bool on) override;
};

class music_button final : public game_cursor_button {
public:
    using game_cursor_button::game_cursor_button;

private:
    void switched(bool on) override;
};

/// Steps the display's quality down, and from low back to high.
class quality_button final : public display::node {
public:
    /// The clip's frames are low, medium and high.
    explicit quality_button(display::clip_ptr look);

    /// Shows the display's present quality.
    void update();

private:
    enum frame { CONST_STATE_LOW = 1, CONST_STATE_MID = 2, CONST_STATE_HI = 3 };

    void event_click(display::pointer_event& click);

    display::clip_ptr m_btn;
    click_handler m_on_click{this, &quality_button::event_click};
};

}  // namespace korvath

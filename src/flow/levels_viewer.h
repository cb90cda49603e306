#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "anm/animation.h"
#include "ui/button_wrapper.h"

namespace korvath {

/// The levels as pages of ten buttons, changed with two arrows or by a swipe.
class levels_viewer final : public display::node {
public:
    /// Gets the level's index and says whether the level starts.
    using selection = std::function<bool(int)>;

    /// A page at rest stands at `rest`. `page_markers` holds "markers", "prev_btn" and "next_btn".
    levels_viewer(vec2 rest, display::node_ptr page_markers, selection on_select);

    /// Reads the save data into the buttons and shows the page of the furthest open level.
    void validate();
    /// Takes the pages off the screen.
    void reset();
    /// Ends a slide where it is; `validate` puts the pages right again.
    void freeze();
    void destroy();

private:
    /// The way that the pages move.
    enum direction { to_next = -1, at_rest = 0, to_previous = 1 };

    display::node_ptr build_page(int page);
    void build_button(display::node& page, int index);
    void show_page(int page);
    void enable_arrows(bool on);

    void event_click(display::pointer_event& click);
    void event_press(display::pointer_event& press) { m_press_point = press.stage_position; }
    void event_move(display::pointer_event& move);
    void event_let_go() { m_press_point.reset(); }
    void event_prev() { start_slide(to_previous); }
    void event_next() { start_slide(to_next); }

    void start_slide(direction way);
    void event_slide();
    void place_sliding_pages();
    void end_slide();

    vec2 m_rest;
    display::node_ptr m_page_markers;
    selection m_callback;
    std::vector<display::node_ptr> m_level_blocks;
    std::vector<animation_ptr> m_level_buttons;  // By level index.
    button_ptr m_btn_prev;
    button_ptr m_btn_next;
    int m_curr_page = 0;

    std::optional<vec2> m_press_point;  // While a press is being followed; in pixels of the screen.
    direction m_inout_dir = at_rest;
    double m_accum = 0;  // The slide's phase, up to a quarter turn.
    double m_frame_time = 0;

    std::vector<click_handler> m_page_handlers;
    handler<> m_on_pointer_leave{this, &levels_viewer::event_let_go};
    handler<> m_on_frame{this, &levels_viewer::event_slide};
};

}  // namespace korvath

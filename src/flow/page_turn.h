#pragma once

#include <functional>

#include "platform/display/node.h"

namespace korvath {

/// Turns one screen out and another in, like the two faces of a sheet hinged at the bottom edge.
/// Neither takes pointer input meanwhile, and the one that went out is detached at the end.
class page_turn {
public:
    /// `on_end` gets the screen that came in.
    explicit page_turn(std::function<void(const display::node_ptr&)> on_end)
        : m_on_end(std::move(on_end)) {}

    /// No turn may be under way. `out` may be null; `direction` is 1 or -1.
    void start(display::node_ptr in, display::node_ptr out, double direction);
    /// Ends a turn under way at once.
    void finish();
    /// Holds a turn under way where it is, or lets it go on.
    void halt(bool on);
    bool running() const { return m_obj_in != nullptr; }

private:
    void event_enter_frame();

    std::function<void(const display::node_ptr&)> m_on_end;
    display::node_ptr m_obj_in;
    display::node_ptr m_obj_out;
    double m_direction = 1;
    double m_angle = 0;       // Degrees turned so far.
    double m_time_accum = 0;  // Degrees for each frame; it grows.
    handler<> m_on_frame{this, &page_turn::event_enter_frame};
};

}  // namespace korvath

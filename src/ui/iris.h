#pragma once

#include <functional>

#include "anm/animation.h"
#include "platform/base/singleton.h"

namespace korvath {

/// The transition between screens: a circle that shrinks to black and grows again, with an
/// hour-glass in between if the work there is long. One runs at a time, and the container takes no
/// pointer input while anything moves.
class iris : public singleton<iris> {
public:
    using callback = std::function<void()>;

    /// It covers all that is in `container`, which outlives it. The screen must be fitted.
    explicit iris(display::node& container);
    ~iris();

    void close(callback then, bool show_icon);
    void open(callback then, bool show_icon);
    bool running() const { return m_phase != phase::idle; }

private:
    enum class phase { idle, closing, icon_growing, covered, icon_shrinking, opening };

    void enter(phase next, double timer);
    void event_enter_frame();
    void step_closing();
    void step_icon_growing();
    void step_icon_shrinking();
    void step_opening();
    void start_opening();
    void finish(phase rest);
    void put_mask(double scale);
    void put_cover();
    void pose_icon(double share);

    display::node& m_stage;
    display::node_ptr m_diaphragm_mask;
    display::node_ptr m_background;
    animation_ptr m_sandglass;
    callback m_diaphr_cb;
    double m_diaphr_timer = 0;
    bool m_show_icon = false;
    phase m_phase = phase::idle;
    handler<> m_on_frame{this, &iris::event_enter_frame};
};

namespace common {

/// Without the icon the screen shows again at once after `then`, unless that opens it. With the
/// icon it stays black until an open with the icon.
void diaphragm_close(iris::callback then, bool show_icon = false);
/// `then` runs when the screen is uncovered and takes input again.
void diaphragm_open(iris::callback then, bool show_icon = false);
/// True from the start of a close to the end of the open that follows it, or to the end of the
/// close when none does. No other transition may be started meanwhile.
bool transition_running();

}  // namespace common
}  // namespace korvath

#pragma once

#include <functional>
#include <vector>

#include "platform/display/clip.h"
#include "ui/button_wrapper.h"
#include "ui/tweens.h"

namespace korvath {

/// The windows over a level, and the dimming behind them. This is how they look and move; when
/// they come and go is the level's business.
class level_windows {
public:
    /// What the buttons ask for.
    struct requests {
        std::function<void()> resume;
        std::function<void()> replay;
        std::function<void()> next_level;
        std::function<void()> menu;
        std::function<void()> show_artefact;
        std::function<void()> hide_artefact;
    };

    /// Everything is shown on top of `level`, which outlives this.
    level_windows(display::node& level, const requests& on);
    void destroy_windows();

    void set_screen_mask(bool on);
    bool dimmed() const { return m_scr_rect->parent(); }
    bool pause_shown() const { return m_wnd_pause->parent(); }
    bool failed_shown() const { return m_wnd_level_failed->parent(); }
    bool completed_shown() const { return m_wnd_level_completed->parent(); }
    /// Turned over to the artefact, the completed window is attached but not in view.
    bool completed_in_view() const { return completed_shown() && m_wnd_level_completed->visible(); }

    /// The pause window starts below the screen, and takes no input while it moves.
    void show_pause();
    void hide_pause();
    /// `phase` runs from 0 to a quarter turn; true once it is past that.
    bool slide_pause_in(double phase);
    bool slide_pause_out(double phase);

    void show_wnd_level_failed();
    void show_wnd_level_completed(int rank, bool has_next_level);
    /// The stars, and the notice of a new part of the artefact if there is one.
    void show_rewards(int rank);
    void hide_results();

    // The completed window turns over to show the artefact on its back.
    void begin_turn();
    /// Poses whichever of the two is in view, by degrees.
    void turn(double angle);
    void swap_to_artefact();
    void swap_to_completed();
    void end_turn();

private:
    button_ptr add_button(display::node& window, std::string_view name, std::string_view cls,
                          const std::function<void()>& request);
    void build_pause(const requests& on);
    void build_results(const requests& on);
    void build_artefact_notice(const requests& on);
    void centre_row(bool has_next_level);
    void pop_in(const display::node_ptr& window, sound_id jingle);
    void play_celebration(bool on, int frame);

    display::node& m_level;
    display::node_ptr m_scr_rect;
    display::node_ptr m_wnd_pause;
    display::node_ptr m_wnd_level_completed;
    display::node_ptr m_wnd_level_failed;
    display::node_ptr m_wnd_artefact_part_unlocked;
    std::shared_ptr<obj_tween_simple> m_wnd_tweening;
    std::shared_ptr<obj_tween_simple> m_wnd_artefact_info_tweening;
    std::vector<button_ptr> m_buttons;
    struct row_place {
        display::node_ptr placeholder;
        button_ptr button;
        double x;  // As authored.
    };
    std::vector<row_place> m_row_before_next;
    button_ptr m_btn_next;
    button_ptr m_btn_artefact;
    button_ptr m_btn_close_artefact;
};

}  // namespace korvath

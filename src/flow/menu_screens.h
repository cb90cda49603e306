#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "flow/page_turn.h"
#include "ui/button_wrapper.h"

namespace korvath {

class artefact_manager;
class game_menu;
class levels_viewer;
class wnd_yes_no;

/// The five screens of the menu, on their background and under the title, and the ways between
/// them. It is hidden until a screen is shown.
class menu_screens final : public display::node {
public:
    enum screen_state {
        STATE_MENU_NONE = -1,
        STATE_MENU_MAIN,
        STATE_MENU_CREDITS,
        STATE_MENU_ACHIEVEMENTS,
        STATE_MENU_SELECT_LEVEL,
        STATE_MENU_ARTEFACT,
    };

    /// The menu owns it.
    explicit menu_screens(game_menu& menu);
    void destroy();

    /// During a page turn, the screen that is coming in.
    screen_state state() const { return m_state; }
    const display::node_ptr& screen(screen_state which) const { return m_screens.at(which); }
    bool turning() const { return m_page_turn.running(); }

    /// Brings the screen up to date and turns to it.
    void show_menu(screen_state target);
    /// To the level selection if the artefact was entered from there, else to the main screen.
    void go_back();
    /// Hides everything; no screen is current until the next `show_menu`.
    void leave();
    /// The level selection stays current between these two.
    void hide_for_level();
    void show_after_level();

    void show_title();
    void play_decor(bool on);
    void halt_page_turn(bool on) { m_page_turn.halt(on); }
    /// Pops the question about the progress reset out, if it shows.
    void close_question();

private:
    void build_main();
    void build_credits();
    void build_achievements();
    void build_select_level();
    void build_artefact();
    display::node& add_screen(screen_state which, display::node_ptr art);
    button_ptr add_button(display::node& screen, std::string_view cls, std::string_view name,
                          click_handler on_click);
    button_ptr add_artefact_button(display::node& screen);
    click_handler turn_to(screen_state target);

    void prepare(screen_state target);
    void prepare_select_level();
    void prepare_menu(screen_state target);
    void stop_menu_anm(const display::node_ptr& arrived);
    display::node_ptr find_decor(std::string_view name) const;
    void hide_title();
    void reset_progress();

    game_menu& m_menu;
    display::node_ptr m_menu_back;
    display::node_ptr m_game_title;
    std::array<display::node_ptr, 5> m_screens;
    std::shared_ptr<artefact_manager> m_menu_artefact;
    std::shared_ptr<levels_viewer> m_levels_viewer;
    std::shared_ptr<wnd_yes_no> m_wnd_reset_progress;
    std::vector<button_ptr> m_buttons;
    button_ptr m_menu_main_btn_more_games;
    button_ptr m_menu_main_btn_artefact;
    button_ptr m_menu_select_level_btn_artefact;
    screen_state m_state = STATE_MENU_NONE;
    screen_state m_previous_state = STATE_MENU_NONE;
    page_turn m_page_turn{[this](const display::node_ptr& arrived) { stop_menu_anm(arrived); }};
};

}  // namespace korvath

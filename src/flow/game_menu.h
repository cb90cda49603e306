#pragma once

#include <memory>

#include "platform/base/singleton.h"
#include "platform/display/node.h"

namespace korvath {

class achievements_manager;
class button_wrapper;
class caching_screen;
class common_buttons;
class font_render;
class game_level;
class game_time;
class intro_comix;
class menu_screens;
class Quorvel;
class rastr_clips_pool;
class sound_manager;
class user_game_data;

namespace physics {
class world;
}

/// Owns the shared services, the menus and the one level, and leads from each part of the game to
/// the next: caching, the comic, the menus, into a level and back. It is on the screen except while
/// a level is.
class game_menu final : public display::node, public singleton<game_menu> {
public:
    explicit game_menu(physics::world& space);
    ~game_menu() override;

    /// Begins to fill the clip pool; the rest follows from that.
    void start();
    void destroy();

    void handle_back_btn();
    /// Closes the iris and plays the comic.
    void event_intro();
    /// Enters a level of the selection screen. False, and nothing happens, unless it is open.
    bool play_level(int index);
    /// Closes the iris and loads any entry of the level table.
    void enter_level(int index);
    /// Closes the iris, unloads the level and shows the level selection.
    void from_game_to_menu();

    /// Lends the shared buttons to those of the placeholders "back", "music", "sfx" and "quality"
    /// that the container has. Without `show_back`, the back button is taken away instead.
    void add_common_buttons(display::node& container, bool show_back = true);
    /// Brings the artefact up to date and shows the button's "warn" exactly when a new part waits
    /// to be seen, which is the answer.
    bool validate_artefact(button_wrapper& button);

    void event_more_games(display::pointer_event& click);
    void event_walkthrough(display::pointer_event& click);

    /// Both are null until caching has ended.
    menu_screens* screens() const { return m_screens.get(); }
    game_level* level() const { return m_level.get(); }

private:
    void caching_complete();
    void start_music();
    void warm_up_level();
    void start_intro();
    void end_intro();
    void load_level(int index);
    void unload_level();
    void event_back();
    void event_focus_lost();
    void event_focus_gained();

    physics::world& m_space;
    std::unique_ptr<user_game_data> m_user_data;
    std::unique_ptr<rastr_clips_pool> m_rastr_clips_pool;
    std::unique_ptr<game_time> m_timer;
    std::unique_ptr<sound_manager> m_sound_manager;
    std::unique_ptr<font_render> m_font_render;
    std::unique_ptr<Quorvel> m_link_opener;
    bool m_focused = true;

    std::shared_ptr<caching_screen> m_caching_screen;  // Only until the comic first shows.
    std::unique_ptr<common_buttons> m_common_buttons;
    std::shared_ptr<menu_screens> m_screens;
    std::unique_ptr<achievements_manager> m_ach_mngr;
    std::shared_ptr<game_level> m_level;
    std::shared_ptr<intro_comix> m_intro_comix;

    handler<> m_on_focus_lost{this, &game_menu::event_focus_lost};
    handler<> m_on_focus_gained{this, &game_menu::event_focus_gained};
};

}  // namespace korvath

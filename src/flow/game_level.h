#pragma once

#include <optional>

#include "flow/contact_listeners.h"
#include "flow/hint_captions.h"
#include "flow/level_hud.h"
#include "flow/level_windows.h"
#include "items/viewport.h"
#include "player/level_services.h"
#include "scn/game_scene.h"

namespace korvath {

class background_object;
class flying_diamonds_cache;
class game_camera;

/// Plays the levels. There is one for the whole run, and for each level its life is `create`,
/// then `reset`, `post_create_level` and `play` for every attempt, and `finalize`.
class game_level final : public game_scene, public level_services {
public:
    enum state {
        STATE_INACTIVE = 0,
        STATE_GAME = 1,
        STATE_SHOW_PAUSE = 2,
        STATE_HIDE_PAUSE = 3,
        STATE_LEVEL_FAILED = 6,
        STATE_LEVEL_COMPLETED = 7,
        STATE_SHOW_WINDOW = 10,
        STATE_SHOW_HELP = 11,
        STATE_SHOW_ARTEFACT_PHASE1 = 12,
        STATE_SHOW_ARTEFACT_PHASE2 = 13,
        STATE_HIDE_ARTEFACT_PHASE1 = 14,
        STATE_HIDE_ARTEFACT_PHASE2 = 15,
    };

    /// The menu and its screens must exist.
    explicit game_level(physics::world& space);
    ~game_level() override;

    static game_level* get_instance() {
        return static_cast<game_level*>(level_services::get_instance());
    }

    /// `index` is the level's place in the level table.
    void create(int index, display::node& container);
    void reset() override;
    void post_create_level();
    void play();
    void finalize() override;
    void destroy() override;
    void handle_back_btn();

    state get_state() const { return m_state; }
    int get_level_index() const { return m_level_id; }
    /// The gems that have landed in this run.
    int get_level_rank() const { return m_level_rank; }
    /// From 0 to 1.
    double get_health() const { return m_health_val; }
    const level_windows& get_windows() const { return m_windows; }

    bool game_state() const override { return m_state == STATE_GAME; }
    void dec_health(double percent) override;
    void set_level_direction(double direction) override { m_level_direction = direction; }
    double get_level_direction() const override { return m_level_direction; }
    void show_get_ready_msg(bool on) override;
    void start_diamond_flying(vec2 from) override;
    void zombie_killed() override;
    void knight_died() override;

    void help_completed(help_object& help) override;
    display::node& get_help_root() override;

private:
    // game_level.cpp: building and playing
    bool create_object(const placed_item& item) override;
    void prepare_scene(display::node& root) override;
    void callbacks_processing() override;
    void jolt(vec2 offset) override;
    void clear_overlays();
    void event_update();
    void scroll_to(vec2 position);
    void inc_level_rank();
    void pre_show_help(help_object& help) override;
    void post_show_help(help_object& help) override;
    void hold_for_hint(bool on);

    // game_level_flow.cpp: keys, focus, windows and the ways out of them
    level_windows::requests window_requests();
    void enter(state next);
    void update_windows();
    void event_key_up(display::key released);
    void event_focus_lost();
    void event_focus_gained();
    void event_pause();
    void show_pause_window(bool on);
    void event_back_to_game();
    void resume();
    void action_level_completed() override;
    void action_level_failed() override;
    void update_failed();
    void update_completed();
    void event_show_artefact();
    void event_hide_artefact();
    void update_artefact_turn();
    bool may_leave() const;
    void event_reset();
    /// What a start does once any advert has been asked for.
    void cb_play_game();
    void diaphragm_closed_cb_reset_level();
    void diaphragm_opened_cb_reset_level() { play(); }
    void event_next_level();
    void diaphragm_closed_cb_next_level();
    void diaphragm_opened_cb_next_level() { play(); }
    void event_back_to_menu();

    state m_state = STATE_INACTIVE;
    int m_level_id = 0;
    int m_level_rank = 0;
    double m_health_val = 1;
    double m_level_direction = 0;
    double m_time_accum = 0;  // Radians of a slide, or degrees of a turn.
    double m_show_wnd_delay = 0;

    level_hud m_hud;
    level_windows m_windows;
    hint_captions m_captions;
    viewport m_viewport;
    std::optional<contact_listeners> m_contacts;
    std::shared_ptr<game_camera> m_camera;
    std::shared_ptr<background_object> m_background_obj;
    std::shared_ptr<flying_diamonds_cache> m_flying_diamonds_cache;
    std::shared_ptr<help_object> m_get_ready_msg;

    handler<> m_on_frame{this, &game_level::event_update};
    handler<> m_on_focus_lost{this, &game_level::event_focus_lost};
    handler<> m_on_focus_gained{this, &game_level::event_focus_gained};
    handler<display::key> m_on_key_up{this, &game_level::event_key_up};
};

}  // namespace korvath

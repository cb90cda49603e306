/*
 * Runs a level's pause, result and artefact windows, and the ways out of them, from one state
 * value. Input handlers mostly check that state and start something; update_windows then carries
 * it forward by FRAME_TIME a call until it settles in STATE_SHOW_WINDOW or play resumes. The slide
 * and the turn share m_time_accum, and the two results share m_show_wnd_delay, so only one of each
 * can be under way. Restarting and moving on rebuild the level in the callback of a closing iris
 * and call play from that of the opening one.
 */
#include "anm/anm_utils.h"
#include "flow/artefact_manager.h"
#include "flow/game_level.h"
#include "flow/game_menu.h"
#include "flow/level_results.h"
#include "flow/level_table.h"
#include "platform/display/stage.h"
#include "scn/game_camera.h"
#include "scn/hints.h"
#include "sound/sound_manager.h"
#include "ui/iris.h"

namespace korvath {

using namespace common;

namespace {

constexpr double SLIDE_SPEED = 4;              // Radians per second.
// A quarter turn takes 90 / 350, about 0.26 seconds, and a whole change of face has two of them,
// so roughly half a second.
constexpr double CONST_PAGE_TURN_SPEED = 350;  // Degrees per second.
constexpr double RESULT_DELAY = 1;             // As long as a gem's flight, so the last one counts.
constexpr double REWARDS_DELAY = 0.5;

// A turning window's angles, in degrees.
constexpr double EDGE_ON = 90;
constexpr double EDGE_ON_AGAIN = 270;
constexpr double FULL_TURN = 360;

// This relies on the four turn states having the highest values, 12 to 15. A new state numbered
// above them would be taken for a turn.
bool is_artefact_turn(game_level::state state) {
    return state >= game_level::STATE_SHOW_ARTEFACT_PHASE1;
}

}  // namespace

level_windows::requests game_level::window_requests() {
    return {.resume = [this] { event_back_to_game(); },
            .replay = [this] { event_reset(); },
            .next_level = [this] { event_next_level(); },
            .menu = [this] { event_back_to_menu(); },
            .show_artefact = [this] { event_show_artefact(); },
            .hide_artefact = [this] { event_hide_artefact(); }};
}

// The accumulator holds radians in one state and degrees in another, so a leftover value must not
// reach the next state. A turn's change of phase bypasses this method because it has to carry on
// from 270, not 0.
void game_level::enter(state next) {
    m_state = next;
    m_time_accum = 0;
}

void game_level::update_windows() {
    switch (m_state) {
        case STATE_SHOW_PAUSE:
            m_time_accum += SLIDE_SPEED * FRAME_TIME;
            if (m_windows.slide_pause_in(m_time_accum)) enter(STATE_SHOW_WINDOW);
            break;
        case STATE_HIDE_PAUSE:
            m_time_accum += SLIDE_SPEED * FRAME_TIME;
            // Play resumes when the slide out reports its end, not when the player asks for it, so
            // the scene stays frozen while the window leaves.
            if (m_windows.slide_pause_out(m_time_accum)) resume();
            break;
        case STATE_LEVEL_FAILED: return update_failed();
        case STATE_LEVEL_COMPLETED: return update_completed();
        default:
            if (is_artefact_turn(m_state)) update_artefact_turn();
    }
}

void game_level::event_key_up(display::key released) {
    using display::key;
    const bool at_rest = m_state == STATE_GAME || m_state == STATE_SHOW_WINDOW;
    if (released == key::escape || released == key::p) {
        if (m_state == STATE_GAME) return show_pause_window(true);
        // The pause, completed and failed windows all rest in STATE_SHOW_WINDOW, so the state
        // alone can't tell which is up. During a slide neither test passes, and the key can't
        // reverse it halfway.
        if (at_rest && m_windows.pause_shown()) event_back_to_game();
    } else if (released == key::space) {
        if (at_rest && m_windows.completed_in_view()) event_next_level();
    } else if (released == key::r) {
        if (m_state != STATE_INACTIVE && m_state != STATE_SHOW_HELP) event_reset();
    } else if (DBG_MODE && released == key::f1) {
        action_level_completed();
    } else if (DBG_MODE && released == key::f2) {
        action_level_failed();
    }
}

void game_level::handle_back_btn() {
    // This covers the pause window too: there the back button leaves for the menu, whereas escape
    // returns to the game.
    if (m_state == STATE_SHOW_WINDOW) return event_back_to_menu();
    // At any other time it would dim the screen with nothing to take the dimming away again.
    if (m_state == STATE_GAME) show_pause_window(true);
}

void game_level::event_focus_lost() {
    show_pause_window(true);
    display::stage::get_instance()->set_frame_rate(CONST_UNFOCUSED_FRAME_RATE);
    m_captions.suspend_blinking(true);
}

void game_level::event_focus_gained() {
    // Losing the focus can dim the screen without opening a window, for instance during the delay
    // before a result, when the state is no longer STATE_GAME. With no window up, that dimming has
    // to be taken away here.
    if (!m_windows.pause_shown() && !m_windows.completed_shown() && !m_windows.failed_shown()) {
        m_windows.set_screen_mask(false);
    }
    display::stage::get_instance()->set_frame_rate(CONST_FRAME_RATE);
    m_captions.suspend_blinking(false);
}

void game_level::event_pause() {
    if (m_hud.pause_button().is_enabled()) show_pause_window(true);
}

void game_level::show_pause_window(bool on) {
    // The button's state is read before it is changed below. On opening it is still enabled, so
    // the mask goes on; on closing after a pause it is disabled, so the mask is left alone and
    // resume has to clear it.
    if (m_hud.pause_button().is_enabled()) m_windows.set_screen_mask(on);
    if (on && m_state != STATE_GAME) return;

    m_hud.pause_button().enable(!on);
    m_get_ready_msg->pause(on);
    m_get_ready_msg->get_img()->set_visible(!on);
    if (!on) return m_windows.hide_pause();

    game_utils::play_sfx_centered(CONST_SND_WND_PAUSE);
    sound_manager::get_instance()->pause_looped_effects(true);
    sound_manager::get_instance()->stop_sound(CONST_SND_IN_GAME_MUSIC);
    m_windows.show_pause();
    enter(STATE_SHOW_PAUSE);
    freeze_scene(true);
}

void game_level::event_back_to_game() {
    enter(STATE_HIDE_PAUSE);
}

void game_level::resume() {
    show_pause_window(false);
    m_windows.set_screen_mask(false);
    enter(STATE_GAME);
    freeze_scene(false);
    sound_manager::get_instance()->pause_looped_effects(false);
    sound_manager::get_instance()->play_music(CONST_SND_IN_GAME_MUSIC);
}

void game_level::action_level_completed() {
    // Both results need STATE_GAME, so the first one wins: a knight who dies while the world runs
    // on after completion can't turn it into a failure.
    if (m_state != STATE_GAME) return;
    enter(STATE_LEVEL_COMPLETED);
    m_show_wnd_delay = RESULT_DELAY;
    freeze_scene(true);
    sound_manager::get_instance()->stop_looped_effects();
}

void game_level::action_level_failed() {
    if (m_state != STATE_GAME) return;
    enter(STATE_LEVEL_FAILED);
    m_show_wnd_delay = RESULT_DELAY;
    freeze_scene(true);
}

void game_level::update_failed() {
    m_show_wnd_delay -= FRAME_TIME;
    // The scene is frozen by now, so the world is stepped from here to keep it moving for the
    // second before the window.
    simulate_world();
    if (m_show_wnd_delay > 0) return;
    enter(STATE_SHOW_WINDOW);
    m_windows.show_wnd_level_failed();
}

// The countdown is used twice. After 1 second of further simulation the window opens and the
// result is saved; completed_shown then stops the simulation, and 0.5 seconds later the rewards
// appear. The rank is read only after the first delay, so gems that land during it count.
void game_level::update_completed() {
    m_show_wnd_delay -= FRAME_TIME;
    if (!m_windows.completed_shown()) simulate_world();
    if (m_show_wnd_delay > 0) return;

    if (m_windows.completed_shown()) {
        m_windows.show_rewards(m_level_rank);
        enter(STATE_SHOW_WINDOW);
    } else {
        m_windows.show_wnd_level_completed(m_level_rank, m_level_id < CONST_CLOSING_SCENE);
        save_level_stats(m_level_id, m_level_rank);
        m_show_wnd_delay = REWARDS_DELAY;
    }
}

void game_level::event_show_artefact() {
    if (m_state != STATE_SHOW_WINDOW) return;
    enter(STATE_SHOW_ARTEFACT_PHASE1);
    m_windows.begin_turn();
}

void game_level::event_hide_artefact() {
    if (m_state == STATE_SHOW_WINDOW) enter(STATE_HIDE_ARTEFACT_PHASE1);
}

/// One face turns until it is edge-on; the other takes over from there and comes round.
void game_level::update_artefact_turn() {
    m_time_accum += CONST_PAGE_TURN_SPEED * FRAME_TIME;
    if (m_state == STATE_SHOW_ARTEFACT_PHASE1 && m_time_accum > EDGE_ON) {
        m_windows.swap_to_artefact();
        // The angle jumps from just past 90 to 270, which skips the half turn in which the new
        // face would be seen from behind. Any overshoot beyond 90 is dropped.
        m_state = STATE_SHOW_ARTEFACT_PHASE2;
        m_time_accum = EDGE_ON_AGAIN;
    } else if (m_state == STATE_HIDE_ARTEFACT_PHASE1 && m_time_accum >= EDGE_ON) {
        m_windows.swap_to_completed();
        m_state = STATE_HIDE_ARTEFACT_PHASE2;
        m_time_accum = EDGE_ON_AGAIN;
    }

    if (m_time_accum < FULL_TURN) return m_windows.turn(m_time_accum);
    m_windows.end_turn();
    enter(STATE_SHOW_WINDOW);
}

/// Keys work during the iris and buttons during a turn, but neither of those can be cut short.
bool game_level::may_leave() const {
    return !transition_running() && !is_artefact_turn(m_state);
}

void game_level::event_reset() {
    if (!may_leave() || artefact_manager::get_instance()->parent()) return;
    // The state stays as it was while the iris closes, so it is the freeze that holds the scene
    // still and transition_running that turns away a second press.
    freeze_scene(true);
    game_utils::play_sfx_centered(CONST_SND_LEVEL_RESET);
    diaphragm_close([this] { diaphragm_closed_cb_reset_level(); });
}

void game_level::diaphragm_closed_cb_reset_level() {
    reset();
    post_create_level();
    // The view is moved to the start while the iris is shut, so the jump is not seen.
    m_camera->update(1);
    scroll_to(get_scene_root().position());
    // No step is taken here: what it started would run on while the iris opens.
    diaphragm_open([this] { diaphragm_opened_cb_reset_level(); });
}

void game_level::event_next_level() {
    if (!may_leave() || m_level_id >= CONST_CLOSING_SCENE) return;
    diaphragm_close([this] { diaphragm_closed_cb_next_level(); }, /*show_icon=*/true);
}

void game_level::diaphragm_closed_cb_next_level() {
    // The number is taken before finalize, so it doesn't depend on what the teardown leaves in
    // m_level_id. The check in event_next_level keeps it at CONST_CLOSING_SCENE or below.
    const int next = m_level_id + 1;
    finalize();
    create(next, *game_utils::create_sprite_once(CONST_ARR_LEVELS[next]));
    reset();
    diaphragm_open([this] { diaphragm_opened_cb_next_level(); }, /*show_icon=*/true);
}

void game_level::event_back_to_menu() {
    if (!may_leave()) return;
    game_menu::get_instance()->from_game_to_menu();
    sound_manager::get_instance()->stop_sound(CONST_SND_IN_GAME_MUSIC);
}

}  // namespace korvath

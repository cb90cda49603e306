/*
 * Builds the windows of a level up front, then attaches, slides, pops and turns them on request.
 * Button clicks go straight to the callbacks in requests, so nothing here decides what happens
 * next. The failed and completed windows share one tween, while the pause window is moved by a
 * phase the caller supplies. For the turn, the caller runs begin_turn, then turn with changing
 * angles, a swap in between, and end_turn; whether the completed window is visible tells these
 * methods which side is showing.
 */
#include "flow/level_windows.h"

#include "anm/anm_utils.h"
#include "app/screen.h"
#include "app/screen_turns.h"
#include "flow/artefact_manager.h"
#include "flow/game_menu.h"
#include "platform/display/stage.h"
#include "sound/sound_manager.h"
#include "ui/font_render.h"

namespace korvath {

using namespace common;

namespace {

// One frame height below the centre, so a sine going from 0 to 1 covers the whole way.
constexpr double BELOW_SCREEN = FRAME_CENTER.y + CONST_FRAME_HEIGHT;
/// Inside the completed window.
constexpr vec2 ARTEFACT_NOTICE_PLACE{0, -175};

constexpr std::string_view PRAISES[] = {"m1", "m2", "m3"};
constexpr std::string_view STARS[] = {"s1", "s2", "s3"};

display::node_ptr create_window(std::string_view cls) {
    display::node_ptr window = game_utils::create_sprite(cls);
    game_utils::replace_child_with_rastr(*window, "base");
    return window;
}

std::shared_ptr<obj_tween_simple> create_pop(vec2 place) {
    return std::make_shared<obj_tween_simple>(pop_options{.position = place, .use_alpha = false});
}

// The request is captured by copy, so the handler doesn't depend on the requests object given to
// the constructor.
click_handler on_click(const std::function<void()>& request) {
    return click_handler([request](display::pointer_event&) { request(); });
}

artefact_manager& artefact() {
    return *artefact_manager::get_instance();
}

}  // namespace

level_windows::level_windows(display::node& level, const requests& on)
    : m_level(level),
      m_scr_rect(game_utils::create_sprite("scr_rect")),
      m_wnd_pause(create_window("wnd_pause")),
      m_wnd_level_completed(create_window("wnd_level_completed")),
      m_wnd_level_failed(create_window("wnd_level_failed")),
      m_wnd_artefact_part_unlocked(create_window("wnd_artefact_part_unlocked")),
      m_wnd_tweening(create_pop(FRAME_CENTER)),
      m_wnd_artefact_info_tweening(create_pop(ARTEFACT_NOTICE_PLACE)) {
    m_scr_rect->set_x(fit_into_screen(*m_scr_rect) - get_root_x() / FRAME_RESCALE_RATIO);
    build_pause(on);
    build_results(on);
    build_artefact_notice(on);
    for (const auto& window :
         {m_wnd_pause, m_wnd_level_completed, m_wnd_level_failed, m_wnd_artefact_part_unlocked}) {
        display::stage::get_instance()->prepare(*window);
    }
}

button_ptr level_windows::add_button(display::node& window, std::string_view name,
                                     std::string_view cls, const std::function<void()>& request) {
    // Kept in m_buttons too, which is the list destroy_windows goes through.
    return m_buttons.emplace_back(game_utils::require_button(window, cls, name, on_click(request)));
}

void level_windows::build_pause(const requests& on) {
    add_button(*m_wnd_pause, "forw", "btn_forw", on.resume);
    add_button(*m_wnd_pause, "reset", "btn_reset", on.replay);
    add_button(*m_wnd_pause, "menu", "btn_menu", on.menu);
    for (const std::string_view name : {"music", "sfx"}) {
        const auto place = m_wnd_pause->require_child(name);
        // align_x_pos takes a place in the frame, but the child's x counts from the window's
        // centre, which rests at FRAME_CENTER. The centre is therefore added before the call and
        // taken off after it.
        place->set_x(align_x_pos(place->x() + FRAME_CENTER.x) - FRAME_CENTER.x);
    }
}

void level_windows::build_results(const requests& on) {
    for (const std::string_view name : PRAISES) {
        font_render::get_instance()->bake_and_replace_text(
            *m_wnd_level_completed->require_child(name));
    }
    for (const auto& window : {m_wnd_level_completed, m_wnd_level_failed}) {
        const button_ptr menu = add_button(*window, "menu", "btn_menu", on.menu);
        const button_ptr replay = add_button(*window, "reset", "btn_reset", on.replay);
        // Only the completed window has a "next" button, so only its row may need centring later.
        if (window != m_wnd_level_completed) continue;
        for (const auto& [name, button] : {std::pair{"menu", menu}, {"reset", replay}}) {
            m_row_before_next.push_back({window->require_child(name), button, button->x()});
        }
    }
    m_btn_next = add_button(*m_wnd_level_completed, "next", "btn_forw", on.next_level);
}

/// Without "next", the two buttons that are left stand in the middle of the window. Each moves
/// with its placeholder, where a look for it by its name finds it.
void level_windows::centre_row(bool has_next_level) {
    // Minus the mean of the two authored places. With x of -60 and 0 the mean is -30, the shift is
    // 30, and the buttons end up at -30 and 30. Starting from the stored x, not the current one,
    // keeps repeated calls from adding up.
    const double shift =
        has_next_level ? 0 : -(m_row_before_next.front().x + m_row_before_next.back().x) / 2;
    for (const auto& [placeholder, button, x] : m_row_before_next) {
        placeholder->set_x(x + shift);
        button->set_x(x + shift);
    }
}

void level_windows::build_artefact_notice(const requests& on) {
    rasterise_artefact_button(*m_wnd_artefact_part_unlocked->require_child("btn"));
    m_btn_artefact = m_buttons.emplace_back(game_utils::create_button_ex(
        *m_wnd_artefact_part_unlocked, "btn", on_click(on.show_artefact), button_look::authored,
        CONST_SND_BTN_CLICK));

    // This button sits on the shared artefact, not on a window of this class, so it stays hidden
    // except between swap_to_artefact and swap_to_completed.
    m_btn_close_artefact = add_button(artefact(), "close", "btn_close_round", on.hide_artefact);
    m_btn_close_artefact->set_visible(false);
}

void level_windows::destroy_windows() {
    m_scr_rect->detach();
    m_wnd_pause->detach();
    for (const auto& tween : {m_wnd_tweening, m_wnd_artefact_info_tweening}) {
        tween->destroy();
        tween->detach();
    }
    m_row_before_next.clear();
    // Includes the close button that was put on the artefact.
    for (button_ptr& button : m_buttons) game_utils::destroy_button(button);
}

void level_windows::set_screen_mask(bool on) {
    if (!on) m_scr_rect->detach();
    // A mask that is already up isn't added again, which leaves its place among the level's
    // children alone.
    if (on && !dimmed()) m_level.add_child(m_scr_rect);
}

void level_windows::show_pause() {
    m_level.add_child(m_wnd_pause);
    m_wnd_pause->set_position({FRAME_CENTER.x, BELOW_SCREEN});
    m_wnd_pause->set_pointer_input(false);
    game_menu::get_instance()->add_common_buttons(*m_wnd_pause);
}

void level_windows::hide_pause() {
    m_wnd_pause->detach();
}

bool level_windows::slide_pause_in(double phase) {
    const bool landed = phase > CONST_PI_DIV_2;
    // At phase 0 the window is a full frame height below the centre, and at 30 degrees half of
    // one, as the sine is 0.5. Past a quarter turn the sine would fall again, so the centre is set
    // outright.
    m_wnd_pause->set_y(landed ? FRAME_CENTER.y
                              : BELOW_SCREEN - CONST_FRAME_HEIGHT * std::sin(phase));
    m_wnd_pause->set_pointer_input(landed);
    return landed;
}

bool level_windows::slide_pause_out(double phase) {
    m_wnd_pause->set_y(FRAME_CENTER.y + CONST_FRAME_HEIGHT * std::sin(phase));
    m_wnd_pause->set_pointer_input(false);
    // The window is still attached when this returns true; hide_pause takes it off.
    return phase > CONST_PI_DIV_2;
}

void level_windows::pop_in(const display::node_ptr& window, sound_id jingle) {
    // The mask goes in before the tween, so that it lies behind the window and over the level.
    set_screen_mask(true);
    game_utils::play_sfx_centered(jingle);
    sound_manager::get_instance()->stop_looped_effects();
    m_wnd_tweening->add_object(window);
    m_level.add_child(m_wnd_tweening);
    m_wnd_tweening->play();
}

void level_windows::show_wnd_level_failed() {
    pop_in(m_wnd_level_failed, CONST_SND_WND_LEVEL_FAILED);
}

void level_windows::show_wnd_level_completed(int rank, bool has_next_level) {
    for (int i = 0; i < CONST_MAX_LEVEL_RANK; ++i) {
        game_utils::goto_frame_object(*m_wnd_level_completed->require_child(STARS[i]));
        // Ranks 0 and 1 both show m1, rank 2 shows m2 and rank 3 shows m3, so exactly one praise
        // is visible.
        m_wnd_level_completed->require_child(PRAISES[i])->set_visible(i + 1 == std::max(rank, 1));
    }
    m_btn_next->set_visible(has_next_level);
    // Needed on each showing, because the row may still be shifted from a level that had no next
    // one.
    centre_row(has_next_level);
    play_celebration(true, 1);
    pop_in(m_wnd_level_completed, CONST_SND_WND_LEVEL_COMPLETED);
}

void level_windows::show_rewards(int rank) {
    if (rank > 0) game_utils::play_sfx_centered(CONST_SND_WND_DIAMONDS);
    // Rank 2 plays s1 and s2, and s3 stays on the frame set in show_wnd_level_completed.
    for (int i = 0; i < rank; ++i) {
        game_utils::play_object(*m_wnd_level_completed->require_child(STARS[i]), true);
    }
    if (!game_menu::get_instance()->validate_artefact(*m_btn_artefact)) return;

    game_utils::play_sfx_centered(CONST_SND_WND_ARTEFACT_PART_UNLOCKED);
    m_wnd_artefact_info_tweening->add_object(m_wnd_artefact_part_unlocked);
    // A child of the completed window, so it turns with it; ARTEFACT_NOTICE_PLACE is measured
    // there.
    m_wnd_level_completed->add_child(m_wnd_artefact_info_tweening);
    m_wnd_artefact_info_tweening->play();
}

void level_windows::hide_results() {
    // The level can be left while the artefact is showing. Swapping back takes the artefact off
    // the level and makes the completed window visible for its next use.
    if (artefact().parent() == &m_level) swap_to_completed();
    clear_rotation(*m_wnd_level_completed);
    set_screen_mask(false);
    m_wnd_tweening->reset();
    m_wnd_artefact_info_tweening->reset();
    play_celebration(false, 1);
}

void level_windows::play_celebration(bool on, int frame) {
    for (const std::string_view name : {"knight", "dust"}) {
        game_utils::play_object(*m_wnd_level_completed->require_child(name), on, frame);
    }
}

void level_windows::begin_turn() {
    play_celebration(false, game_utils::CURRENT_FRAME);
}

void level_windows::turn(double angle) {
    // Works before and after the swap without being told, since swap_to_artefact hides the
    // completed window.
    if (!completed_in_view()) return rotate_screen_horiz(artefact(), angle, 0);
    rotate_screen_horiz_xyz_offset(*m_wnd_level_completed, angle, FRAME_CENTER.x, FRAME_CENTER.y,
                                   0);
}

void level_windows::swap_to_artefact() {
    clear_rotation(*m_wnd_level_completed);
    // Hidden but not detached: completed_shown stays true while completed_in_view turns false.
    m_wnd_level_completed->set_visible(false);
    m_wnd_artefact_info_tweening->reset();
    m_btn_close_artefact->set_visible(true);
    artefact().reset_new_part();
    artefact().show_extra_gfx(false);
    artefact().set_pointer_input(true);
    game_menu::get_instance()->add_common_buttons(artefact(), /*show_back=*/false);
    m_level.add_child(artefact().self());
}

void level_windows::swap_to_completed() {
    clear_rotation(artefact());
    m_btn_close_artefact->set_visible(false);
    artefact().show_extra_gfx(true);
    artefact().detach();
    m_wnd_level_completed->set_visible(true);
}

void level_windows::end_turn() {
    // Either side may have been posed during the turn, so both are straightened.
    clear_rotation(artefact());
    clear_rotation(*m_wnd_level_completed);
    // Goes on from the frame where begin_turn stopped it. With the artefact in view it stays
    // stopped.
    if (completed_in_view()) play_celebration(true, game_utils::CURRENT_FRAME);
}

}  // namespace korvath

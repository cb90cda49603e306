/*
 * Holds the menu's screens and moves between them. Each screen is built once in the constructor
 * and kept in `m_screens` under its state number; `show_menu` then refreshes the target's contents
 * and, if it is not current already, starts a page turn. During the turn the incoming screen hangs
 * on `Main`, and the turn's callback moves it into the shared background. `m_state` names the
 * current screen and decides which decor is played or stopped, so the calls around a change of
 * state depend on their order.
 */
#include "flow/menu_screens.h"

#include <utility>

#include "anm/anm_utils.h"
#include "app/device_services.h"
#include "app/screen.h"
#include "app/user_game_data.h"
#include "flow/achievements_manager.h"
#include "flow/artefact_manager.h"
#include "flow/game_menu.h"
#include "flow/levels_viewer.h"
#include "flow/main.h"
#include "platform/display/stage.h"
#include "ui/font_render.h"
#include "ui/wnd_yes_no.h"

namespace korvath {
namespace {

using common::CONST_SND_BTN_CLICK;

constexpr double CONST_GAME_TITLE_Y_OFFSET = 45;
constexpr achievements_manager::grid ACHIEVEMENTS_GRID{
    .origin = {160, 143}, .rows = 5, .gap = {50, -5}};

/// The clips in a screen's "base" that play while the screen is at rest.
constexpr std::string_view DECOR_NAMES[] = {"flag", "torch_left", "torch_right", "lava"};

/// Each child that exists moves with the nearer side of the screen.
void align_children(display::node& screen, std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        if (const auto child = screen.child_by_name(name)) common::align_object(*child);
    }
}

void bake(display::node& field) {
    font_render::get_instance()->bake_and_replace_text(field);
}

}  // namespace

// Building

menu_screens::menu_screens(game_menu& menu)
    : m_menu(menu),
      m_menu_back(game_utils::create_sprite("menu_background")),
      m_game_title(game_utils::create_clip("title_anm")) {
    game_utils::replace_child_with_rastr(*m_menu_back, "base");
    align_children(*m_menu_back, {"music", "sfx"});
    add_child(m_menu_back);
    set_visible(false);
    m_game_title->set_position({common::CONST_FRAME_HALF_WIDTH, CONST_GAME_TITLE_Y_OFFSET});
    m_game_title->set_pointer_input(false);

    build_main();
    build_credits();
    build_achievements();
    build_select_level();
    build_artefact();
    // The builders above have to fill every slot of `m_screens`, since this loop dereferences all
    // five.
    for (const auto& screen : m_screens) display::stage::get_instance()->prepare(*screen);
}

void menu_screens::build_main() {
    auto& screen = add_screen(STATE_MENU_MAIN, game_utils::create_sprite("menu_main"));
    align_children(screen, {"credits", "achievements", "intro", "artefact"});
    add_button(screen, "btn_play", "play_game", turn_to(STATE_MENU_SELECT_LEVEL));
    add_button(screen, "btn_achievements", "achievements", turn_to(STATE_MENU_ACHIEVEMENTS));
    add_button(screen, "btn_credits", "credits", turn_to(STATE_MENU_CREDITS));
    add_button(screen, "btn_intro", "intro", {&m_menu, &game_menu::event_intro});
    m_menu_main_btn_more_games = add_button(screen, "btn_more_games_bounded", "more_games",
                                            {&m_menu, &game_menu::event_more_games});
    device_services::get_instance()->ads_more_apps_btn = m_menu_main_btn_more_games;
    m_menu_main_btn_artefact = add_artefact_button(screen);
}

void menu_screens::build_credits() {
    auto& screen = add_screen(STATE_MENU_CREDITS, game_utils::create_sprite("menu_credits"));
    const auto version = screen.require_child<display::text_field>("ver");
    version->set_text(std::string(common::VERSION));
    common::align_object(*version);
    bake(*version);
}

void menu_screens::build_achievements() {
    auto& screen =
        add_screen(STATE_MENU_ACHIEVEMENTS, game_utils::create_sprite("menu_achievements"));
    bake(*screen.require_child("title"));
}

void menu_screens::build_select_level() {
    auto& screen =
        add_screen(STATE_MENU_SELECT_LEVEL, game_utils::create_sprite("menu_select_level"));
    align_children(screen, {"reset_progress", "artefact"});
    add_button(screen, "btn_reset_progress", "reset_progress",
               click_handler([this](auto&) { m_wnd_reset_progress->show(true); }));
    m_menu_select_level_btn_artefact = add_artefact_button(screen);

    // "lev_block" only marks a place: its position becomes the point where the viewer's pages
    // rest, and the node itself is taken out.
    const auto pages_place = screen.require_child("lev_block");
    pages_place->detach();
    m_levels_viewer = std::make_shared<levels_viewer>(
        pages_place->position(), screen.require_child("page_markers"),
        [this](int index) { return m_menu.play_level(index); });
    screen.add_child(m_levels_viewer);

    // Added after the viewer, so that the question lies above the pages.
    m_wnd_reset_progress = std::make_shared<wnd_yes_no>(
        screen.require_child("rp_question"), [this] { reset_progress(); }, nullptr,
        CONST_SND_BTN_CLICK);
    screen.add_child(m_wnd_reset_progress);
}

void menu_screens::build_artefact() {
    m_menu_artefact = std::make_shared<artefact_manager>("menu_artefact");
    add_screen(STATE_MENU_ARTEFACT, m_menu_artefact);
}

// Stores the art and returns a reference to it, which stays good while `m_screens` holds the node.
// `which` must be a real screen: `STATE_MENU_NONE` is -1, which as an index is far out of range,
// and `at` would throw.
display::node& menu_screens::add_screen(screen_state which, display::node_ptr art) {
    game_utils::replace_vector_with_rastr(*art, "base", /*copy=*/true);
    // The switches too, so that they stand where the background has them after a level.
    align_children(*art, {"back", "music", "sfx", "quality"});
    return *(m_screens.at(which) = std::move(art));
}

button_ptr menu_screens::add_button(display::node& screen, std::string_view cls,
                                    std::string_view name, click_handler on_click) {
    // `destroy` goes through `m_buttons`, so a button left out of it would not be destroyed with
    // the others.
    return m_buttons.emplace_back(
        game_utils::require_button(screen, cls, name, std::move(on_click)));
}

button_ptr menu_screens::add_artefact_button(display::node& screen) {
    rasterise_artefact_button(*screen.require_child("artefact"));
    return m_buttons.emplace_back(
        game_utils::create_button(screen, {}, "artefact", turn_to(STATE_MENU_ARTEFACT),
                                  button_look::authored, CONST_SND_BTN_CLICK));
}

click_handler menu_screens::turn_to(screen_state target) {
    return click_handler([this, target](auto&) { show_menu(target); });
}

void menu_screens::destroy() {
    m_page_turn.halt(true);
    for (const auto& button : m_buttons) button->destroy();
    for (const auto& screen : m_screens) screen->detach();
    m_levels_viewer->destroy();
    m_wnd_reset_progress->destroy();
    m_menu_artefact->destroy();
    detach();
}

// Changing screens

void menu_screens::show_menu(screen_state target) {
    // The turn under way has to end first, because its incoming screen becomes the outgoing one of
    // the next.
    m_page_turn.finish();
    close_question();
    set_visible(true);
    show_title();
    // Stops the decor of the old screen: `m_state` changes only in `prepare_menu`, further down.
    play_decor(false);
    prepare(target);
    // For the current screen only the contents are refreshed; a turn would have the same node
    // coming in and going out.
    if (target != m_state) prepare_menu(target);
}

void menu_screens::go_back() {
    if (m_state == STATE_MENU_NONE) return;
    // After a turn from the levels to the artefact, `m_previous_state` is the level selection, so
    // back returns there. That turn makes the artefact the previous state, and the next back leads
    // to the main screen.
    const bool from_levels =
        m_state == STATE_MENU_ARTEFACT && m_previous_state == STATE_MENU_SELECT_LEVEL;
    show_menu(from_levels ? STATE_MENU_SELECT_LEVEL : STATE_MENU_MAIN);
}

void menu_screens::leave() {
    // With no current screen, the next `show_menu` turns even to the screen shown last, and with
    // nothing going out.
    m_state = STATE_MENU_NONE;
    hide_title();
    set_visible(false);
}

void menu_screens::hide_for_level() {
    // Until a turn ends, the incoming screen is a child of `Main`, where hiding this node would
    // not hide it.
    m_page_turn.finish();
    m_levels_viewer->reset();
    m_levels_viewer->freeze();
    hide_title();
    set_visible(false);
}

// No page turn is needed, since `m_state` still names the level selection. The title is left to a
// separate `show_title`.
void menu_screens::show_after_level() {
    prepare_select_level();
    m_menu.add_common_buttons(*m_menu_back);
    set_visible(true);
}

void menu_screens::prepare(screen_state target) {
    if (target == STATE_MENU_MAIN) {
        m_menu.validate_artefact(*m_menu_main_btn_artefact);
        m_menu_main_btn_more_games->set_visible(common::ads_is_more_apps_ready());
    } else if (target == STATE_MENU_SELECT_LEVEL) {
        prepare_select_level();
    } else if (target == STATE_MENU_ACHIEVEMENTS) {
        achievements_manager::get_instance()->show(*screen(target), ACHIEVEMENTS_GRID);
    } else if (target == STATE_MENU_ARTEFACT) {
        m_menu_artefact->validate();
        m_menu_artefact->reset_new_part();
    }
}

void menu_screens::prepare_select_level() {
    // Any slide must be over before `validate` sets the pages, or the next frame could move them
    // again.
    m_levels_viewer->freeze();
    m_levels_viewer->validate();
    m_menu.validate_artefact(*m_menu_select_level_btn_artefact);
}

void menu_screens::prepare_menu(screen_state target) {
    if (const auto flag = find_decor("flag")) game_utils::play_object(*flag, false);
    Main::get_instance()->add_child(screen(target));
    // Reads `m_state` before the exchange below, while it still names the screen going out. The
    // last argument is 1 towards the main screen and -1 towards the others.
    m_page_turn.start(screen(target), m_state == STATE_MENU_NONE ? nullptr : screen(m_state),
                      target == STATE_MENU_MAIN ? 1 : -1);
    m_previous_state = std::exchange(m_state, target);
    m_menu.add_common_buttons(*screen(target));
}

void menu_screens::stop_menu_anm(const display::node_ptr& arrived) {
    // Takes the screen over from `Main`, so that from now on it is shown and hidden with the
    // background.
    m_menu_back->add_child(arrived);
    play_decor(true);
}

// The title, the decor and the question

void menu_screens::show_title() {
    // A title that is already up plays on instead of starting again.
    if (m_game_title->parent()) return;
    m_menu_back->add_child(m_game_title);
    game_utils::play_clip(*m_game_title, true);
}

void menu_screens::hide_title() {
    game_utils::play_clip(*m_game_title, false);
    m_game_title->detach();
}

void menu_screens::play_decor(bool on) {
    for (const auto name : DECOR_NAMES) {
        if (const auto clip = find_decor(name)) {
            game_utils::play_object(*clip, on, game_utils::CURRENT_FRAME);
        }
    }
}

display::node_ptr menu_screens::find_decor(std::string_view name) const {
    // Must come before `screen`, which throws for this state. Callers also get null if the screen
    // lacks a "base" or the clip.
    if (m_state == STATE_MENU_NONE) return nullptr;
    const auto base = screen(m_state)->child_by_name("base");
    return base ? base->child_by_name(name) : nullptr;
}

void menu_screens::close_question() {
    m_wnd_reset_progress->show(false);
}

void menu_screens::reset_progress() {
    auto& save = *user_game_data::get_instance();
    save.reset();
    // Has to follow `reset`, so that the first level is open in the fresh save.
    save.open_level(0);
    achievements_manager::get_instance()->reset();
    m_menu_artefact->reset();
    // Last, since it reads the changed save back into the level buttons.
    prepare_select_level();
}

}  // namespace korvath

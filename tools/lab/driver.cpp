/*
 * Plays the real game through a host: input goes straight to the stage, and time moves through
 * step, which counts frames and tells the listeners. Waiting is built on step_until, which gives
 * up after a fixed number of frames. settle, enter_menu and load_level are chained on it, each
 * bringing the game to the state that the next one starts from.
 */
#include "lab/driver.h"

#include "app/screen.h"
#include "app/user_game_data.h"
#include "flow/game_level.h"
#include "flow/game_menu.h"
#include "flow/intro_comix.h"
#include "flow/level_table.h"
#include "flow/main.h"
#include "flow/menu_screens.h"
#include "platform/base/error.h"
#include "platform/base/random.h"
#include "player/phys_player.h"
#include "player/player_state.h"
#include "ui/iris.h"

namespace korvath::lab {
namespace {

constexpr int LONGEST_WAIT = 5000;
constexpr int DRAG_FRAMES = 8;
constexpr vec2 COMIC_SKIP_BUTTON = intro_comix::SKIP_BUTTON_PLACE;

// Both phases of the artefact share a name, so the phase text does not change between them. The
// watchdog compares some of these very words, so renaming one means changing it there too.
std::string_view name_of(game_level::state state) {
    switch (state) {
        case game_level::STATE_INACTIVE: return "inactive";
        case game_level::STATE_GAME: return "game";
        case game_level::STATE_SHOW_PAUSE: return "show_pause";
        case game_level::STATE_HIDE_PAUSE: return "hide_pause";
        case game_level::STATE_LEVEL_FAILED: return "level_failed";
        case game_level::STATE_LEVEL_COMPLETED: return "level_completed";
        case game_level::STATE_SHOW_WINDOW: return "show_window";
        case game_level::STATE_SHOW_HELP: return "show_help";
        case game_level::STATE_SHOW_ARTEFACT_PHASE1:
        case game_level::STATE_SHOW_ARTEFACT_PHASE2: return "show_artefact";
        case game_level::STATE_HIDE_ARTEFACT_PHASE1:
        case game_level::STATE_HIDE_ARTEFACT_PHASE2: return "hide_artefact";
    }
    return "unknown";
}

std::string_view name_of(menu_screens::screen_state state) {
    constexpr std::string_view NAMES[] = {"intro",        "main",         "credits",
                                          "achievements", "select_level", "artefact"};
    // The names stand in the order of the enum, counted from STATE_MENU_NONE, so a state added
    // there needs its name at the same place.
    return NAMES[state - menu_screens::STATE_MENU_NONE];
}

std::optional<game_status::hero> knight_status() {
    const phys_player* knight = phys_player::get_instance();
    if (!knight || !knight->get_active_state()) return std::nullopt;
    return game_status::hero{knight->get_active_state()->traits().name,
                             knight->get_body_pos(),
                             {knight->get_vx(), knight->get_vy()}};
}

}  // namespace

vec2 on_screen(vec2 point) {
    return point * common::FRAME_RESCALE_RATIO + vec2{common::get_root_x(), 0};
}

vec2 middle_of(const display::node& target) {
    const vec2 middle = target.bounds(target.global_matrix()).center();
    // Undoes on_screen: with a ratio of 2 and a root at x = 40, the point (100, 50) goes to (240,
    // 100), and (240 - 40) / 2 gives 100 again.
    return (middle - on_screen({})) / common::FRAME_RESCALE_RATIO;
}

std::string game_status::phase() const {
    return std::string(level ? level->state : screen) + (transition ? ", in transition" : "");
}

// m_host refers to the object inside m_own_host, so the optional has to stay declared before the
// reference, or it would be initialised after emplace had filled it.
game_driver::game_driver(const game_options& options)
    : m_seed(options.seed),
      m_platform(options.platform),
      m_host(m_own_host.emplace(options.platform)) {
    launch();
}

game_driver::game_driver(host::runtime& prepared, std::uint64_t seed)
    : m_seed(seed), m_host(prepared) {
    launch();
}

void game_driver::launch() {
    random::seed(m_seed);
    m_host.launch(std::make_shared<Main>());
}

void game_driver::grant_levels(int count) {
    if (!m_host.running()) return;
    user_game_data& save = *user_game_data::get_instance();
    for (int index = 0; index < std::min(count, common::CONST_MAX_LEVELS); ++index) {
        // Completing a level also opens the one after it: a count of 3 ranks the indexes 0 to 2
        // and opens 1 to 3.
        save.open_level(index + 1);
        save.set_level_rank(index, common::CONST_MAX_LEVEL_RANK);
    }
}

void game_driver::restart() {
    m_host.close();
    // The table is copied out before emplace destroys the old host, and put back before launch, so
    // the game starts with it in place.
    const store::table saved = progress();
    m_own_host.emplace(m_platform);
    progress() = saved;
    launch();
}

store::table& game_driver::progress() const {
    return store::storage::get_instance()->open(user_game_data::STORE_NAME);
}

game_level* game_driver::level() const {
    game_level* current = m_host.running() ? game_menu::get_instance()->level() : nullptr;
    return current && current->on_stage() ? current : nullptr;
}

game_status game_driver::status() const {
    if (!m_host.running()) return {.frame = m_frame, .screen = "exited"};
    const menu_screens* screens = game_menu::get_instance()->screens();
    if (!screens) return {.frame = m_frame, .screen = "caching"};

    game_status now{.frame = m_frame,
                    .screen = name_of(screens->state()),
                    .transition = common::transition_running() || screens->turning()};
    if (const game_level* played = level()) {
        now.screen = "level";
        now.level = {played->get_level_index() + 1, name_of(played->get_state()),
                     played->get_health(), played->get_level_rank()};
        now.knight = knight_status();
    }
    return now;
}

void game_driver::step(int frames) {
    for (; frames > 0 && m_host.running(); --frames) {
        m_host.step();
        // Counted before the listeners run, so a status they ask for carries this frame's number.
        ++m_frame;
        on_step.emit();
    }
}

void game_driver::tap(vec2 point) {
    on_tap.emit();
    m_host.stage().press_pointer(on_screen(point));
    m_host.stage().release_pointer(on_screen(point));
    m_host.stage().leave_pointer();
}

void game_driver::tap(const display::node& target) {
    tap(middle_of(target));
}

void game_driver::drag(vec2 from, vec2 to) {
    m_host.stage().press_pointer(on_screen(from));
    for (int i = 1; i <= DRAG_FRAMES; ++i) {
        // Dragged from x = 0 to 80, the pointer moves to 10, 20 and so on, with a step before each
        // move. on_tap is not raised, so the watchdog does not take a drag for a tap.
        step();
        m_host.stage().move_pointer(on_screen(from + (to - from) * i / DRAG_FRAMES));
    }
    m_host.stage().release_pointer(on_screen(to));
    m_host.stage().leave_pointer();
}

void game_driver::press(display::key key) {
    m_host.stage().on_key_down.emit(key);
    m_host.stage().on_key_up.emit(key);
}

template <class Condition>
void game_driver::step_until(std::string_view what, Condition reached) {
    // The condition is tried before each step, so one that already holds costs no frame. A game
    // that exits ends the wait with the same error.
    for (int waited = 0; m_host.running() && waited < LONGEST_WAIT; ++waited, step()) {
        if (reached()) return;
    }
    throw fatal_error("waited in vain for " + std::string(what) + " (the screen is \"" +
                      std::string(status().screen) + "\")");
}

void game_driver::settle() {
    step_until("the transition to end", [this] {
        const game_status now = status();
        return now.screen != "caching" && !now.transition;
    });
}

void game_driver::enter_menu() {
    settle();
    if (level()) game_menu::get_instance()->from_game_to_menu();
    // The first tap ends the page and brings the button out.
    step_until("the comic to end", [this] {
        if (status().screen != "intro") return true;
        tap({common::align_x_pos(COMIC_SKIP_BUTTON.x), COMIC_SKIP_BUTTON.y});
        return false;
    });
    settle();
}

void game_driver::enter_level(int number) {
    load_level(number);
    settle();
}

void game_driver::load_level(int number) {
    const int index = number - 1;
    if (index < 0 || index > common::CONST_CLOSING_SCENE) {
        throw fatal_error("there is no level " + std::to_string(number));
    }
    // Page turns wait for the focus, so with it off the waits below could run out.
    set_focus(true);
    enter_menu();
    game_menu& menu = *game_menu::get_instance();
    menu.screens()->show_menu(menu_screens::STATE_MENU_SELECT_LEVEL);
    settle();
    user_game_data::get_instance()->open_level(index);
    // Has to come after settle, since frames on the way may draw random numbers, and right before
    // the level is entered.
    random::seed(m_seed);
    menu.enter_level(index);
    step_until("the level", [this] { return level() != nullptr; });
}

}  // namespace korvath::lab

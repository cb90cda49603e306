/*
 * Looks over the running game after each driver step and throws at the first thing that cannot be
 * right. event_step takes one game_status and passes it on; the free functions judge a single
 * frame, while the member checks compare it with what earlier frames left in m_phase, m_progress
 * and m_stay. A tap merely raises m_tapped, which the next step consumes. While the game is not
 * running, nothing is examined.
 */
#include "lab/drive/watchdog.h"

#include <cmath>

#include "flow/game_level.h"
#include "flow/game_menu.h"
#include "flow/intro_comix.h"
#include "flow/menu_screens.h"
#include "lab/proof/route.h"
#include "platform/base/error.h"
#include "scn/base_phys_object.h"
#include "ui/font_render.h"

namespace korvath::lab {
namespace {

constexpr int TEN_SECONDS = 10 * FRAMES_PER_SECOND;
/// Caching takes a frame for each clip.
constexpr int LONGEST_CACHING = 4000;
/// More than he shifts by jumping against a wall, less than any move that gets him somewhere.
constexpr vec2 NOWHERE{30, 110};
constexpr int TAPS_THAT_SHOULD_HELP = 10;

bool finite(vec2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

// Walks the whole tree, hidden nodes included, and refuses infinity as well as NaN. Rotation and
// alpha travel as a vec2 so that finite() serves for them too.
void check_numbers(const display::node& node) {
    const display::pose& pose = node.placement();
    if (!finite(pose.position) || !finite(pose.scale) || !finite({pose.rotation, node.alpha()})) {
        throw fatal_error("NaN in the node \"" + node.name() + "\" of class \"" +
                          node.class_name() + '"');
    }
    for (const auto& child : node.children()) check_numbers(*child);
}

void check_bodies(const game_level& level) {
    if (!std::isfinite(level.get_health())) throw fatal_error("NaN in the knight's health");
    for (const auto& object : level.objects()) {
        const auto* solid = dynamic_cast<const base_phys_object*>(object.get());
        if (!solid) continue;
        const physics::body& body = solid->get_body();
        if (!finite(body.position()) || !finite(body.velocity()) || !std::isfinite(body.angle())) {
            throw fatal_error("NaN in a body");
        }
    }
}

// Visibility has to hold all the way up: one hidden ancestor hides the node, and the root must
// itself be on the stage.
bool in_view(const display::node& node) {
    return node.visible() && (node.parent() ? in_view(*node.parent()) : node.on_stage());
}

bool comic_in_view() {
    return std::ranges::any_of(game_menu::get_instance()->children(), [](const auto& child) {
        return dynamic_cast<const intro_comix*>(child.get()) && in_view(*child);
    });
}

void check_screens(const menu_screens& menus, const game_level* level) {
    // The loop below starts at the main menu, so the comic has to be counted apart.
    int screens = comic_in_view() + (level != nullptr);
    int windows = 0;
    for (int i = menu_screens::STATE_MENU_MAIN; i <= menu_screens::STATE_MENU_ARTEFACT; ++i) {
        const display::node& screen = *menus.screen(menu_screens::screen_state(i));
        // Inside a level the artefact is one of its windows.
        (level && level->contains(screen) ? windows : screens) += in_view(screen);
    }
    // Two menu screens may share a page turn, but with a level on the stage the limit stays at
    // one, turning or not.
    if (screens > (menus.turning() && !level ? 2 : 1)) throw fatal_error("two screens at once");
    if (!level) return;

    const level_windows& own = level->get_windows();
    windows += own.pause_shown() + own.failed_shown() + own.completed_in_view();
    if (windows > 1) throw fatal_error("two windows at once");
    if (windows > 0 && level->game_state()) throw fatal_error("play goes on under a window");
}

/// The game leaves these states by itself.
bool passing(const game_status& now) {
    if (now.transition || now.screen == "caching") return true;
    return now.level && now.level->state != "game" && now.level->state != "show_window" &&
           now.level->state != "show_help";
}

bool holds_named(const display::node& node, std::string_view name) {
    return node.name() == name || std::ranges::any_of(node.children(), [&](const auto& child) {
               return holds_named(*child, name);
           });
}

bool reset_offered() {
    const menu_screens* menus = game_menu::get_instance()->screens();
    if (!menus) return false;
    const display::node& screen = *menus->screen(menu_screens::STATE_MENU_SELECT_LEVEL);
    return in_view(screen) && holds_named(screen, "rp_question");
}

/// A saved value is a rank, a count or the word for "unlocked".
bool shrunk(const std::string& before, const std::optional<std::string>& now) {
    // An unchanged value passes before any number is read. A word reads as 0 through atoi, so
    // going from the word to 2 is growth, from 3 to 2 a loss, and a vanished key is a loss too.
    return !now || (*now != before && std::atoi(now->c_str()) <= std::atoi(before.c_str()));
}

}  // namespace

watchdog::watchdog(game_driver& game) : m_game(game) {
    m_on_step.listen(game.on_step);
    m_on_tap.listen(game.on_tap);
}

void watchdog::event_step() {
    if (!m_game.host().running()) return;
    const game_status now = m_game.status();
    check_numbers(m_game.host().stage());
    if (const game_level* level = m_game.level()) check_bodies(*level);
    if (const auto* menus = game_menu::get_instance()->screens()) {
        check_screens(*menus, m_game.level());
    }
    if (font_render::get_instance()->drained()) throw fatal_error("a text pool is drained");
    check_transition(now);
    check_progress();
    check_headway(now);
}

void watchdog::check_transition(const game_status& now) {
    // exchange returns the old phase by value, and the right side is read after the store, so this
    // compares the last frame's phase with the new one. A new phase, or a state that waits for the
    // player, starts the count afresh.
    if (std::exchange(m_phase, now.phase()) != m_phase || !passing(now)) m_phase_frames = 0;
    // A page turn waits for the focus to return.
    m_phase_frames += m_game.host().focused();
    if (m_phase_frames > (now.screen == "caching" ? LONGEST_CACHING : TEN_SECONDS)) {
        throw fatal_error("a transition never ends: " + m_phase);
    }
}

void watchdog::check_progress() {
    const store::table& saved = m_game.progress();
    // Taken before the early return, so that it stays current in frames that save nothing. It
    // tells whether the question was there one frame ago, as a confirmed reset may remove it in
    // the step that clears the table.
    const bool may_reset = std::exchange(m_reset_offered, reset_offered());
    if (saved.all() == m_progress) return;
    // m_progress starts empty, so the first table seen is merely recorded. The loop runs over the
    // old entries, so new keys are not judged.
    for (const auto& [key, value] : std::exchange(m_progress, saved.all())) {
        if (!may_reset && shrunk(value, saved.get(key))) {
            throw fatal_error("saved progress shrank: " + key + " was " + value);
        }
    }
}

void watchdog::check_headway(const game_status& now) {
    // Cleared even when the method returns early, so a tap on a window is not credited to later
    // play. Several taps between two steps count as one.
    const bool tapped = std::exchange(m_tapped, false);
    if (!now.knight || now.level->state == "inactive") return m_stay.reset();
    if (now.level->state != "game" || now.transition) return;
    // A strike on a rope holds him where he is, however often he is told to strike again.
    if (now.knight->state == "rope_strike") return;

    const vec2 at = now.knight->position;
    // Distance is measured from where the stay began, not from the last frame: with a spot at x =
    // 200 he is still there at 230 and gone at 231.
    if (m_stay && (std::abs(at.x - m_stay->spot.x) > NOWHERE.x ||
                   std::abs(at.y - m_stay->spot.y) > NOWHERE.y)) {
        m_stay.reset();
    }
    // The clock starts with a tap, since he may wait as long as he likes for the first.
    if (!m_stay && tapped) m_stay = stay{at};
    if (!m_stay) return;
    m_stay->taps += tapped;
    // In the closing scene he is meant to stand and listen, though not for ever.
    const int patience = now.level->number == CLOSING_SCENE ? 3 * TEN_SECONDS : TEN_SECONDS;
    // Both limits must be reached: time without taps proves nothing, and neither do many taps
    // within a moment.
    if (++m_stay->frames >= patience && m_stay->taps >= TAPS_THAT_SHOULD_HELP) {
        throw fatal_error("the knight gets nowhere in level " + std::to_string(now.level->number) +
                          " at " + std::to_string(std::lround(at.x)) + ", " +
                          std::to_string(std::lround(at.y)) + " (" +
                          std::string(now.knight->state) + ')');
    }
}

}  // namespace korvath::lab

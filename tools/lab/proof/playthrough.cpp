/*
 * Drives one run of a level by stepping the game and tapping, and keeps the latest moment. Each
 * counted frame is one step of the game followed by a look at it. Steps spent on hints or on
 * waiting for the result leave the frame number alone, so routes are not thrown out by them.
 * `begin_level` fixes the sources of chance, enters the level and hands over a run at frame 0.
 */
#include "lab/proof/playthrough.h"

#include <algorithm>

#include "app/random_table.h"
#include "flow/game_level.h"
#include "lab/driver.h"
#include "platform/base/error.h"
#include "scn/hints.h"

namespace korvath::lab {
namespace {

/// Clear of the HUD.
constexpr vec2 TAP_POINT{320, 400};
constexpr int LONGEST_HINT = 60 * FRAMES_PER_SECOND;
/// Lets a hint pop in and out between taps.
constexpr int FRAMES_BETWEEN_HINT_TAPS = 15;

void step_in_level(game_driver& game) {
    game.step();
    if (!game.level()) throw fatal_error("the level was left in the middle of a run");
}

// Deals with one hint per call, and does nothing while none can be closed yet.
void tap_hint(game_driver& game) {
    for (const auto& object : game.level()->objects()) {
        const auto* hint = dynamic_cast<const help_object*>(object.get());
        if (!hint || !hint->activated()) continue;
        if (hint->click_to_skip()) return game.tap(TAP_POINT);
        if (const auto button = hint->get_close_btn_object()) return game.tap(*button);
    }
}

}  // namespace

playthrough::playthrough(game_driver& game, int wait, std::vector<vec2> waypoints)
    : m_game(game), m_watch(*game.level(), std::move(waypoints)) {
    // Hints are closed before the first waiting frame and after each one, so frame 0 is never
    // inside a hint.
    for (close_hints(); wait > 0; --wait, close_hints()) step_in_level(m_game);
    m_now = m_watch.look(m_now, 0);
}

void playthrough::tap() {
    m_game.tap(TAP_POINT);
}

void playthrough::run(int until, int stride) {
    const moment start = m_now;
    // Health is compared with that at the start, so a run that begins hurt can still be played on.
    while (m_now.playing() && m_now.health == start.health && m_now.frame < until) {
        const bool had_choice = m_now.choice;
        step();
        // From frame 100 with a stride of 10, a choice that lasts stops the run at 110. One that
        // is lost at 103 and returns at 106 stops it at 106.
        const bool due = !had_choice || m_now.frame >= start.frame + stride;
        if (stride > 0 && m_now.choice && due) return;
    }
}

const moment& playthrough::follow(const route& taps,
                                  const std::function<void(const moment&)>& on_frame) {
    while (true) {
        if (on_frame) on_frame(m_now);
        // Reads the last tap, so the route must not be empty.
        if (!m_now.playing() || m_now.frame >= taps.back() + LONGEST_RUN_OUT) return m_now;
        if (std::ranges::binary_search(taps, m_now.frame)) tap();
        step();
    }
}

void playthrough::step() {
    step_in_level(m_game);
    m_now = m_watch.look(m_now, m_now.frame + 1);
    if (m_now.result == outcome::completed) {
        await_result();
    } else {
        close_hints();
    }
}

void playthrough::close_hints() {
    // Counts from 1, so the first tap comes after 14 steps and the hint has had time to appear.
    for (int waited = 1; m_game.level()->get_state() == game_level::STATE_SHOW_HELP; ++waited) {
        if (waited > LONGEST_HINT) throw fatal_error("a hint holds the game and cannot be closed");
        if (waited % FRAMES_BETWEEN_HINT_TAPS == 0) {
            tap_hint(m_game);
        } else {
            step_in_level(m_game);
        }
    }
}

/// Gems count when they land, which may be after he is through the exit.
void playthrough::await_result() {
    const game_level& level = *m_game.level();
    while (level.get_state() == game_level::STATE_LEVEL_COMPLETED) step_in_level(m_game);
    m_now.gems = level.get_level_rank();
    // The tally made during the run must agree with the rank that the level gives.
    m_now.rich = m_now.rich && m_now.gems == rules_for(level.get_level_index() + 1).gems;
}

playthrough begin_level(game_driver& game, int level, const variation& how, const route& taps,
                        std::vector<vec2> waypoints) {
    // Chance is set before the level is entered, so that whatever draws on it from then on repeats
    // with the same variation.
    game.set_seed(how.seed);
    random::seed(how.seed);
    random_table::get_instance()->fill(how.luck);
    game.enter_level(level);
    if (how.replay) {
        playthrough(game).follow(taps);
        game.press(display::key::r);
        game.settle();
    }
    // Made after any restart, because its watch keeps references to the objects of the level as it
    // is now.
    return playthrough(game, how.wait, std::move(waypoints));
}

}  // namespace korvath::lab

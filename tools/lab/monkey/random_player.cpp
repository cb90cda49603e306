#include "lab/monkey/random_player.h"

#include <cmath>

#include "flow/game_level.h"
#include "flow/level_table.h"
#include "lab/proof/route.h"

namespace korvath::lab {
namespace {

constexpr int LEVEL_COUNT = common::CONST_ARR_LEVELS.size();
/// About as many as an outing has time for, so that consecutive seeds go round the campaign.
constexpr int LEVELS_PER_SEED = 5;
const std::string tap_in_play = "tap 320 300";

void find_buttons(const display::node& node, std::vector<vec2>& centres) {
    if (!node.visible()) return;
    if (node.hand_cursor()) centres.push_back(middle_of(node));
    for (const auto& child : node.children()) find_buttons(*child, centres);
}

std::string words(vec2 point) {
    return std::to_string(std::lround(point.x)) + ' ' + std::to_string(std::lround(point.y));
}

std::string_view level_state(const game_driver& game) {
    const auto level = game.status().level;
    return level ? level->state : "";
}

}  // namespace

random_player::random_player(game_driver& game, std::uint64_t seed, std::optional<int> only_level,
                             commands run)
    : m_game(game),
      m_chance(seed),
      m_only_level(only_level),
      m_next_level((seed - 1) * LEVELS_PER_SEED % LEVEL_COUNT),
      m_run(std::move(run)) {}

void random_player::play(long frames) {
    m_run("watch");
    if (!m_only_level) go_wild(between(500, 2500));
    while (m_game.status().frame < frames) visit_level();
}

void random_player::visit_level() {
    const int level = m_only_level.value_or(m_next_level++ % LEVEL_COUNT + 1);
    if (!m_game.host().running()) m_run("restart");
    // More pages of levels, and new parts of the artefact for a win to announce.
    if (one_in(3)) m_run("grant " + std::to_string(between(1, LEVEL_COUNT)));
    m_run("level " + std::to_string(level));
    if (!one_in(5)) follow_route(level);
    if (!one_in(3)) tap_along(between(100, 900));
    go_wild(between(100, one_in(4) ? 2000 : 500));
}

/// Chance alone would seldom see the far end of a level, or win it.
void random_player::follow_route(int level) {
    const auto taps = read_route(route_file(level));
    if (!taps) return;
    const int last_frame = one_in(3) ? taps->back() + 400 : between(0, taps->back());
    constexpr int MOST_HINT_FRAMES = 4000;
    for (int frame = 0, in_hints = 0; frame < last_frame && in_hints < MOST_HINT_FRAMES;) {
        const std::string_view state = level_state(m_game);
        if (state == "show_help") {
            if (++in_hints % 10 == 0) tap_button();
        } else if (state != "game") {
            return;
        } else if (std::ranges::binary_search(*taps, frame++)) {
            m_run(tap_in_play);
        }
        m_run("wait 1");
    }
}

/// Nothing but play, so that a knight who is stuck stays so for long enough to be noticed.
void random_player::tap_along(int frames) {
    const int pace = between(4, 30);
    for (; frames > 0; --frames) {
        const std::string_view state = level_state(m_game);
        if (state != "game" && state != "show_help") return;
        if (one_in(pace)) {
            if (state == "game") {
                m_run(tap_in_play);
            } else {
                tap_button();
            }
        }
        m_run("wait 1");
    }
}

void random_player::go_wild(int frames) {
    const int pace = between(3, 40);
    for (; frames > 0 && !strayed(); --frames) {
        if (at_an_edge() ? one_in(3) : one_in(pace)) {
            do {
                act();
            } while (one_in(4));
        }
        if (!m_game.host().focused() && one_in(15)) m_run("focus on");
        if (!m_game.host().running()) m_run("restart");
        m_run("wait 1");
    }
}

/// Whether a transition, a hint or a window has just begun or ended, or is about to end.
bool random_player::at_an_edge() {
    if (std::string phase = m_game.status().phase(); phase != m_phase) {
        m_phase_lengths[std::exchange(m_phase, std::move(phase))] =
            std::exchange(m_phase_frames, 0);
    }
    ++m_phase_frames;
    return m_phase_frames <= 2 || std::abs(m_phase_lengths[m_phase] - m_phase_frames) <= 1;
}

void random_player::act() {
    constexpr const char* KEYS[] = {"space", "space", "escape", "p", "r", "back"};
    const int choice = between(1, 100);
    if (choice <= 35) return tap_button();
    if (choice <= 65) return m_run("tap " + any_point());
    if (choice <= 90) return m_run(std::string("key ") + KEYS[between(0, std::size(KEYS) - 1)]);
    if (choice <= 95) return m_run(m_game.host().focused() ? "focus off" : "focus on");
    const std::string from = any_point();
    m_run("drag " + from + ' ' + any_point());
}

void random_player::tap_button() {
    std::vector<vec2> centres;
    find_buttons(m_game.host().stage(), centres);
    if (centres.empty() || one_in(10)) return m_run(tap_in_play);
    m_run("tap " + words(centres[between(0, centres.size() - 1)]));
}

bool random_player::strayed() const {
    if (!m_only_level) return false;
    const auto level = m_game.status().level;
    // A level that is won offers the next, and a transition under way would be let finish.
    return !level || level->number != *m_only_level || level->state == "level_completed" ||
           m_game.level()->get_windows().completed_in_view();
}

int random_player::between(int lowest, int highest) {
    return lowest + m_chance() % (highest - lowest + 1);
}

/// The widest screen shows 80 more on either side of the frame.
std::string random_player::any_point() {
    return words({1.0 * between(-80, 720), 1.0 * between(0, 480)});
}

}  // namespace korvath::lab

/*
 * Plays a route in the real game, measures it and puts into words where it falls short of the
 * campaign's rules. `judge_route` gathers the facts in a report, and `shortfalls` compares that
 * report with the level's rules without playing anything. The variations defined here set the
 * seed, luck and wait that a route is played under.
 */
#include "lab/proof/verdict.h"

#include <algorithm>

#include "lab/proof/tap_windows.h"

namespace korvath::lab {
namespace {

using std::to_string;

// The order matters: `extremes_of` takes the first one or two entries, and `judge_route` tries the
// first tap under entry 0.
constexpr variation VARIATIONS[] = {
    {.name = "with the sword and chests swinging right", .luck = [] { return 0.75; }},
    {.name = "with the fist and chests swinging left", .luck = [] { return 0.25; }},
    {.name = "with seed 2 and no wait before the first tap", .seed = 2, .wait = 0},
    {.name = "with seed 3 and a wait of 23 frames", .seed = 3, .wait = 23},
    {.name = "with seed 4 and a wait of 311 frames", .seed = 4, .wait = 311},
    {.name = "on a replay with seed 5", .seed = 5, .wait = 7, .replay = true},
};

// The order of the checks decides the word. Someone hurt who then leaves the top is said to have
// left the top, and "stuck" or "fell" is left for those who are unhurt.
std::string_view fate(const moment& end) {
    if (end.result == outcome::completed) {
        return end.unhurt() ? "reached the exit" : "reached the exit hurt";
    }
    if (end.result == outcome::left_the_top) return "left the top of the screen";
    if (!end.unhurt()) return end.health > 0 ? "hurt" : "killed";
    return end.playing() ? "stuck" : "fell";
}

}  // namespace

std::span<const variation> variations() {
    return VARIATIONS;
}

attempt begin_attempt(game_driver& game, int level, std::span<const variation> under,
                      const route& taps, const std::vector<vec2>& waypoints) {
    std::vector<game_copy> games;
    for (const variation& how : under) {
        games.emplace_back([&] { return begin_level(game, level, how, taps, waypoints); });
    }
    return attempt(std::move(games));
}

// Where chance has no say, one variation is enough, which halves the copies of the game that are
// played for each window.
std::vector<variation> extremes_of(const playthrough& level) {
    return {VARIATIONS, VARIATIONS + (level.watch().chance_has_a_say() ? 2 : 1)};
}

route_report judge_route(game_driver& game, int level, const route& taps, const variation& how,
                         bool with_windows) {
    playthrough play = begin_level(game, level, how, taps);
    const std::vector<variation> extremes = extremes_of(play);
    route_report report{level, play.follow(taps), static_cast<int>(taps.size())};
    // A route of the single tap on frame 0. Reaching the exit counts here even if he is hurt or
    // lacks gems, unlike `won`, and the variation is entry 0 whatever `how` says.
    report.won_by_first_tap =
        begin_level(game, level, VARIATIONS[0]).follow({0}).result == outcome::completed;
    // Measuring needs a route that wins, so a losing one leaves `min_window` empty.
    if (with_windows && report.end.won()) {
        report.min_window = narrowest(measure_windows(begin_attempt(game, level, extremes), taps));
    }
    return report;
}

std::vector<std::string> shortfalls(const route_report& report) {
    const level_rules rules = rules_for(report.level);
    // A run that does not win has no meaningful length or window, so this is then the only
    // complaint.
    if (!report.end.won()) return {"it does not win unhurt with all gems: " + describe(report.end)};

    std::vector<std::string> broken;
    const auto require = [&](bool holds, const std::string& otherwise) {
        if (!holds) broken.push_back(otherwise);
    };
    // Windows that were not measured count as the widest, 20 frames, which meets every row of the
    // campaign; the strictest asks for 8.
    require(report.min_window.value_or(WIDEST_WINDOW) >= rules.min_window,
            "a window is narrower than " + to_string(rules.min_window) + " frames");
    require(report.taps >= rules.min_taps,
            "it has fewer than " + to_string(rules.min_taps) + " taps");
    // Both time limits are inclusive: a run of exactly `min_seconds` or `max_seconds` passes.
    require(report.end.frame >= rules.min_seconds * FRAMES_PER_SECOND,
            "it is shorter than " + to_string(rules.min_seconds) + " s");
    require(report.end.frame <= rules.max_seconds * FRAMES_PER_SECOND,
            "it is longer than " + to_string(rules.max_seconds) + " s");
    require(rules.first_tap_may_win || !report.won_by_first_tap,
            "the first tap alone reaches the exit");
    return broken;
}

std::string describe(const moment& end) {
    return std::string(fate(end)) + " at " + describe(end.position) + " on frame " +
           to_string(end.frame) + " (" + std::string(end.doing_name) + ", facing " +
           (end.direction > 0 ? "right)" : "left)");
}

std::string describe(vec2 place) {
    // Rounded to whole pixels, so 1199.6 and 388.2 read "1200,388"; `to_string` on a double would
    // add six decimals.
    return to_string(std::lround(place.x)) + ',' + to_string(std::lround(place.y));
}

}  // namespace korvath::lab

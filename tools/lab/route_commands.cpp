/*
 * Carries out the commands that solve, report and show routes, on top of the solver and the judge.
 * Solving writes either the recorded route or the attempt file, and `taps_or_latest` later prefers
 * the attempt if there is one. JSON and results go to standard output, complaints about single
 * levels to standard error.
 */
#include "lab/route_commands.h"

#include <iostream>

#include "lab/json_lines.h"
#include "lab/proof/verdict.h"
#include "platform/base/error.h"
#include "platform/host/window_host.h"

namespace korvath::lab {
namespace {

// A missing route is returned as a fault, so that the remaining levels are still reported. A
// malformed file throws and ends the whole report.
std::vector<std::string> report_route(game_driver& game, int level, const variation& how,
                                      bool with_windows) {
    const std::optional<route> taps = read_route(route_file(level));
    if (!taps) return {"no route is recorded"};
    const route_report report = judge_route(game, level, *taps, how, with_windows);
    std::cout << json_line(report) << std::endl;
    return shortfalls(report);
}

}  // namespace

void solve_level(const game_options& options, int level, const solve_options& wishes) {
    // Checked before the game is started; an empty opening is refused too.
    require_route(wishes.opening, "--taps");
    game_driver game(options);
    const solution found = solve(game, level, wishes, std::cout);
    // An attempt left by an earlier solve would otherwise hide the newly recorded route from
    // `taps_or_latest`.
    std::filesystem::remove(attempt_file(level));
    // A route that wins but breaks the rules must not take the place of one that keeps them.
    const bool keep = found.proven && found.sound;
    // Written before the errors below are thrown, so the taps survive a failed solve.
    write_route(keep ? route_file(level) : attempt_file(level), found.taps);
    if (!found.proven) throw fatal_error("no route recorded; draw --route shows the best attempt");
    if (!found.sound) {
        throw fatal_error(
            "the level falls short, so the route is not recorded; draw --route shows it");
    }
    std::cout << "Recorded in " << route_file(level).string() << ".\n";
}

void report_routes(const game_options& options, const std::vector<int>& levels, bool with_windows) {
    game_driver game(options);
    const variation how{.name = "as asked", .seed = options.seed};
    int short_levels = 0;
    for (const int level : levels) {
        const std::vector<std::string> faults = report_route(game, level, how, with_windows);
        for (const std::string& fault : faults) {
            std::cerr << "level " << level << ": " << fault << '\n';
        }
        // Adds one for each level, however many faults it has: two faults on level 4 and none on
        // level 5 make 1.
        short_levels += !faults.empty();
    }
    if (short_levels > 0) {
        throw fatal_error("levels that fall short: " + std::to_string(short_levels));
    }
}

void show_routes(const game_options& options, const std::vector<int>& levels) {
    // Declared before the game that is built on it, and so destroyed after it.
    host::window_host window(options.platform);
    game_driver game(window, options.seed);
    for (const int level : levels) {
        const route taps = recorded_route(level);
        const moment end =
            begin_level(game, level, {.name = "as shown", .seed = options.seed}).follow(taps);
        std::cout << "level " << level << ": " << describe(end) << std::endl;
        // Stops at the first route that loses, after its end has been printed, whereas
        // `report_routes` goes through all levels first.
        if (!end.won()) throw fatal_error("the route does not win");
        // Lets the game run on for two seconds after the win before the next level begins.
        game.step(2 * FRAMES_PER_SECOND);
    }
}

route taps_or_latest(int level, const route& given) {
    if (!given.empty()) {
        require_route(given, "--taps");
        return given;
    }
    const std::optional<route> attempted = read_route(attempt_file(level));
    return attempted ? *attempted : recorded_route(level);
}

}  // namespace korvath::lab

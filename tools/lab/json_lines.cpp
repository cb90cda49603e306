/*
 * Turns the lab's reports into single lines of JSON, one overload for each kind. Keys come out in
 * the order written here, because ordered_json keeps the order of insertion, and dump without an
 * indent puts in no line breaks. Measured fractions go through rounded first.
 */
#include "lab/json_lines.h"

#include <nlohmann/json.hpp>

#include "lab/bench/bench.h"
#include "lab/driver.h"
#include "lab/monkey/monkey.h"
#include "lab/proof/verdict.h"

namespace korvath::lab {
namespace {

using json = nlohmann::ordered_json;

// parts is the number of steps in a unit: 0.12345 becomes 0.12 with 100 and 0.123 with 1000.
// Halves go away from zero.
double rounded(double value, double parts = 100) {
    return std::round(value * parts) / parts;
}

}  // namespace

// Without a level its four keys are left out altogether, and likewise the knight, so a reader has
// to test for them.
std::string json_line(const game_status& status) {
    json line{
        {"frame", status.frame}, {"screen", status.screen}, {"transition", status.transition}};
    if (const auto& level = status.level) {
        line["level"] = level->number;
        line["level_state"] = level->state;
        line["health"] = rounded(level->health);
        line["rank"] = level->rank;
    }
    if (const auto& knight = status.knight) {
        line["knight"] = {{"state", knight->state},
                          {"x", rounded(knight->position.x)},
                          {"y", rounded(knight->position.y)},
                          {"vx", rounded(knight->velocity.x)},
                          {"vy", rounded(knight->velocity.y)}};
    }
    return line.dump();
}

std::string json_line(const route_report& report) {
    json line{{"level", report.level},
              {"completed", report.end.result == outcome::completed},
              {"gems", report.end.gems},
              {"health", rounded(report.end.health)},
              {"frames", report.end.frame},
              {"taps", report.taps},
              {"won_by_first_tap", report.won_by_first_tap}};
    // Absent rather than null when there is no value, unlike allocations in the bench report,
    // which is then printed as null.
    if (report.min_window) line["min_window"] = *report.min_window;
    return line.dump();
}

std::string json_line(const monkey_report& report) {
    return json{{"frames", report.frames},
                {"levels_visited", report.levels_visited.size()},
                {"faults", report.faults.size()}}
        .dump();
}

std::string json_line(const bench_report& report) {
    return json{{"logic_ms", rounded(report.logic_ms, 1000)},
                {"draw_over_floor", rounded(report.draw_over_floor)},
                {"p99_over_median", rounded(report.p99_over_median)},
                {"draw_calls", report.draw_calls},
                {"allocations", report.allocations ? json(*report.allocations) : json()},
                {"startup_s", rounded(report.startup_s)},
                {"level_build_ms", rounded(report.level_build_ms)},
                {"peak_rss_mib", rounded(report.peak_rss_mib)}}
        .dump();
}

}  // namespace korvath::lab

#include "lab/json_lines.h"

#include <nlohmann/json.hpp>

#include "lab/driver.h"
#include "lab/monkey.h"
#include "lab/proof/verdict.h"

namespace korvath::lab {
namespace {

using json = nlohmann::ordered_json;

double rounded(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace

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
    if (report.min_window) line["min_window"] = *report.min_window;
    return line.dump();
}

std::string json_line(const monkey_report& report) {
    return json{{"frames", report.frames},
                {"levels_visited", report.levels_visited.size()},
                {"faults", report.faults.size()}}
        .dump();
}

}  // namespace korvath::lab

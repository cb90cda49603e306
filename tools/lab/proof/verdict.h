#pragma once

#include <optional>
#include <span>
#include <string>

#include "lab/proof/attempt.h"
#include "lab/proof/playthrough.h"

namespace korvath::lab {

/// Every route is proved under all of these. The first two are chance at its two extremes.
std::span<const variation> variations();

/// Plays the level under the variations at once, in copies of the game.
attempt begin_attempt(game_driver& game, int level, std::span<const variation> under,
                      const route& taps = {}, const std::vector<vec2>& waypoints = {});
/// The variations that windows are measured under.
std::vector<variation> extremes_of(const playthrough& level);

/// How a route fares in the real game.
struct route_report {
    int level = 0;
    moment end;
    int taps = 0;
    bool won_by_first_tap = false;
    std::optional<int> min_window = std::nullopt;
};

route_report judge_route(game_driver& game, int level, const route& taps, const variation& how,
                         bool with_windows);
/// The campaign's rules that it breaks, in words.
std::vector<std::string> shortfalls(const route_report& report);

/// How a run ended, or where it was left: "hurt at 1200,388 on frame 170".
std::string describe(const moment& end);
std::string describe(vec2 place);

}  // namespace korvath::lab

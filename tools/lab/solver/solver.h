#pragma once

#include <iosfwd>
#include <vector>

#include "lab/proof/route.h"
#include "platform/base/geometry.h"

namespace korvath::lab {

class game_driver;

struct solve_options {
    /// Taps to begin with.
    route opening = {0};
    /// Places that he must pass.
    std::vector<vec2> waypoints;
    /// Frames between the taps that the search tries.
    int stride = 4;
    /// Of processor time, after which no search goes on.
    double seconds = 20;
    /// How often to stray from each tap in the hunt for dead ends, once the route keeps all rules.
    int strays = 1;
};

struct solution {
    /// The best attempt, unless it is proven.
    route taps;
    /// It wins under every variation.
    bool proven = false;
    /// It also keeps the campaign's rules, and no dead end was found.
    bool sound = false;
};

/// Looks for the level's route, and tells its designer all about it, or about what is in the way.
solution solve(game_driver& game, int level, const solve_options& options, std::ostream& out);

}  // namespace korvath::lab

#pragma once

#include "lab/draw/level_map.h"
#include "lab/proof/route.h"

namespace korvath::lab {

/// The knight's path on that route, marked with each tap's frame and with how it ends.
trail trace_route(game_driver& game, int level, const route& taps);

/// Screenshots of the running game on those frames of the route, at half size, row by row.
display::image film_route(game_driver& game, int level, const route& taps,
                          const std::vector<int>& frames);

/// That many frames, spread evenly over the run.
std::vector<int> spread_over(game_driver& game, int level, const route& taps, int count);

}  // namespace korvath::lab

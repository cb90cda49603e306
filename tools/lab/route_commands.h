#pragma once

#include "lab/driver.h"
#include "lab/solver/solver.h"

/// What the command line does with the recorded routes. Whatever falls short ends in `fatal_error`.
namespace korvath::lab {

/// Records a proven route, and else leaves the best attempt.
void solve_level(const game_options& options, int level, const solve_options& wishes);
/// Prints a JSON line for each level.
void report_routes(const game_options& options, const std::vector<int>& levels, bool with_windows);
void show_routes(const game_options& options, const std::vector<int>& levels);

/// The given taps; without any, what `solve` left last.
route taps_or_latest(int level, const route& given);

}  // namespace korvath::lab

#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "lab/driver.h"

namespace korvath::lab {

/// docs/lab.md says what each figure is and what it should be.
struct bench_report {
    double logic_ms = 0;
    double draw_over_floor = 0;
    double p99_over_median = 0;
    int draw_calls = 0;
    /// Nothing where they cannot be counted.
    std::optional<long> allocations = std::nullopt;
    double startup_s = 0;
    double level_build_ms = 0;
    double peak_rss_mib = 0;
};

/// Gives how often the calling thread has allocated. Counting means replacing `operator new`, which
/// is for a program to decide and not for a library.
using allocation_counter = long (*)();

/// Starts the game and plays the levels' recorded routes, painting every frame. `details` gets a
/// line for each level. `counter` may be null. Throws `fatal_error` unless every route wins.
bench_report run_bench(const game_options& options, const std::vector<int>& levels,
                       allocation_counter counter, std::ostream& details);

}  // namespace korvath::lab

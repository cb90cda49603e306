#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lab/driver.h"

namespace korvath::lab {

struct monkey_options {
    long frames = 0;
    /// The level to stay in, by the number shown.
    std::optional<int> level = std::nullopt;
    /// For proving that faults are found: runs after every frame.
    std::function<void(game_driver&)> sabotage = nullptr;
};

struct monkey_fault {
    std::string what;
    /// `script` repeats the run from the game's launch with this seed.
    std::uint64_t seed = 0;
    std::string script;
};

struct monkey_report {
    long frames = 0;
    std::set<int> levels_visited;
    std::vector<monkey_fault> faults;
};

/// Plays at random under the `watchdog`, in outings of some minutes with consecutive seeds. Each is
/// a process of its own, so that a crash or a hang is a fault like any other. It gives up after a
/// handful of faults.
monkey_report run_monkey(const game_options& game, const monkey_options& options);

}  // namespace korvath::lab

#pragma once

#include <vector>

#include "lab/proof/attempt.h"

namespace korvath::lab {

/// A place that no player should be able to get to, and the taps that lead there.
struct dead_end {
    moment where;
    route taps;
};

/// Strays from the route at each of its taps, by leaving it out and by tapping at random, that many
/// times. Finds where he leaves the top of the screen, and where no taps at all would end the
/// level.
std::vector<dead_end> find_dead_ends(const attempt& start, const route& taps, int rounds);

}  // namespace korvath::lab

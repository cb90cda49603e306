#pragma once

#include <vector>

#include "lab/proof/attempt.h"

namespace korvath::lab {

/// Windows are measured up to this many frames.
inline constexpr int WIDEST_WINDOW = 20;

/// How many frames earlier and later a tap may fall with the level still won, the taps after it
/// either kept or moved with it.
struct window {
    int early = 0;
    int late = 0;

    int width() const { return early + 1 + late; }
};

int narrowest(const std::vector<window>& windows);

// All of these take an attempt before its first tap, and a route that wins.

/// One for each tap. The first tap, which the level waits for, has the widest.
std::vector<window> measure_windows(const attempt& start, const route& taps);
/// Moves each tap to the middle of its window.
route centre_taps(const attempt& start, route taps);
/// Leaves out the taps that he can do without.
route drop_needless_taps(const attempt& start, route taps);

/// Where the route ends: at the exit, at the first harm, or well after its last tap.
moment play_out(attempt play, const route& taps);

}  // namespace korvath::lab

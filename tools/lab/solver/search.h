#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "lab/proof/attempt.h"

namespace korvath::lab {

struct search_options {
    /// Frames between the taps that are tried. A window at least this wide cannot be missed.
    int stride = 4;
    /// Up to this frame it matters when he gets to a place, not only that he does.
    int timed_until = 0;
    /// Where he must not be tapped.
    std::vector<rect> barred = {};
    std::function<bool(const moment&)> goal = &moment::won;
    int most_taps_tried = std::numeric_limits<int>::max();
    /// Against `attempt::seconds_worked`.
    double most_seconds = std::numeric_limits<double>::infinity();
};

struct search_result {
    enum class verdict { found, exhausted, cut_short };

    verdict how = verdict::exhausted;
    /// The run that met the goal, or else the one that got furthest.
    route taps;
    moment end;
    /// The frame on which that run last broke new ground.
    int progress = -1;

    bool found() const { return how == verdict::found; }
};

/// Tries tapping and not tapping wherever he has a choice, going on first with the runs that are
/// quick, sparing of taps and rich in prizes. A run is dropped when it comes
/// to a place where another has been with no less to show.
search_result search(attempt start, const search_options& options);

}  // namespace korvath::lab

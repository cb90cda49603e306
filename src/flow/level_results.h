#pragma once

namespace korvath {

/// Stores a completion with `rank` gems: opens the next level, keeps the better rank, and tells
/// the achievements of each gem gained and of a first completion.
void save_level_stats(int level_index, int rank);

}  // namespace korvath

#pragma once

#include <cstdint>

/// The one source of chance, so that a seed and the input decide a whole run.
namespace korvath::random {

void seed(std::uint64_t value);

/// A number in [0, 1).
double uniform();

}  // namespace korvath::random

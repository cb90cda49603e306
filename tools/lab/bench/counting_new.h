#pragma once

#include "lab/bench/bench.h"

namespace korvath::lab {

/// Part of the program and not of the lab's library, since it replaces `operator new`. Null under
/// the sanitizers, which need their own.
extern const allocation_counter count_allocations;

}  // namespace korvath::lab

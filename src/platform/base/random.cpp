#include "platform/base/random.h"

#include <random>

namespace korvath::random {
namespace {

std::mt19937_64 engine;

}  // namespace

void seed(std::uint64_t value) {
    engine.seed(value);
}

// The standard distributions differ between libraries; the engine's bits do not.
double uniform() {
    return static_cast<double>(engine() >> 11) * 0x1p-53;
}

}  // namespace korvath::random

#pragma once

#include <cmath>

#include "app/consts.h"

namespace korvath::common {

/// From `b` at `t` = 0 to `b + c` at `t` = `d`, slowing down along a sine.
inline double ease_quad_out(double t, double b, double c, double d) {
    return b + c * std::sin(t / d * CONST_PI_DIV_2);
}

/// The same way, but overshooting by an amount that grows with `s`.
inline double ease_out_back(double t, double b, double c, double d, double s = 1.70158) {
    const double left = t / d - 1;
    return b + c * (left * left * ((s + 1) * left + s) + 1);
}

/// As `t` goes from 0 to `k` (about 2), swells past 1 and comes back to just below it.
inline double ease_bounce(double t, double k) {
    return (2 - std::sin(k)) * std::sin(t);
}

}  // namespace korvath::common

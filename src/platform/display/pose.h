#pragma once

#include "platform/base/geometry.h"

namespace korvath::display {

/// Where a node stands in its parent. The numbers are kept as given, so they read back exactly.
struct pose {
    vec2 position = {};
    vec2 scale = {1, 1};
    double rotation = 0;  ///< Degrees, clockwise.
    double shear = 0;     ///< How far x leans for each unit of y.

    matrix to_matrix() const {
        return matrix::translation(position.x, position.y) * matrix::rotation(rotation) *
               matrix{scale.x, 0, shear * scale.y, scale.y, 0, 0};
    }

    bool operator==(const pose&) const = default;
};

}  // namespace korvath::display

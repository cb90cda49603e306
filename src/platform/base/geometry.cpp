/*
 * Combines rectangles and builds, applies and inverts affine maps.
 */
#include "platform/base/geometry.h"

namespace korvath {

rect rect::united(const rect& other) const {
    // An empty box is neutral, so a union can be gathered starting from a default rect.
    if (empty()) return other;
    if (other.empty()) return *this;
    return between({std::min(x, other.x), std::min(y, other.y)},
                   {std::max(right(), other.right()), std::max(bottom(), other.bottom())});
}

rect rect::intersected(const rect& other) const {
    if (!overlaps(other)) return {};
    return between({std::max(x, other.x), std::max(y, other.y)},
                   {std::min(right(), other.right()), std::min(bottom(), other.bottom())});
}

matrix matrix::rotation(double degrees) {
    if (degrees == 0) return {};
    double cosine = std::cos(to_radians(degrees));
    double sine = std::sin(to_radians(degrees));
    // The cosine of 90 degrees comes out near 6e-17 rather than 0; rounding removes that residue.
    if (std::fmod(degrees, 90) == 0) {
        cosine = std::round(cosine);
        sine = std::round(sine);
    }
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Maps one corner and both edges, then shifts the corner by the negative parts. A 10 by 4 box at
// the origin, turned by 90 degrees, becomes 4 by 10 at (-4, 0).
rect matrix::apply(const rect& box) const {
    const vec2 corner = apply(vec2{box.x, box.y});
    const vec2 across{a * box.width, b * box.width};
    const vec2 down{c * box.height, d * box.height};
    return {corner.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            corner.y + std::min(across.y, 0.0) + std::min(down.y, 0.0),
            std::abs(across.x) + std::abs(down.x), std::abs(across.y) + std::abs(down.y)};
}

matrix matrix::inverse() const {
    const double det = determinant();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace korvath

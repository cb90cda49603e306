#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvath {

inline constexpr double CONST_DEG_2_RAD_F = std::numbers::pi / 180;
inline constexpr double CONST_RAD_2_DEG_F = 180 / std::numbers::pi;

constexpr double to_radians(double degrees) {
    return degrees * CONST_DEG_2_RAD_F;
}

constexpr double to_degrees(double radians) {
    return radians * CONST_RAD_2_DEG_F;
}

/// A point or a direction; y grows downwards.
struct vec2 {
    double x = 0;
    double y = 0;

    double length() const { return std::sqrt(x * x + y * y); }

    constexpr vec2 operator+(vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr vec2 operator-(vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr vec2 operator-() const { return {-x, -y}; }
    constexpr vec2 operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr vec2 operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr vec2& operator+=(vec2 other) { return *this = *this + other; }
    constexpr vec2& operator-=(vec2 other) { return *this = *this - other; }
    constexpr bool operator==(const vec2&) const = default;
};

/// An axis-aligned rectangle given by its top-left corner.
struct rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr rect between(vec2 low, vec2 high) {
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr vec2 center() const { return {x + width / 2, y + height / 2}; }
    /// A line has an extent; only a point is empty.
    constexpr bool empty() const { return width <= 0 && height <= 0; }

    constexpr bool contains(vec2 p) const {
        return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
    }
    constexpr bool overlaps(const rect& other) const {
        return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
    }
    constexpr rect grown(double dx, double dy) const {
        return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
    }
    rect united(const rect& other) const;
    rect intersected(const rect& other) const;

    constexpr bool operator==(const rect&) const = default;
};

/// An affine map: (x, y) becomes (a x + c y + tx, b x + d y + ty).
struct matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static constexpr matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr matrix scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    /// Clockwise on the screen. Quarter turns are exact.
    static matrix rotation(double degrees);

    /// The map that applies `inner` first and this one after it.
    constexpr matrix operator*(const matrix& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr vec2 apply(vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The box around the mapped rectangle.
    rect apply(const rect& box) const;

    constexpr double determinant() const { return a * d - b * c; }
    /// The factor by which lengths grow along the more stretched axis.
    double largest_scale() const { return std::max(vec2{a, b}.length(), vec2{c, d}.length()); }
    /// Only defined while the determinant is not 0.
    matrix inverse() const;

    constexpr bool operator==(const matrix&) const = default;
};

}  // namespace korvath

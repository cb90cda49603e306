#pragma once

#include <cstdint>

#include "platform/base/geometry.h"

/// Rigid bodies in pixels, seconds and radians; y grows downwards.
namespace korvath::physics {

/// Where two materials meet, their elasticities and frictions combine by geometric mean.
struct material {
    double elasticity = 0;
    double dynamic_friction = 0;
    double static_friction = 0;
    /// The mass of a square of 20 by 20 pixels.
    double density = 1;
};

inline constexpr material WOOD{0.2, 0.5, 0.7, 0.7};
inline constexpr material STEEL{0.1, 0.6, 0.8, 7.8};
inline constexpr material RUBBER{0.8, 1.2, 1.6, 1.2};
inline constexpr material ICE{0.05, 0.02, 0.05, 0.9};

inline constexpr std::uint32_t ALL_BITS = 0xFFFFFFFF;

/// Decides what two bodies are to each other. A pair that senses never collides.
struct filter {
    std::uint32_t group = ALL_BITS;
    std::uint32_t mask = ALL_BITS;
    std::uint32_t sensor_group = ALL_BITS;
    std::uint32_t sensor_mask = ALL_BITS;
    bool is_sensor = false;

    constexpr bool senses(const filter& other) const {
        return (is_sensor || other.is_sensor) && (sensor_group & other.sensor_mask) &&
               (other.sensor_group & sensor_mask);
    }
    constexpr bool collides(const filter& other) const {
        return (group & other.mask) && (other.group & mask) && !senses(other);
    }
    /// Whether there is anything that it could collide with.
    constexpr bool solid() const { return group && mask; }
};

/// A box with rounded corners, in its body's frame. A circle is the box that is all corner.
struct shape {
    vec2 center;
    /// The outer size, corners included.
    vec2 size;
    double corner_radius = 0;
    material made_of;

    static constexpr shape box(vec2 size, vec2 center, material made_of, double corner_radius = 0) {
        return {center, size, corner_radius, made_of};
    }
    static constexpr shape circle(double radius, vec2 center, material made_of) {
        return {center, {2 * radius, 2 * radius}, radius, made_of};
    }

    constexpr bool is_circle() const { return size.x == size.y && size.x == 2 * corner_radius; }
};

}  // namespace korvath::physics

#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"

namespace korvath::display {

/// An outline made of lines and cubic curves.
class path {
public:
    enum class verb : std::uint8_t { move, line, curve, close };

    static path rectangle(const rect& box, vec2 corner_radius = {});
    static path ellipse(vec2 center, vec2 radius);

    void move_to(vec2 point);
    void line_to(vec2 point);
    void curve_to(vec2 first_control, vec2 second_control, vec2 end);
    /// `start` is where the pen stands.
    void quadratic_to(vec2 start, vec2 control, vec2 end);
    void close();
    void append(const path& other, const matrix& transform);
    void shrink_to_fit();

    rect bounds() const;
    const std::vector<verb>& verbs() const { return m_verbs; }
    /// One point for each move and line, three for each curve.
    const std::vector<vec2>& points() const { return m_points; }

private:
    std::vector<verb> m_verbs;
    std::vector<vec2> m_points;
};

}  // namespace korvath::display

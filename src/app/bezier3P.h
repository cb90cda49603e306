#pragma once

#include "platform/base/geometry.h"

namespace korvath {

/// A quadratic curve from a start point, pulled toward a control point, to an end point.
class bezier3P {
public:
    bezier3P() = default;
    bezier3P(vec2 start, vec2 control, vec2 end) { assign(start, control, end); }

    void assign(vec2 start, vec2 control, vec2 end);
    /// `t` is not clamped: outside 0..1 the parabola goes on.
    vec2 get_pos(double t) const;
    vec2 get_tangent(double t) const;

private:
    vec2 m_start;
    vec2 m_control;
    vec2 m_end;
};

}  // namespace korvath

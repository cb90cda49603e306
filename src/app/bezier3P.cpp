/*
 * Evaluates a quadratic curve and its derivative directly from three stored points; at `t` = 0.5
 * the points weigh 0.25, 0.5 and 0.25.
 */
#include "app/bezier3P.h"

namespace korvath {

void bezier3P::assign(vec2 start, vec2 control, vec2 end) {
    m_start = start;
    m_control = control;
    m_end = end;
}

vec2 bezier3P::get_pos(double t) const {
    const double s = 1 - t;
    return m_start * (s * s) + m_control * (2 * t * s) + m_end * (t * t);
}

vec2 bezier3P::get_tangent(double t) const {
    return (m_control - m_start) * (2 * (1 - t)) + (m_end - m_control) * (2 * t);
}

}  // namespace korvath

/*
 * Builds paths from lines and cubic curves and measures their boxes. Verbs and points are kept in
 * two lists that are read in step: a move or a line takes one point, a curve three and a close
 * none. Ellipses, rounded corners and quadratic curves are turned into cubics as they are added,
 * so `bounds` has one kind of curve to deal with.
 */
#include "platform/display/path.h"

#include <limits>

namespace korvath::display {
namespace {

// How far along a tangent the controls of a quarter circle lie.
constexpr double QUARTER_CIRCLE = 0.5522847498307936;

// The path must already stand at `from`. From (10, 0) round (10, 10) to (0, 10), the controls are
// about (10, 5.52) and (5.52, 10).
void round_corner(path& target, vec2 from, vec2 corner, vec2 to) {
    target.curve_to(from + (corner - from) * QUARTER_CIRCLE, to + (corner - to) * QUARTER_CIRCLE,
                    to);
}

struct extent {
    void include(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }

    /// A cubic can bulge beyond its ends only where its derivative is 0.
    void include_curve(double p0, double p1, double p2, double p3) {
        // The start needs no including, as the verb before ended there.
        include(p3);
        const auto include_at = [&](double t) {
            if (!(t > 0 && t < 1)) return;
            const double s = 1 - t;
            include(s * s * s * p0 + 3 * s * t * (s * p1 + t * p2) + t * t * t * p3);
        };
        // A third of the derivative is a·t² + 2b·t + c, hence roots without the usual factors 2
        // and 4.
        const double a = p3 - p0 + 3 * (p1 - p2);
        const double b = p0 - 2 * p1 + p2;
        const double c = p1 - p0;
        // Here the derivative is linear, and dividing by `a` would fail. Values 0, 1, 1, 0 give b
        // = -1 and c = 1, so t = 0.5 and the peak is 0.75.
        if (std::abs(a) < 1e-9) {
            if (b != 0) include_at(-c / (2 * b));
        } else if (const double discriminant = b * b - a * c; discriminant >= 0) {
            include_at((-b + std::sqrt(discriminant)) / a);
            include_at((-b - std::sqrt(discriminant)) / a);
        }
    }

    // Starts inside out, so the first value included sets both ends.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
};

}  // namespace

path path::rectangle(const rect& box, vec2 corner_radius) {
    // Radii stop at half the side, so that corners cannot overlap: 15 by 15 on a box of 100 by 20
    // becomes 15 by 10.
    const vec2 across{std::min(corner_radius.x, box.width / 2), 0};
    const vec2 down{0, std::min(corner_radius.y, box.height / 2)};
    const struct {
        vec2 corner, before, after;
    } corners[] = {{{box.x, box.y}, down, across},
                   {{box.right(), box.y}, -across, down},
                   {{box.right(), box.bottom()}, -down, -across},
                   {{box.x, box.bottom()}, across, -down}};

    path result;
    for (const auto& [corner, before, after] : corners) {
        // The first call finds an empty path and so becomes the move. With no radius both offsets
        // are zero and the corner stays sharp.
        result.line_to(corner + before);
        if (before != after) round_corner(result, corner + before, corner, corner + after);
    }
    result.close();
    return result;
}

path path::ellipse(vec2 center, vec2 radius) {
    const vec2 spokes[] = {{radius.x, 0}, {0, radius.y}, {-radius.x, 0}, {0, -radius.y}};
    path result;
    result.move_to(center + spokes[0]);
    for (int i = 0; i < 4; ++i) {
        const vec2 next = spokes[(i + 1) % 4];
        // The tangents of two neighbouring spokes meet at the sum of both: (4, 0) and (0, 2) meet
        // at (4, 2).
        round_corner(result, center + spokes[i], center + spokes[i] + next, center + next);
    }
    result.close();
    return result;
}

void path::move_to(vec2 point) {
    m_verbs.push_back(verb::move);
    m_points.push_back(point);
}

void path::line_to(vec2 point) {
    m_verbs.push_back(m_points.empty() ? verb::move : verb::line);
    m_points.push_back(point);
}

void path::curve_to(vec2 first_control, vec2 second_control, vec2 end) {
    // A curve needs a point to start from, since `bounds` reads the one before its controls.
    if (m_points.empty()) move_to(first_control);
    m_verbs.push_back(verb::curve);
    m_points.insert(m_points.end(), {first_control, second_control, end});
}

void path::quadratic_to(vec2 start, vec2 control, vec2 end) {
    // Two thirds of the way to the control gives exactly the same curve: 0, 3, 6 becomes 0, 2, 4,
    // 6.
    curve_to(start + (control - start) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
}

void path::close() {
    m_verbs.push_back(verb::close);
}

void path::append(const path& other, const matrix& transform) {
    // `other` must be a different path, because both lists grow while it is read.
    m_verbs.insert(m_verbs.end(), other.m_verbs.begin(), other.m_verbs.end());
    for (const vec2 point : other.m_points) m_points.push_back(transform.apply(point));
}

void path::shrink_to_fit() {
    m_verbs.shrink_to_fit();
    m_points.shrink_to_fit();
}

rect path::bounds() const {
    // Without points the extents would stay inside out.
    if (m_points.empty()) return {};
    extent x;
    extent y;
    // Points at the next unread point, so `p[-1]` is where the pen stands.
    const vec2* p = m_points.data();
    for (const verb step : m_verbs) {
        if (step == verb::curve) {
            x.include_curve(p[-1].x, p[0].x, p[1].x, p[2].x);
            y.include_curve(p[-1].y, p[0].y, p[1].y, p[2].y);
            p += 3;
        } else if (step != verb::close) {
            x.include(p->x);
            y.include(p->y);
            ++p;
        }
    }
    return rect::between({x.low, y.low}, {x.high, y.high});
}

}  // namespace korvath::display

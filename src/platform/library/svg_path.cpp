/*
 * Parses SVG path data into a display::path. path_reader::read takes a command letter and lets run
 * repeat it for as long as numbers follow; run moves the pen and appends segments in absolute
 * coordinates. The pen, the start of the contour, the last control point and the previous command
 * carry over between commands, since relative, smooth and closing commands depend on them. Arcs go
 * to append_arc, which turns them into cubic curves or a straight line.
 */
#include <cctype>

#include "platform/library/svg_syntax.h"

namespace korvath::library {
namespace {

struct arc {
    vec2 radius;
    double tilt = 0;
    bool large = false;
    bool clockwise = false;
};

/// Works where the ellipse is the unit circle, in pieces of at most a quarter turn.
void append_arc(display::path& target, vec2 from, const arc& shape, vec2 to) {
    matrix to_ellipse = matrix::rotation(shape.tilt) *
                        matrix::scaling(std::abs(shape.radius.x), std::abs(shape.radius.y));
    // A radius of 0 would leave a matrix without an inverse, and a chord without length would mean
    // a division by 0 below, so both become a line.
    if (std::abs(to_ellipse.determinant()) < 1e-9 || (to - from).length() < 1e-9) {
        return target.line_to(to);
    }
    vec2 half_chord = to_ellipse.inverse().apply((to - from) / 2);
    // Radii too short to span the chord are enlarged evenly until they just do. A half chord of 2
    // doubles both, and the centre then falls on the middle of the chord.
    if (const double excess = half_chord.length(); excess > 1) {
        to_ellipse = to_ellipse * matrix::scaling(excess, excess);
        half_chord = half_chord / excess;
    }
    const double sine = std::min(half_chord.length(), 1.0);
    // Two unit circles pass through both ends, and the flags pick one. For a half chord of (0.6,
    // 0), small and clockwise, the side is 1, the centre lies at (0, 0.8) from the chord's middle,
    // and the sweep is about 73.7 degrees.
    const double side = shape.large == shape.clockwise ? -1 : 1;
    const vec2 center =
        vec2{-half_chord.y, half_chord.x} * (side * std::sqrt(1 - sine * sine) / sine);
    const vec2 middle = (from + to) / 2;
    to_ellipse = matrix::translation(middle.x, middle.y) * to_ellipse *
                 matrix::translation(center.x, center.y);

    const double minor = 2 * to_degrees(std::asin(sine));
    const double sweep = shape.large ? 360 - minor : minor;
    // The small allowance keeps a sweep that rounding left just above 90 or 180 from costing
    // another piece.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 90 - 1e-6)));
    const double step = (shape.clockwise ? sweep : -sweep) / pieces;
    // The length of the control handles on the unit circle, about 0.552 for a quarter turn. It has
    // the sign of the step, so the handles point along the direction of travel.
    const double handle = 4.0 / 3 * std::tan(to_radians(step) / 4);
    vec2 a = -half_chord - center;
    for (int i = 0; i < pieces; ++i) {
        const vec2 b = matrix::rotation(step).apply(a);
        // The last piece ends on `to` itself, so rounding leaves no gap before the next segment.
        target.curve_to(to_ellipse.apply(a + vec2{-a.y, a.x} * handle),
                        to_ellipse.apply(b - vec2{-b.y, b.x} * handle),
                        i + 1 == pieces ? to : to_ellipse.apply(b));
        a = b;
    }
}

class path_reader {
public:
    explicit path_reader(std::string_view text) : m_input(text) {}

    display::path read() {
        if (!m_input.done() && std::tolower(m_input.peek()) != 'm') m_input.fail("a move");
        while (!m_input.done()) {
            const char letter = m_input.peek();
            m_input.accept(letter);
            m_relative = std::islower(static_cast<unsigned char>(letter));
            char command = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            do {
                run(command);
                m_previous = command;
                // Further points after a move are lines: "M0 0 5 5" moves once and then draws to
                // (5, 5).
                if (command == 'm') command = 'l';
            } while (command != 'z' && m_input.at_number());
        }
        return std::move(m_path);
    }

private:
    void run(char command) {
        // Drawing that goes on after a close without a move starts a new contour where the close
        // put the pen.
        if (m_previous == 'z' && command != 'm' && command != 'z') m_path.move_to(m_pen);
        switch (command) {
            case 'm': return m_path.move_to(m_start = m_pen = point());
            case 'l': return line(point());
            case 'h': return line({origin().x + m_input.number(), m_pen.y});
            case 'v': return line({m_pen.x, origin().y + m_input.number()});
            case 'c': return cubic(point());
            case 's': return cubic(mirrored_control("cs"));
            case 'q': return quadratic(point());
            case 't': return quadratic(mirrored_control("qt"));
            case 'a': return elliptic();
            case 'z': m_pen = m_start; return m_path.close();
            default: scanner({&command, 1}).fail("a path command");
        }
    }

    vec2 origin() const { return m_relative ? m_pen : vec2{}; }
    vec2 point() { return origin() + m_input.point(); }

    // Mirrors the last control point through the pen if the previous command was a curve of the
    // same family; otherwise the pen itself serves. Pen (10, 0) and control (8, 3) give (12, -3).
    vec2 mirrored_control(std::string_view after) const {
        return after.find(m_previous) != after.npos ? m_pen * 2 - m_control : m_pen;
    }

    // Takes one digit and not a number, since flags may be written without a gap: "0110" is 0, 1
    // and then 10.
    bool flag() {
        if (m_input.accept('1')) return true;
        m_input.expect('0');
        return false;
    }

    void line(vec2 to) { m_path.line_to(m_pen = to); }

    void cubic(vec2 first_control) {
        // Has to be read before the pen moves, as the relative points of one curve all count from
        // where it starts.
        m_control = point();
        m_pen = point();
        m_path.curve_to(first_control, m_control, m_pen);
    }

    void quadratic(vec2 control) {
        const vec2 from = m_pen;
        m_control = control;
        m_pen = point();
        m_path.quadratic_to(from, control, m_pen);
    }

    void elliptic() {
        const vec2 from = m_pen;
        // Braces evaluate from left to right, so the reads follow the text. The radii are sizes
        // and therefore bypass point(), which would add the pen.
        const arc shape{m_input.point(), m_input.number(), flag(), flag()};
        m_pen = point();
        append_arc(m_path, from, shape, m_pen);
    }

    scanner m_input;
    display::path m_path;
    bool m_relative = false;
    char m_previous = 'm';
    vec2 m_pen;
    vec2 m_start;
    vec2 m_control;
};

}  // namespace

display::path parse_path(std::string_view text) {
    return path_reader(text).read();
}

}  // namespace korvath::library

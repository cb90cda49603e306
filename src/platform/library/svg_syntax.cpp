/*
 * Reads the small notations in attribute values: lengths, colours, number lists, transforms,
 * keyframes, frame ranges and cues. The scanner holds the unread rest of a text and shortens it as
 * tokens are taken, so a failure can quote the place where reading stopped. Numbers are held to
 * LARGEST_NUMBER either way, and later steps count on that. A transform is multiplied out as a
 * matrix and also tracked as written; decompose is used when the written form cannot be kept.
 */
#include "platform/library/svg_syntax.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace korvath::library {
namespace {

using display::pose;
using display::track;

// Far beyond any level, and small enough that nothing downstream overflows.
constexpr double LARGEST_NUMBER = 1e6;
// Enough of the text to find the place by, however long the text.
constexpr std::size_t LONGEST_QUOTE = 24;

/// Where the first digit that is not 0 stands: 1 for the units, 0 for the tenths, -1 for the
/// hundredths. Nowhere, for 0.
std::optional<long long> place_of_first_digit(std::string_view digits) {
    const std::size_t nonzero = digits.find_first_of("123456789");
    if (nonzero == digits.npos) return std::nullopt;
    const auto first = static_cast<long long>(nonzero);
    const auto point = static_cast<long long>(std::min(digits.find('.'), digits.size()));
    // Behind the point, the point itself must not count as a place, hence the + 1. "250" gives 3 -
    // 0 = 3, and "0.05" gives 1 - 3 + 1 = -1.
    return first < point ? point - first : point - first + 1;
}

/// Whether a number that a double cannot hold is too close to 0, rather than too large.
bool is_below_one(std::string_view written) {
    const std::size_t exponent_at = std::min(written.find_first_of("eE"), written.size());
    const auto place = place_of_first_digit(written.substr(0, exponent_at));
    // Nothing but zeros is 0 whatever the exponent says.
    if (!place) return true;
    std::string_view exponent = written.substr(std::min(exponent_at + 1, written.size()));
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    int power = 0;
    // An exponent may be too long even for an int. `power` is then still 0, and the sign alone
    // settles the matter.
    if (std::from_chars(exponent.begin(), exponent.end(), power).ec ==
        std::errc::result_out_of_range) {
        return exponent.starts_with('-');
    }
    // "1e400" gives 1 + 400 and is too large; "0.001e-400" gives -2 - 400 and is close to 0.
    return *place + power <= 0;
}

/// An editor writes a rotation as a matrix of rounded numbers; this brings 180 back as 180.
double tidy(double value) {
    const double rounded = std::round(value * 100) / 100;
    // The tolerance grows with the value: 179.9999 is within 0.0036 of 180 and snaps to it, while
    // 0.70711 is about 0.0029 away from 0.71 and stays.
    return std::abs(value - rounded) < 2e-5 * std::max(1.0, std::abs(value)) ? rounded : value;
}

pose decompose(const matrix& m) {
    const double det = m.determinant();
    // A flattened matrix leaves no scale to divide by, so just its position is kept.
    if (det == 0) return {{m.tx, m.ty}, {0, 0}};
    // A mirroring goes into the x scale, so the y scale does not come out negative. The matrix (1,
    // 0, 0, -1) becomes a scale of (-1, 1) turned by 180; atan2 meets a negative zero there and
    // gives -180, which is why that value is swapped below.
    const double scale_x = std::copysign(vec2{m.a, m.b}.length(), det);
    const double rotation = tidy(to_degrees(std::atan2(m.b / scale_x, m.a / scale_x)));
    // The last value is the shear: the dot product of the two columns over the determinant, in
    // which both scales cancel out.
    return {{m.tx, m.ty},
            {tidy(scale_x), tidy(det / scale_x)},
            rotation == -180 ? 180 : rotation,
            tidy((m.a * m.c + m.b * m.d) / det)};
}

// Needs at least one value, which parse_transform ensures by reading a number before it looks for
// the closing bracket. A single scale serves both axes through v.back().
matrix transform_step(std::string_view name, const std::vector<double>& v) {
    const std::size_t count = v.size();
    if (name == "translate" && count <= 2) return matrix::translation(v[0], count == 2 ? v[1] : 0);
    if (name == "scale" && count <= 2) return matrix::scaling(v[0], v.back());
    if (name == "rotate" && count == 1) return matrix::rotation(v[0]);
    if (name == "rotate" && count == 3) {
        // The rightmost factor acts first: the centre moves to the origin, the turn happens there,
        // and the centre moves back.
        return matrix::translation(v[1], v[2]) * matrix::rotation(v[0]) *
               matrix::translation(-v[1], -v[2]);
    }
    if (name == "skewX" && count == 1) return {1, 0, std::tan(to_radians(v[0])), 1, 0, 0};
    if (name == "skewY" && count == 1) return {1, std::tan(to_radians(v[0])), 0, 1, 0, 0};
    if (name == "matrix" && count == 6) return {v[0], v[1], v[2], v[3], v[4], v[5]};
    scanner(name).fail("a transform with the right number of values");
}

int frame_number(scanner& input) {
    const double frame = input.number();
    if (frame < 1 || frame != std::floor(frame)) input.fail("a whole frame number from 1");
    // The cast cannot overflow, since number() has already refused anything above LARGEST_NUMBER.
    return static_cast<int>(frame);
}

}  // namespace

bool scanner::done() {
    // More than a test: it drops the separators in front, which the other reads rely on. A text of
    // separators alone counts as done.
    m_text.remove_prefix(std::min(m_text.find_first_not_of(" ,\t\r\n"), m_text.size()));
    return m_text.empty();
}

char scanner::peek() {
    return done() ? '\0' : m_text.front();
}

bool scanner::accept(char expected) {
    if (done() || m_text.front() != expected) return false;
    m_text.remove_prefix(1);
    return true;
}

void scanner::expect(char expected) {
    if (!accept(expected)) fail(std::string{'\'', expected, '\''});
}

bool scanner::at_number() {
    const char next = peek();
    return (next >= '0' && next <= '9') || next == '-' || next == '+' || next == '.';
}

double scanner::number() {
    // from_chars takes no leading plus. The call also skips separators, even when no plus follows.
    accept('+');
    double value = 0;
    const auto [end, error] = std::from_chars(m_text.begin(), m_text.end(), value);
    const std::string_view written = m_text.substr(0, end - m_text.begin());
    // Past what a double holds, the reader still says where the number ends. One too close to 0 to
    // be told from it is 0 to whoever drew it.
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves `value` at 0 in this case, so a number too close to 0 comes back as 0.
        if (!is_below_one(written)) out_of_range(written);
    } else if (error != std::errc{} || !std::isfinite(value)) {
        // from_chars also reads "inf" and "nan", which the test for finite values turns away.
        fail("a number");
    }
    if (std::abs(value) > LARGEST_NUMBER) out_of_range(written);
    // Takes no more than the number itself, so "10-5" reads as 10 and then -5.
    m_text.remove_prefix(written.size());
    return value;
}

vec2 scanner::point() {
    const double x = number();
    return {x, number()};
}

std::string_view scanner::word() {
    // Called to skip separators; its answer is not needed, as an empty word fails below.
    done();
    const auto end = std::ranges::find_if_not(
        m_text, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    const std::string_view result(m_text.begin(), end);
    if (result.empty()) fail("a word");
    m_text.remove_prefix(result.size());
    return result;
}

void scanner::out_of_range(std::string_view number) {
    throw std::invalid_argument("the number " + std::string(number.substr(0, LONGEST_QUOTE)) +
                                " is out of range (the limit is " +
                                std::to_string(static_cast<int>(LARGEST_NUMBER)) + " either way)");
}

void scanner::fail(std::string_view expected) const {
    const std::string found =
        m_text.empty() ? "the end" : "'" + std::string(m_text.substr(0, LONGEST_QUOTE)) + "'";
    throw std::invalid_argument("expected " + std::string(expected) + " at " + found);
}

double parse_length(std::string_view text) {
    scanner input(text.ends_with("px") ? text.substr(0, text.size() - 2) : text);
    const double value = input.number();
    const bool percent = input.accept('%');
    if (!input.done()) input.fail("nothing after the number");
    // "12px" gives 12 and "50%" gives 0.5.
    return percent ? value / 100 : value;
}

std::vector<double> parse_numbers(std::string_view text) {
    std::vector<double> numbers;
    for (scanner input(text); !input.done();) numbers.push_back(input.number());
    return numbers;
}

std::uint32_t parse_color(std::string_view text) {
    if (text == "black") return 0;
    if (text == "white") return 0xFFFFFF;
    std::uint32_t value = 0;
    // A digit that is not hexadecimal stops from_chars before the end, which the comparison of
    // pointers catches.
    if (!text.starts_with('#') || (text.size() != 4 && text.size() != 7) ||
        std::from_chars(text.begin() + 1, text.end(), value, 16).ptr != text.end()) {
        scanner(text).fail("a colour");
    }
    if (text.size() == 7) return value;
    // Multiplying a digit by 0x11 writes it twice, so "#abc" becomes 0xAABBCC.
    return (value >> 8) * 0x110000 + (value >> 4 & 0xF) * 0x1100 + (value & 0xF) * 0x11;
}

pose parse_transform(std::string_view text) {
    matrix whole;
    pose written;
    // Adding up turns as written keeps full ones: rotate(720) stays 720, where the matrix would
    // give 0. A turn after an uneven scale is not the same as that scale after a turn, so it is
    // left to decompose, as are skews and matrices.
    bool as_written = true;  // So far only moves, turns and then scales.
    for (scanner input(text); !input.done();) {
        const std::string_view name = input.word();
        input.expect('(');
        std::vector<double> values{input.number()};
        while (!input.accept(')')) values.push_back(input.number());
        whole = whole * transform_step(name, values);

        if (name == "scale") {
            written.scale = {written.scale.x * values[0], written.scale.y * values.back()};
        } else if (name == "rotate" && written.scale.x == written.scale.y) {
            written.rotation += values[0];
        } else if (name != "translate") {
            as_written = false;
        }
    }
    for (const double value : {whole.a, whole.b, whole.c, whole.d, whole.tx, whole.ty}) {
        // Negated so that NaN, for which the comparison is false, is refused as well.
        if (!(std::abs(value) <= LARGEST_NUMBER)) scanner(text).fail("a moderate transform");
    }
    // Taken from the product, since a move that follows a turn or a scale is itself turned or
    // scaled.
    written.position = {whole.tx, whole.ty};
    return as_written ? written : decompose(whole);
}

std::vector<track::keyframe> parse_keys(std::string_view text) {
    std::vector<track::keyframe> keys;
    scanner input(text);
    do {
        track::keyframe key{input.number()};
        // A repeated frame fails too, as each must exceed the last by about a thousandth. An empty
        // text has already failed at the first number.
        if (!keys.empty() && key.frame < keys.back().frame + 1e-3) input.fail("frames that rise");
        input.expect(':');
        key.value = input.number();
        if (input.accept(':')) {
            key.approach = parse_choice<track::ease>(
                input.word(), {"flow", "linear", "in", "out", "back", "step"});
        }
        keys.push_back(key);
    } while (!input.done());
    return keys;
}

std::vector<display::placed_child::frame_range> parse_frame_ranges(std::string_view text) {
    std::vector<display::placed_child::frame_range> ranges;
    scanner input(text);
    do {
        const int first = frame_number(input);
        // number() stops before the hyphen, which accept then takes as the range sign. "3-7 12"
        // gives 3 to 7 and 12 to 12.
        ranges.push_back({first, input.accept('-') ? frame_number(input) : first});
    } while (!input.done());
    return ranges;
}

// Several words may share a frame: "5:open ding 9:close" gives two cues at 5 and one at 9. A digit
// after a word begins the next frame, so just the first word of a frame may start with one. Unlike
// keys and ranges, cues may be empty.
std::vector<display::clip_definition::cue> parse_cues(std::string_view text) {
    std::vector<display::clip_definition::cue> cues;
    for (scanner input(text); !input.done();) {
        const int frame = frame_number(input);
        input.expect(':');
        do {
            cues.push_back({frame, std::string(input.word())});
        } while (!input.done() && !input.at_number());
    }
    return cues;
}

}  // namespace korvath::library

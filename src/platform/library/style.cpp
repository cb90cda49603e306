/*
 * Turns the paint properties of SVG elements into paints, outlines, text formats and filters for
 * the display side. style::inside copies the inherited style, walks the element's properties with
 * for_each_property and hands them to set_property. An ink keeps a gradient as an element; it is
 * resolved later, when fill_paint or outline is called with the bounds of the shape. Properties
 * that concern one element alone, such as its filter or a stop's colour, are looked up with
 * property_of. Values that the parsers reject end in an exception.
 */
#include "platform/library/style.h"

#include "platform/library/svg_syntax.h"

namespace korvath::library {
namespace {

using display::filter;
using display::gradient;
using text = std::string_view;

// For a text of blanks alone, find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
// result is empty.
text trimmed(text value) {
    value.remove_prefix(std::min(value.find_first_not_of(" \t\r\n"), value.size()));
    return value.substr(0, value.find_last_not_of(" \t\r\n") + 1);
}

/// Calls `visit(name, value)` for the attributes and then, since they win, for those in `style`.
template <class Visitor>
void for_each_property(const element& styled, Visitor visit) {
    for (const pugi::xml_attribute attribute : styled.node().attributes()) {
        visit(text(attribute.name()), text(attribute.value()));
    }
    for (text rest = styled["style"]; !rest.empty();) {
        const text declaration = rest.substr(0, rest.find(';'));
        // The last declaration may lack its semicolon; declaration.size() + 1 is then more than
        // what remains, and the minimum keeps remove_prefix in range.
        rest.remove_prefix(std::min(declaration.size() + 1, rest.size()));
        // The first colon splits, so a value may hold further ones. A piece without a colon, such
        // as the blank after a final semicolon, is skipped.
        if (const std::size_t colon = declaration.find(':'); colon != text::npos) {
            visit(trimmed(declaration.substr(0, colon)), trimmed(declaration.substr(colon + 1)));
        }
    }
}

// currentColor is kept as a kind and not as a number, so that to_paint can apply the `color` in
// force when painting. A child that sets just `color` thereby also changes a fill that it
// inherited this way.
style::ink parse_ink(text value, const element& styled) {
    using kind = style::ink::kind;
    if (value == "none") return {kind::none};
    if (value == "currentColor") return {kind::current_color};
    if (value.starts_with("url(")) return {kind::gradient, 0, styled.local(value)};
    return {kind::flat, parse_color(value)};
}

// A percentage arrives here as a fraction, so "50%" gives 0.5, while 1.7 is cut to 1.
double parse_opacity(text value) {
    return std::clamp(parse_length(value), 0.0, 1.0);
}

std::vector<double> parse_dashes(text value) {
    if (value == "none") return {};
    const std::vector<double> dashes = parse_numbers(value);
    // The test for empty must come first, since std::ranges::min needs at least one element. A
    // zero among longer dashes passes, as in "0 4".
    if (dashes.empty() || std::ranges::min(dashes) < 0 || std::ranges::max(dashes) < 0.25) {
        scanner(value).fail("dashes long enough to see");
    }
    return dashes;
}

// The name may stand anywhere in the value, and the first test that matches wins. The result is a
// literal, so style::font does not depend on how long `value` lives.
text parse_font(text value) {
    if (value.find("Berenika") != text::npos) return "game_font";
    if (value.find("Andika") != text::npos) return "info_font";
    scanner(value).fail("Berenika or Andika New Basic");
}

// Names without a branch are ignored, so callers can pass every attribute. For paint-order, a
// missing word is found at npos, the largest position: "stroke" alone compares 0 with npos and
// puts the stroke first, while "normal" compares npos with itself and does not. fill-rule and
// clip-rule share one field, so the later one visited wins. The words given to parse_choice must
// keep the order of their enum.
void set_property(style& s, text name, text value, const element& styled) {
    using display::outline;
    // clang-format off
    if (name == "fill") s.fill = parse_ink(value, styled);
    else if (name == "stroke") s.stroke = parse_ink(value, styled);
    else if (name == "color") s.color = parse_color(value);
    else if (name == "fill-opacity") s.fill_opacity = parse_opacity(value);
    else if (name == "stroke-opacity") s.stroke_opacity = parse_opacity(value);
    else if (name == "fill-rule" || name == "clip-rule") s.even_odd = value == "evenodd";
    else if (name == "stroke-width") s.stroke_width = parse_length(value);
    else if (name == "stroke-linecap") s.ends = parse_choice<outline::cap>(value, {"butt", "round", "square"});
    else if (name == "stroke-linejoin") s.corners = parse_choice<outline::join>(value, {"miter", "round", "bevel"});
    else if (name == "stroke-dasharray") s.dashes = parse_dashes(value);
    else if (name == "paint-order") s.stroke_first = value.find("stroke") < value.find("fill");
    else if (name == "font-family") s.font = parse_font(value);
    else if (name == "font-size") s.font_size = parse_length(value);
    else if (name == "text-anchor") s.anchor = parse_choice<display::text_align>(value, {"start", "middle", "end"});
    else if (name == "letter-spacing") s.letter_spacing = value == "normal" ? 0 : parse_length(value);
    else if (name == "mask" || name == "mix-blend-mode") throw std::invalid_argument("not supported");
    // clang-format on
}

// An absent colour counts as black and an absent opacity as 1.
display::color color_of(const element& styled, text color_name, text opacity_name) {
    const text value = property_of(styled, color_name);
    return {value.empty() ? 0 : styled.parse(color_name, value, parse_color),
            std::clamp(number_property_of(styled, opacity_name, 1), 0.0, 1.0)};
}

/// A gradient takes whatever it does not say itself from the gradient that it links to.
class gradient_chain {
public:
    explicit gradient_chain(const element& first) : m_links{first} {
        while (true) {
            const element& last = m_links.back();
            if (!last.tag().ends_with("Gradient")) last.fail("this is not a gradient");
            if (last.link().empty()) break;
            // Nine gradients may be chained; a ninth that still links on is taken for a loop,
            // which would otherwise never end.
            if (m_links.size() > 8) first.fail("the gradient's links go round in a circle");
            // The argument is evaluated before the vector grows. Growing may move the elements and
            // leave `last` dangling, which is why it is bound anew on each round.
            m_links.push_back(last.local(last.link()));
        }
    }

    // The nearest gradient that has the attribute wins. When none has it, the first one is
    // returned, and the lookup there ends in the caller's fallback.
    const element& with(const char* attribute) const {
        const auto found =
            std::ranges::find_if(m_links, [&](const element& link) { return link.has(attribute); });
        return found == m_links.end() ? m_links.front() : *found;
    }
    double number(const char* attribute, double fallback) const {
        return with(attribute).number(attribute, fallback);
    }
    text operator[](const char* attribute) const { return with(attribute)[attribute]; }

    std::vector<gradient::stop> stops() const {
        std::vector<gradient::stop> result;
        // The stops come whole from the nearest gradient that has any; lists of several gradients
        // are not merged.
        for (auto link = m_links.begin(); link != m_links.end() && result.empty(); ++link) {
            for (const element& stop : link->children()) {
                result.push_back(
                    {stop.number("offset"), color_of(stop, "stop-color", "stop-opacity")});
            }
        }
        return result;
    }

private:
    std::vector<element> m_links;
};

std::shared_ptr<const gradient> read_gradient(const element& source, const rect& box) {
    const gradient_chain chain(source);
    gradient blend;
    // The tag of `source` alone decides between radial and linear, while the coordinates may come
    // from further along the chain.
    if (source.tag() == "radialGradient") {
        blend.to = {chain.number("cx", 0.5), chain.number("cy", 0.5)};
        // The focus falls back on the centre, so `to` has to be set before `from`.
        blend.from = {chain.number("fx", blend.to.x), chain.number("fy", blend.to.y)};
        blend.radius = chain.number("r", 0.5);
    } else {
        blend.from = {chain.number("x1", 0), chain.number("y1", 0)};
        blend.to = {chain.number("x2", 1), chain.number("y2", 0)};
    }
    blend.transform =
        source.parse("gradientTransform", chain["gradientTransform"], parse_transform).to_matrix();
    if (chain["gradientUnits"] != "userSpaceOnUse") {
        // Multiplying from the left applies the box after the gradient's own transform. With a box
        // at (10, 20) that measures 200 by 50, the point (0.5, 0) lands on (110, 20).
        blend.transform = matrix{box.width, 0, 0, box.height, box.x, box.y} * blend.transform;
    }
    if (chain["spreadMethod"] == "reflect") blend.beyond = gradient::spread::reflect;
    if (chain["spreadMethod"] == "repeat") blend.beyond = gradient::spread::repeat;
    blend.stops = chain.stops();
    return std::make_shared<const gradient>(std::move(blend));
}

// The gradient is read anew on each call, because its transform may depend on `box`. Its ink
// leaves `rgb` at 0 but still passes the opacity on.
std::optional<display::paint> to_paint(const style::ink& ink, std::uint32_t current_color,
                                       double opacity, const rect& box) {
    using kind = style::ink::kind;
    if (ink.type == kind::none) return std::nullopt;
    return display::paint{{ink.type == kind::current_color ? current_color : ink.rgb, opacity},
                          ink.gradient ? read_gradient(*ink.gradient, box) : nullptr};
}

filter read_filter(const element& step) {
    const bool is_blur = step.tag() == "feGaussianBlur";
    if (!is_blur && step.tag() != "feDropShadow") {
        step.fail("<" + std::string(step.tag()) + "> is not supported");
    }
    // One number serves both axes, since front and back are then the same element; "3 5" leads to
    // blurs of 6 and 10.
    std::vector<double> deviation = step.parse("stdDeviation", step["stdDeviation"], parse_numbers);
    if (deviation.empty()) deviation = {is_blur ? 0.0 : 2.0};

    // Three passes of a box twice the deviation come close to a Gaussian.
    filter result{.blur_x = 2 * std::abs(deviation.front()),
                  .blur_y = 2 * std::abs(deviation.back()),
                  .passes = 3};
    if (is_blur) return result;
    const vec2 offset{step.number("dx", 2), step.number("dy", 2)};
    // A shadow without an offset becomes a glow. Otherwise the offset is turned into polar form:
    // dx 3 and dy 4 give a distance of 5 and an angle of about 53.1 degrees.
    result.type = offset == vec2{} ? filter::kind::glow : filter::kind::drop_shadow;
    result.tint = color_of(step, "flood-color", "flood-opacity");
    result.strength = step.number("data-strength", 1);
    result.distance = offset.length();
    result.angle = to_degrees(std::atan2(offset.y, offset.x));
    return result;
}

}  // namespace

// Works on a copy, so the outer style stays as it was. `silhouette` is set by no property and is
// passed on unchanged.
style style::inside(const element& styled) const {
    style result = *this;
    for_each_property(styled, [&](text name, text value) {
        styled.parse(name, value, [&](text) { set_property(result, name, value, styled); });
    });
    return result;
}

// A silhouette is filled even where `fill` is none.
std::optional<display::paint> style::fill_paint(const rect& box) const {
    if (silhouette) return display::paint{};
    return to_paint(fill, color, fill_opacity, box);
}

std::optional<display::outline> style::outline(const rect& box) const {
    // The ink is resolved before the width is looked at, so a stroke that refers to something
    // other than a gradient throws even at width 0.
    const auto paint = to_paint(stroke, color, stroke_opacity, box);
    if (!paint || stroke_width <= 0 || silhouette) return std::nullopt;
    return display::outline{*paint, stroke_width, ends, corners, dashes, stroke_first};
}

display::text_format style::text_format(const rect& box) const {
    return {std::string(font), font_size, fill_paint(box), outline(box), anchor, letter_spacing};
}

// Does not stop at the first match, since a later one in `style` has to replace the attribute. An
// empty value looks the same as an absent one.
text property_of(const element& styled, text name) {
    text result;
    for_each_property(styled, [&](text candidate, text value) {
        if (candidate == name) result = value;
    });
    return result;
}

double number_property_of(const element& styled, text name, double fallback) {
    const text value = property_of(styled, name);
    return value.empty() ? fallback : styled.parse(name, value, parse_length);
}

// The filters keep the order of the steps, and one unsupported step throws away the whole list.
std::vector<filter> filters_of(const element& styled) {
    const text reference = property_of(styled, "filter");
    if (reference.empty() || reference == "none") return {};
    std::vector<filter> filters;
    for (const element& step : styled.local(reference).children()) {
        filters.push_back(read_filter(step));
    }
    return filters;
}

}  // namespace korvath::library

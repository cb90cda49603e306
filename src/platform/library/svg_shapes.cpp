/*
 * Builds figures from SVG shape elements. read_figure gets the contour from read_contour, which
 * picks a reader by tag, and measures it before it asks the style for paints, because gradients
 * may be laid out on those bounds. Text becomes the contours of its glyphs and is then painted
 * like the other shapes.
 */
#include "platform/library/svg_shapes.h"

#include <sstream>

#include "platform/library/svg_syntax.h"

namespace korvath::library {
namespace {

using display::path;

vec2 point_of(const element& source, const char* x, const char* y) {
    return {source.number(x), source.number(y)};
}

path read_rectangle(const element& source) {
    const rect box{source.number("x"), source.number("y"), source.number("width"),
                   source.number("height")};
    if (box.width < 0 || box.height < 0) source.fail("a size is negative");
    // Each corner radius falls back on the other, so giving one of them rounds both ways alike.
    return path::rectangle(
        box, {source.number("rx", source.number("ry")), source.number("ry", source.number("rx"))});
}

path read_points(const element& source) {
    const auto numbers = source.parse("points", source["points"], parse_numbers);
    // An even count keeps numbers[i + 1] in range below.
    if (numbers.size() % 2 != 0) source.fail("points: a coordinate is missing");
    path result;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        result.line_to({numbers[i], numbers[i + 1]});
    }
    if (source.tag() == "polygon") result.close();
    return result;
}

path read_line(const element& source) {
    path result;
    result.move_to(point_of(source, "x1", "y1"));
    result.line_to(point_of(source, "x2", "y2"));
    return result;
}

path read_letters(const element& source, const style& look) {
    // Just the width and the glyphs are used here, so an empty box will do; read_figure asks for
    // the paints again with the real bounds.
    const display::text_line line(read_text(source), look.text_format({}));
    const double left = source.number("x") - line.width * display::leading_share(look.anchor);
    path result;
    result.append(line.glyphs, matrix::translation(left, source.number("y")));
    return result;
}

path read_contour(const element& source, const style& look) {
    const std::string_view tag = source.tag();
    if (tag == "path") return source.parse("d", source["d"], parse_path);
    if (tag == "rect") return read_rectangle(source);
    if (tag == "circle") {
        return path::ellipse(point_of(source, "cx", "cy"), point_of(source, "r", "r"));
    }
    if (tag == "ellipse") {
        return path::ellipse(point_of(source, "cx", "cy"), point_of(source, "rx", "ry"));
    }
    if (tag == "line") return read_line(source);
    if (tag == "polyline" || tag == "polygon") return read_points(source);
    if (tag == "text") return read_letters(source, look);
    source.fail("<" + std::string(tag) + "> is not supported");
}

}  // namespace

display::figure read_figure(const element& source, const style& look) {
    path contour = read_contour(source, look);
    contour.shrink_to_fit();
    // The bounds must be taken before the contour is moved into the result.
    const rect box = contour.bounds();
    return {std::move(contour), look.fill_paint(box), look.outline(box), look.even_odd};
}

std::string read_text(const element& source) {
    // Editors wrap the line in a <tspan>.
    std::stringstream raw;
    // A piece may be bare text or an element, and text() reads either. The pieces are joined
    // without a blank, so a word split between two of them stays whole.
    for (const pugi::xml_node piece : source.node().children()) raw << piece.text().get();

    std::string result;
    for (std::string word; raw >> word;) result += (result.empty() ? "" : " ") + word;
    return result;
}

}  // namespace korvath::library

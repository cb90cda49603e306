/*
 * Paints a tree of drawings into a pixel buffer through Cairo. `rasterize` allocates the image and
 * hands it to a canvas, whose `draw` walks the nested drawings, multiplying transforms on the way,
 * until `draw_figure` traces, fills and strokes a contour. A drawing whose finish is not plain
 * goes through `draw_layer`, which paints it on a temporary image with another canvas and lays the
 * outcome on this one. Cairo surfaces borrow the pixels of an `image`, so it must outlive them and
 * keep its buffer.
 */
#include "platform/display/picture.h"

#include <cairo.h>

#include "platform/base/error.h"
#include "platform/display/image_filters.h"

namespace korvath::display {
namespace {

// Owns one Cairo reference. Cairo counts references, so a context keeps its surface or source
// alive after the temporary handle has gone.
template <class T>
using cairo_ptr = std::unique_ptr<T, void (*)(T*)>;

/// In pixels; it bounds the size of a filtered layer.
constexpr double LONGEST_FILTER_REACH = 256;

image blank_image(int width, int height) {
    // The product is taken in `size_t` because it could overflow an int. The pixels start at zero,
    // which is fully transparent.
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
}

cairo_ptr<cairo_surface_t> surface_over(image& target) {
    return {cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(target.pixels.data()), CAIRO_FORMAT_ARGB32,
                target.width, target.height, target.width * 4),
            cairo_surface_destroy};
}

cairo_matrix_t to_cairo(const matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

/// Cairo gives up for good on a matrix that it cannot invert.
bool usable(const matrix& m) {
    const double area = std::abs(m.determinant());
    // The determinant is the factor by which areas grow: scaling by 2 and 3 gives 6, and a side
    // squashed to nothing gives 0. NaN fails the comparison and is refused too.
    return area > 1e-10 && area < 1e10;
}

double channel(color tint, int shift) {
    // For 0x3A6FD8 and a shift of 16 this picks 0x3A, which is 58, and gives about 0.227.
    return (tint.rgb >> shift & 0xFF) / 255.0;
}

cairo_ptr<cairo_pattern_t> make_pattern(const gradient& blend, double alpha) {
    const auto [from, to] = std::pair{blend.from, blend.to};
    cairo_ptr<cairo_pattern_t> pattern{
        blend.radius ? cairo_pattern_create_radial(from.x, from.y, 0, to.x, to.y, *blend.radius)
                     : cairo_pattern_create_linear(from.x, from.y, to.x, to.y),
        cairo_pattern_destroy};
    for (const auto& [offset, tint] : blend.stops) {
        cairo_pattern_add_color_stop_rgba(pattern.get(), offset, channel(tint, 16),
                                          channel(tint, 8), channel(tint, 0), tint.alpha * alpha);
    }
    constexpr cairo_extend_t EXTENDS[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REFLECT,
                                          CAIRO_EXTEND_REPEAT};
    cairo_pattern_set_extend(pattern.get(), EXTENDS[static_cast<int>(blend.beyond)]);
    if (usable(blend.transform)) {
        // Cairo's pattern matrix leads from the drawing to the gradient, the opposite way to
        // `transform`, hence the inverse. Without a usable transform the gradient stays in the
        // figure's coordinates.
        const cairo_matrix_t to_gradient = to_cairo(blend.transform.inverse());
        cairo_pattern_set_matrix(pattern.get(), &to_gradient);
    }
    return pattern;
}

// Rounds outwards so that partly covered pixels are kept: 1.2 to 3.5 becomes 1 to 4.
rect whole_pixels(const rect& box) {
    return rect::between({std::floor(box.x), std::floor(box.y)},
                         {std::ceil(box.right()), std::ceil(box.bottom())});
}

/// Paints drawings onto one image.
class canvas {
public:
    canvas(image& target, quality level)
        : m_area{0, 0, static_cast<double>(target.width), static_cast<double>(target.height)},
          m_quality(level),
          m_context(cairo_create(surface_over(target).get()), cairo_destroy) {
        constexpr cairo_antialias_t EDGES[] = {CAIRO_ANTIALIAS_NONE, CAIRO_ANTIALIAS_FAST,
                                               CAIRO_ANTIALIAS_GOOD};
        cairo_set_antialias(cr(), EDGES[static_cast<int>(level)]);
        cairo_set_miter_limit(cr(), 4);
    }

    void draw(const drawing& art, const matrix& to_pixels) {
        if (!art.has_ink() || art.whole().alpha <= 0 || !usable(to_pixels)) return;
        // Items that overlap must be merged before a common alpha is applied, or the lower ones
        // would show through the upper.
        if (!art.whole().plain()) return draw_layer(art, to_pixels);
        if (to_pixels.apply(art.bounds()).overlaps(m_area)) draw_items(art, to_pixels);
    }

private:
    cairo_t* cr() const { return m_context.get(); }

    void draw_items(const drawing& art, const matrix& to_pixels) {
        for (const drawing::item& entry : art.items()) {
            if (const auto* nested = std::get_if<drawing::part>(&entry)) {
                // The nested transform acts first, then that of the parent.
                draw(*nested->content, to_pixels * nested->transform);
            } else {
                draw_figure(std::get<figure>(entry), to_pixels);
            }
        }
    }

    /// Paints the items aside, finishes them as a whole and lays the result on.
    void draw_layer(const drawing& art, const matrix& to_pixels) {
        const drawing::finish& whole = art.whole();
        const double filter_scale = whole.filters_in_pixels ? 1 : to_pixels.largest_scale();
        vec2 reach;
        // Filters run one after another on each other's output, so their reaches add up.
        for (const filter& effect : whole.filters) reach += effect.scaled(filter_scale).reach();
        reach = {std::min(reach.x, LONGEST_FILTER_REACH), std::min(reach.y, LONGEST_FILTER_REACH)};
        // The bounds are clipped to the canvas first and grown afterwards, so filters still see
        // what lies just outside. On a canvas 100 wide, a drawing from 90 to 150 with a reach of
        // 10 gets a layer from 80 to 110.
        const rect area =
            whole_pixels(to_pixels.apply(art.bounds()).intersected(m_area).grown(reach.x, reach.y));
        // Written as a negated test so that a NaN size ends here as well.
        if (!(area.width >= 1 && area.height >= 1) || !area.overlaps(m_area)) return;

        // The layer's pixel 0, 0 is the corner of `area`. That corner is a whole pixel, so the
        // layer goes back without being resampled.
        const matrix to_layer = matrix::translation(-area.x, -area.y) * to_pixels;
        image layer = blank_image(static_cast<int>(area.width), static_cast<int>(area.height));
        // This calls `draw_items` because `draw` would find the same finish again and recurse
        // without end.
        canvas(layer, m_quality).draw_items(art, to_layer);
        for (const filter& effect : whole.filters) apply_filter(layer, effect.scaled(filter_scale));
        // The mask comes after the filters, so it also cuts what they spread. DEST_IN keeps the
        // layer in proportion to the stencil's alpha; the stencil's colors do not matter.
        if (whole.mask) {
            image stencil = blank_image(layer.width, layer.height);
            canvas(stencil, m_quality).draw(*whole.mask, to_layer);
            canvas(layer, m_quality).lay_on(stencil, {}, 1, CAIRO_OPERATOR_DEST_IN);
        }
        lay_on(layer, {area.x, area.y}, whole.alpha, CAIRO_OPERATOR_OVER);
    }

    void lay_on(image& layer, vec2 corner, double alpha, cairo_operator_t blend) {
        cairo_save(cr());
        // The last figure's matrix may still be set, and `corner` is in pixels, so the matrix is
        // reset. The restore brings back the operator and drops the reference to the layer's
        // surface before the layer's pixels are freed.
        cairo_identity_matrix(cr());
        cairo_set_operator(cr(), blend);
        cairo_set_source_surface(cr(), surface_over(layer).get(), corner.x, corner.y);
        cairo_paint_with_alpha(cr(), alpha);
        cairo_restore(cr());
    }

    void draw_figure(const figure& single, const matrix& to_pixels) {
        const cairo_matrix_t transform = to_cairo(to_pixels);
        // Must precede `trace`, because Cairo transforms points as they are added. It also scales
        // the pen and places the gradient. The contour is traced once, and the preserving calls
        // below keep it for both fill and stroke.
        cairo_set_matrix(cr(), &transform);
        trace(single.contour);
        if (single.stroke && single.stroke->behind_fill) stroke(*single.stroke);
        if (single.fill) fill(*single.fill, single.even_odd);
        if (single.stroke && !single.stroke->behind_fill) stroke(*single.stroke);
    }

    void trace(const path& contour) {
        cairo_new_path(cr());
        // Advances in step with the verbs: one point for a move or line, three for a curve, none
        // for a close.
        const vec2* p = contour.points().data();
        for (const path::verb step : contour.verbs()) {
            switch (step) {
                case path::verb::move:
                    cairo_move_to(cr(), p->x, p->y);
                    ++p;
                    break;
                case path::verb::line:
                    cairo_line_to(cr(), p->x, p->y);
                    ++p;
                    break;
                case path::verb::curve:
                    cairo_curve_to(cr(), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                    p += 3;
                    break;
                case path::verb::close: cairo_close_path(cr()); break;
            }
        }
    }

    void fill(const paint& ink, bool even_odd) {
        use(ink);
        cairo_set_fill_rule(cr(), even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(cr());
    }

    void stroke(const outline& pen) {
        constexpr cairo_line_cap_t CAPS[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                             CAIRO_LINE_CAP_SQUARE};
        constexpr cairo_line_join_t JOINS[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                               CAIRO_LINE_JOIN_BEVEL};
        use(pen.ink);
        cairo_set_line_width(cr(), pen.width);
        cairo_set_line_cap(cr(), CAPS[static_cast<int>(pen.ends)]);
        cairo_set_line_join(cr(), JOINS[static_cast<int>(pen.corners)]);
        // An empty list turns dashing off, which also clears the dashes of an earlier figure.
        cairo_set_dash(cr(), pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
        cairo_stroke_preserve(cr());
    }

    void use(const paint& ink) {
        const color tint = ink.tint;
        // A gradient takes its colors from its stops; of the tint, just the alpha counts here.
        if (ink.blend) return cairo_set_source(cr(), make_pattern(*ink.blend, tint.alpha).get());
        cairo_set_source_rgba(cr(), channel(tint, 16), channel(tint, 8), channel(tint, 0),
                              tint.alpha);
    }

    rect m_area;
    quality m_quality;
    cairo_ptr<cairo_t> m_context;
};

}  // namespace

void image::save_png(const std::string& file) const {
    // Cairo wants writable pixels even for reading, and this method is const, so it works on a
    // copy.
    image copy = *this;
    if (cairo_surface_write_to_png(surface_over(copy).get(), file.c_str()) !=
        CAIRO_STATUS_SUCCESS) {
        throw fatal_error("cannot write " + file);
    }
}

picture::picture(int width, int height, drawing_ptr content, const matrix& transform, quality level)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_content(std::move(content)),
      m_transform(transform),
      m_quality(level) {}

bool picture::looks_like(const picture& other) const {
    return m_width == other.m_width && m_height == other.m_height &&
           m_transform == other.m_transform && m_quality == other.m_quality &&
           m_content->looks_like(*other.m_content);
}

image picture::rasterize() const {
    if (std::max(m_width, m_height) > LARGEST_PAINTED_SIDE) {
        throw fatal_error("a picture of " + std::to_string(m_width) + " x " +
                          std::to_string(m_height) + " pixels is too large to paint (" +
                          std::to_string(LARGEST_PAINTED_SIDE) + " pixels a side at most)");
    }
    image result = blank_image(m_width, m_height);
    canvas(result, m_quality).draw(*m_content, m_transform);
    return result;
}

}  // namespace korvath::display

/*
 * Walks the display tree from the stage and writes down the quads to paint, from back to front. A
 * `context` carries position, alpha and clipping down to the children; `add_node` decides between
 * filtered, masked and plain content, and what is to be painted ends up in `add`, which drops
 * quads that cannot be seen. Flat placement stays in `at.flat` and perspective in `at.warp` until
 * `add` joins them. Masks become either a scissor or quads that open and close a stencil count.
 */
#include "platform/host/painter/draw_list.h"

#include "platform/display/leaves.h"

namespace korvath::host {
namespace {

using display::quality;
using display::vec3;

constexpr double TOLERANCE = 1e-4;
// Half of one step in 255: anything fainter rounds to nothing.
constexpr double FAINTEST_ALPHA = 0.5 / 255;

bool near(double a, double b) {
    return std::abs(a - b) < TOLERANCE;
}

/// Maps rectangles to rectangles: scaled, mirrored or turned by quarters.
bool upright(const matrix& m) {
    return (near(m.b, 0) && near(m.c, 0)) || (near(m.a, 0) && near(m.d, 0));
}

bool pixel_for_pixel(const matrix& m) {
    // One of `a` and `b` is near 0 here, so their sum is the length of the x axis with its sign;
    // likewise `c` and `d` for the y axis.
    return upright(m) && near(std::abs(m.a + m.b), 1) && near(std::abs(m.c + m.d), 1);
}

/// Halves are common at a scale of 1.5, and must all go the same way despite rounding errors.
double snapped(double x) {
    // 2.5 and 2.49995 both become 3.
    return std::floor(x + 0.5 + TOLERANCE);
}

rect snapped(const rect& box) {
    return rect::between({snapped(box.x), snapped(box.y)},
                         {snapped(box.right()), snapped(box.bottom())});
}

bool has_area(const rect& box) {
    return box.width > 0 && box.height > 0;
}

struct plain_rectangle {
    rect box;
    display::color tint;
};

bool is_rectangle(const display::path& contour) {
    const auto& p = contour.points();
    return p.size() == 4 && contour.verbs()[1] == display::path::verb::line && p[0].y == p[1].y &&
           p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

/// Dimmers, covers and most masks are nothing but this, and need no picture.
std::optional<plain_rectangle> as_plain_rectangle(const display::drawing& art) {
    if (art.items().size() != 1 || !art.whole().plain()) return std::nullopt;
    if (const auto* part = std::get_if<display::drawing::part>(&art.items()[0])) {
        // An upright transform keeps a rectangle a rectangle, so nested parts can be unwrapped,
        // each mapping the box on its way out.
        auto inner = upright(part->transform) ? as_plain_rectangle(*part->content) : std::nullopt;
        if (inner) inner->box = part->transform.apply(inner->box);
        return inner;
    }
    const auto& only = std::get<display::figure>(art.items()[0]);
    if (!only.fill || only.fill->blend || only.stroke || !is_rectangle(only.contour)) {
        return std::nullopt;
    }
    return plain_rectangle{only.contour.bounds(), only.fill->tint};
}

/// Encloses what is seen of the box; all of `scissor` if part of the box is behind the viewer.
rect seen_part(const rect& box, const projection& to_screen, const rect& scissor) {
    vec2 low{HUGE_VAL, HUGE_VAL}, high = -low;
    for (const double x : {box.x, box.right()}) {
        for (const double y : {box.y, box.bottom()}) {
            const vec3 p = to_screen.apply(vec2{x, y});
            // Dividing by such a weight would mirror the corner or fail, so no bound can be taken
            // from it.
            if (p.z <= 0) return scissor;
            low = {std::min(low.x, p.x / p.z), std::min(low.y, p.y / p.z)};
            high = {std::max(high.x, p.x / p.z), std::max(high.y, p.y / p.z)};
        }
    }
    const rect whole = rect::between(low, high);
    return whole.overlaps(scissor) ? whole.intersected(scissor) : rect{};
}

}  // namespace

projection projection::of(const display::transform3d& turn) {
    // Projection is linear, so the images of three points give the whole matrix.
    const vec3 origin = turn.project({0, 0});
    const auto axis = [&](vec2 unit) {
        const vec3 end = turn.project(unit);
        return vec3{end.x - origin.x, end.y - origin.y, end.z - origin.z};
    };
    return {axis({1, 0}), axis({0, 1}), origin};
}

vec3 projection::apply(vec3 p) const {
    return {x_axis.x * p.x + y_axis.x * p.y + origin.x * p.z,
            x_axis.y * p.x + y_axis.y * p.y + origin.y * p.z,
            x_axis.z * p.x + y_axis.z * p.y + origin.z * p.z};
}

void draw_list::build(const display::stage& stage) {
    clear();
    m_quality = stage.render_quality();
    add_node(stage, {.clip = {.scissor = rect::between({}, stage.screen_size())}});
}

void draw_list::place(const display::node& node, context at) {
    at.alpha *= std::clamp(node.alpha(), 0.0, 1.0);
    if (at.alpha < FAINTEST_ALPHA) return;
    if (node.transform_3d()) return place_in_space(node, at);
    at.flat = at.flat * node.local_matrix();
    add_node(node, at);
}

void draw_list::place_in_space(const display::node& node, context at) {
    // `add` applies the warp after `flat`, so the turn is wrapped to make flat * turn * inverse *
    // flat = flat * turn. `add_node` has already turned away a `flat` without an inverse.
    projection warp = projection::of(at.flat) * projection::of(*node.transform_3d()) *
                      projection::of(at.flat.inverse());
    if (at.warp) warp = *at.warp * warp;
    // Points to a local, which lasts for the walk below this node; quads store the finished
    // product, not the pointer.
    at.warp = &warp;
    add_node(node, at);
}

void draw_list::add_node(const display::node& node, context at) {
    // Also stops infinite and NaN determinants, and lets later code invert `flat`.
    if (!std::isnormal(at.flat.determinant())) return;
    // A layer that scrolls does so by whole pixels; otherwise the pictures in it would each cross
    // to the next pixel at a different moment. Inside authored art, slow motion stays smooth.
    at.authored = at.authored || !node.class_name().empty();
    if (!at.authored && node.children().size() > 2 && upright(at.flat)) {
        at.flat.tx = snapped(at.flat.tx);
        at.flat.ty = snapped(at.flat.ty);
    }
    // A filtered node is painted as one recording, so its children and mask are not walked here.
    if (!node.filters().empty()) {
        add_drawing(m_art.recording_of(node), at);
    } else if (node.mask() && at.clip.use == clipping::purpose::colour) {
        add_masked(node, at);
    } else {
        add_content(node, at);
    }
}

void draw_list::add_masked(const display::node& node, context at) {
    const std::size_t first = m_quads.size();
    context mask_at = at;
    mask_at.flat = at.flat * node.mask()->local_matrix();
    mask_at.alpha = 1;
    mask_at.clip.use = clipping::purpose::open_mask;
    add_node(*node.mask(), mask_at);
    const std::size_t end = m_quads.size();
    // Nothing of the mask is on screen, so nothing of the node shows.
    if (end == first) return;

    // A lone plain rectangle clips by scissor alone and needs no stencil. Its `seen` is already
    // cut to the scissor in force, so nested masks narrow each other.
    if (end == first + 1 && !m_quads[first].picture) {
        at.clip.scissor = snapped(m_quads[first].seen);
        m_quads.pop_back();
        return add_content(node, at);
    }

    rect reach = m_quads[first].seen;
    for (std::size_t i = first; i < end; ++i) reach = reach.united(m_quads[i].seen);
    at.clip.scissor = snapped(reach);
    // Starting from depth 0, the mask's quads test for 0, the content for 1, and the closing
    // copies for 1 again.
    ++at.clip.masks;
    add_content(node, at);
    // No content came, so the opening quads go too; left alone, they would keep the count raised.
    if (m_quads.size() == end) return m_quads.resize(first);
    for (std::size_t i = first; i < end; ++i) {
        m_quads.push_back(m_quads[i]);
        m_quads.back().clip.masks = at.clip.masks;
        m_quads.back().clip.use = clipping::purpose::close_mask;
    }
}

void draw_list::add_content(const display::node& node, const context& at) {
    if (const auto* bitmap = node.as_bitmap()) {
        if (bitmap->get_picture()) add_bitmap(*bitmap, at);
    } else if (const auto& art = node.artwork()) {
        add_drawing(art, at);
    }
    for (const auto& child : node.children()) {
        if (child->visible() && child != node.mask()) place(*child, at);
    }
}

void draw_list::add_bitmap(const display::bitmap& bitmap, const context& at) {
    const bool smooth =
        m_quality == quality::high || (m_quality == quality::medium && bitmap.smoothing());
    const auto placing = upright(at.flat) ? quad::fit::stretched : quad::fit::free;
    const auto [shown, stretch] = m_oversize.fitting(bitmap.get_picture(), bitmap);
    add_picture(shown, at.flat * stretch, placing, smooth, at);
}

void draw_list::add_drawing(const display::drawing_ptr& art, const context& at) {
    if (!art->has_ink()) return;
    // With a warp, the flat bounds do not tell what is on screen; `add` tests that instead.
    const bool in_view = at.warp || at.flat.apply(art->bounds()).overlaps(at.clip.scissor);
    if (!in_view) return;
    const bool hard_edges = !at.warp && upright(at.flat);
    if (const auto plain = hard_edges ? as_plain_rectangle(*art) : std::nullopt) {
        const rect box = snapped(at.flat.apply(plain->box));
        return add({.box = box, .placing = quad::fit::exact, .tint = plain->tint}, {}, at);
    }
    const auto& picture = m_art.picture_of(art, at.flat.largest_scale());
    // The inverse undoes the scale the picture was made at, so art shown at scale 2 from a picture
    // made at 2 comes out pixel for pixel.
    add_picture(picture, at.flat * picture->transform().inverse(), quad::fit::free,
                m_quality != quality::low, at);
}

void draw_list::add_picture(const display::picture_ptr& picture, matrix flat, quad::fit placing,
                            bool smooth, const context& at) {
    if (!at.warp && pixel_for_pixel(flat)) {
        // Rounding all six numbers, as 0.99996 to 1 and 12.5 to 13, puts picture pixels right on
        // screen pixels.
        flat = {snapped(flat.a), snapped(flat.b),  snapped(flat.c),
                snapped(flat.d), snapped(flat.tx), snapped(flat.ty)};
        placing = quad::fit::exact;
    }
    const rect box = rect::between({}, vec2(picture->width(), picture->height()));
    if (!at.warp && !flat.apply(box).overlaps(at.clip.scissor)) return;
    add({.picture = picture, .box = box, .placing = placing, .smooth = smooth}, flat, at);
}

void draw_list::add(quad item, const matrix& flat, const context& at) {
    item.to_screen = at.warp ? *at.warp * projection::of(flat) : projection::of(flat);
    item.seen = seen_part(item.box, item.to_screen, at.clip.scissor);
    item.tint.alpha *= at.alpha;
    item.clip = at.clip;
    // `add_masked` relies on this: no new quads means nothing to see.
    if (has_area(item.seen)) m_quads.push_back(std::move(item));
}

}  // namespace korvath::host

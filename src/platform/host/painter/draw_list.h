#pragma once

#include <vector>

#include "platform/display/stage.h"
#include "platform/host/painter/live_art.h"

namespace korvath::host {

/// A map of the plane in perspective: a point goes to (x / z, y / z) of the result.
struct projection {
    display::vec3 x_axis{1, 0, 0};
    display::vec3 y_axis{0, 1, 0};
    display::vec3 origin{0, 0, 1};

    static projection of(const matrix& m) {
        return {{m.a, m.b, 0}, {m.c, m.d, 0}, {m.tx, m.ty, 1}};
    }
    static projection of(const display::transform3d& turn);

    /// Only for one without perspective.
    matrix flat() const { return {x_axis.x, x_axis.y, y_axis.x, y_axis.y, origin.x, origin.y}; }
    display::vec3 apply(display::vec3 p) const;
    display::vec3 apply(vec2 p) const { return apply({p.x, p.y, 1}); }
    /// The map that applies `inner` first and this one after it.
    projection operator*(const projection& inner) const {
        return {apply(inner.x_axis), apply(inner.y_axis), apply(inner.origin)};
    }
};

/// Where on the screen something may paint, and what its painting means.
struct clipping {
    enum class purpose { colour, open_mask, close_mask };

    rect scissor;
    /// Only pixels inside this many stencil masks are touched.
    int masks = 0;
    purpose use = purpose::colour;

    bool operator==(const clipping&) const = default;
};

/// One picture, or one rectangle of plain colour, on the screen.
struct quad {
    enum class fit {
        exact,      ///< Pixel for pixel.
        stretched,  ///< Upright, with hard edges, so that it meets its neighbours.
        free,       ///< With soft edges.
    };

    display::picture_ptr picture = nullptr;  ///< Null for plain colour.
    rect box;                                ///< What `to_screen` maps: a picture's pixels.
    projection to_screen = {};
    fit placing = fit::free;
    bool smooth = false;
    display::color tint = {0xFFFFFF, 1};
    clipping clip = {};
    rect seen = {};  ///< Encloses the pixels of the screen that it may touch.
};

/// Flattens the display tree into the quads that can be seen, bottom first.
class draw_list {
public:
    draw_list(live_art& art, oversize_pictures& oversize) : m_art(art), m_oversize(oversize) {}

    void build(const display::stage& stage);
    const std::vector<quad>& quads() const { return m_quads; }
    /// Lets go of the pictures and keeps the room.
    void clear() { m_quads.clear(); }

private:
    /// What a node inherits from those above it.
    struct context {
        matrix flat = {};                  ///< To the screen, if nothing were turned in space.
        const projection* warp = nullptr;  ///< From there to the screen, if something is.
        double alpha = 1;
        bool authored = false;  ///< Inside an instance of a library class.
        clipping clip;
    };

    void place(const display::node& node, context at);
    void place_in_space(const display::node& node, context at);
    void add_node(const display::node& node, context at);
    void add_masked(const display::node& node, context at);
    void add_content(const display::node& node, const context& at);
    void add_bitmap(const display::bitmap& bitmap, const context& at);
    void add_drawing(const display::drawing_ptr& art, const context& at);
    void add_picture(const display::picture_ptr& picture, matrix flat, quad::fit placing,
                     bool smooth, const context& at);
    void add(quad item, const matrix& flat, const context& at);

    live_art& m_art;
    oversize_pictures& m_oversize;
    display::quality m_quality = display::quality::high;
    std::vector<quad> m_quads;
};

}  // namespace korvath::host

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/display/path.h"

namespace korvath::display {

struct color {
    std::uint32_t rgb = 0;  ///< 0xRRGGBB; higher bits are ignored.
    double alpha = 1;

    bool operator==(const color&) const = default;
};

struct gradient {
    enum class spread { pad, reflect, repeat };
    struct stop {
        double offset = 0;
        color tint;
    };

    vec2 from;                     ///< The start, or the focus of a radial gradient.
    vec2 to;                       ///< The end, or the centre of a radial gradient.
    std::optional<double> radius;  ///< Makes it radial.
    matrix transform;
    spread beyond = spread::pad;
    std::vector<stop> stops;
};

/// A flat colour, or a gradient seen through the colour's alpha.
struct paint {
    color tint;
    std::shared_ptr<const gradient> blend = nullptr;
};

struct outline {
    enum class cap { butt, round, square };
    enum class join { miter, round, bevel };

    paint ink;
    double width = 1;
    cap ends = cap::butt;
    join corners = join::miter;
    std::vector<double> dashes = {};
    bool behind_fill = false;
};

/// A painted path. With neither fill nor outline it is a marker: unseen, but with a size.
struct figure {
    path contour;
    std::optional<paint> fill = std::nullopt;
    std::optional<outline> stroke = std::nullopt;
    bool even_odd = false;

    rect bounds() const;
};

struct filter {
    enum class kind { blur, glow, drop_shadow };

    static filter blur(double size);
    static filter glow(color tint, double size, double strength);
    static filter drop_shadow(color tint, double size, double strength, double distance,
                              double angle);

    filter scaled(double factor) const;
    vec2 offset() const;
    /// How far beyond its source it can paint, along each axis.
    vec2 reach() const;

    kind type = kind::blur;
    double blur_x = 0;  ///< Width of the box that each pass averages over.
    double blur_y = 0;
    int passes = 1;
    color tint = {};
    double strength = 1;
    double distance = 0;
    double angle = 0;  ///< Degrees.

    bool operator==(const filter&) const = default;
};

class drawing;
using drawing_ptr = std::shared_ptr<const drawing>;

/// Vector art that never changes once it is shared, so any thread may paint it and its address
/// may key a cache. Artwork, text and snapshots of nodes are all drawings.
class drawing {
public:
    struct part {
        matrix transform;
        drawing_ptr content;
    };
    using item = std::variant<figure, part>;

    /// What is done to the items as a whole, in this order.
    struct finish {
        std::vector<filter> filters = {};
        /// Filter sizes are pixels of the target, not lengths that grow with the drawing.
        bool filters_in_pixels = false;
        drawing_ptr mask = nullptr;
        double alpha = 1;

        bool plain() const { return filters.empty() && !mask && alpha >= 1; }
    };

    drawing(std::vector<item> items, finish whole);

    const std::vector<item>& items() const { return m_items; }
    const finish& whole() const { return m_whole; }
    /// Encloses the ink, outlines and blur included, and the markers.
    const rect& bounds() const { return m_bounds; }
    /// False when it holds nothing but markers.
    bool has_ink() const { return m_has_ink; }
    /// The number of figures that painting it visits.
    double weight() const { return m_weight; }
    /// Whether the point lies in the box of any visible figure.
    bool covers(vec2 point) const;
    /// Whether both are the same shared artwork, arranged alike.
    bool looks_like(const drawing& other) const;

private:
    std::vector<item> m_items;
    finish m_whole;
    rect m_bounds;
    bool m_has_ink = false;
    double m_weight = 0;
};

drawing_ptr make_drawing(std::vector<drawing::item> items, drawing::finish whole = {});

}  // namespace korvath::display

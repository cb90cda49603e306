#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/text.h"
#include "platform/library/source_index.h"

namespace korvath::library {

/// What an element passes on to those inside it.
struct style {
    struct ink {
        enum class kind { none, flat, current_color, gradient };

        kind type = kind::none;
        std::uint32_t rgb = 0;
        std::optional<element> gradient = std::nullopt;

        bool operator==(const ink&) const = default;
    };

    /// This style with the element's own properties laid over it.
    style inside(const element& styled) const;

    /// Gradients may be laid out relative to `box`, the bounds of what is painted.
    std::optional<display::paint> fill_paint(const rect& box) const;
    std::optional<display::outline> outline(const rect& box) const;
    display::text_format text_format(const rect& box) const;

    ink fill{ink::kind::flat};
    ink stroke;
    std::uint32_t color = 0;
    double fill_opacity = 1;
    double stroke_opacity = 1;
    bool even_odd = false;
    double stroke_width = 1;
    display::outline::cap ends = display::outline::cap::butt;
    display::outline::join corners = display::outline::join::miter;
    std::vector<double> dashes;
    bool stroke_first = false;
    std::string_view font = "game_font";
    double font_size = 16;
    display::text_align anchor = display::text_align::left;
    double letter_spacing = 0;
    /// Inside a clip path only the shape counts, however it is painted.
    bool silhouette = false;

    bool operator==(const style&) const = default;
};

/// A property of this element alone, from `style` or else as an attribute; empty when absent.
std::string_view property_of(const element& styled, std::string_view name);
double number_property_of(const element& styled, std::string_view name, double fallback);

/// The filters that the element's `filter` names.
std::vector<display::filter> filters_of(const element& styled);

}  // namespace korvath::library

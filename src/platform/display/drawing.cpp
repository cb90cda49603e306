/*
 * Works out the extent, weight and hit area of vector drawings and the geometry of their filters.
 * A drawing gathers its totals once, in its constructor, from parts that have already done the
 * same, so later queries need not walk the tree for them. Hit tests and comparisons do descend
 * through nested parts.
 */
#include "platform/display/drawing.h"

#include <algorithm>

namespace korvath::display {

rect figure::bounds() const {
    const rect box = contour.bounds();
    if (!stroke || contour.points().empty()) return box;
    // Pictures are cut down to whole pixels, so an outline needs a little room to spare.
    constexpr double SPARE = 0.75;
    const bool pointed =
        stroke->corners == outline::join::miter || stroke->ends == outline::cap::square;
    // The corner of a square cap lies about 0.707 widths from the line's end, hence the larger
    // factor. A width of 4 gives a margin of 3.75 when pointed and 2.75 otherwise.
    const double margin = stroke->width * (pointed ? 0.75 : 0.5) + SPARE;
    return box.grown(margin, margin);
}

filter filter::blur(double size) {
    return {.type = kind::blur, .blur_x = size, .blur_y = size};
}

filter filter::glow(color tint, double size, double strength) {
    return {.type = kind::glow, .blur_x = size, .blur_y = size, .tint = tint, .strength = strength};
}

filter filter::drop_shadow(color tint, double size, double strength, double distance,
                           double angle) {
    filter shadow = glow(tint, size, strength);
    shadow.type = kind::drop_shadow;
    shadow.distance = distance;
    shadow.angle = angle;
    return shadow;
}

filter filter::scaled(double factor) const {
    filter result = *this;
    result.blur_x *= factor;
    result.blur_y *= factor;
    result.distance *= factor;
    return result;
}

vec2 filter::offset() const {
    return matrix::rotation(angle).apply(vec2{distance, 0});
}

vec2 filter::reach() const {
    const vec2 shift = offset();
    // The shift counts on both sides, whichever way it points: two passes of blur 8 with a shift
    // of 3 reach 2 * 8 / 2 + 3 = 11.
    return {passes * blur_x / 2 + std::abs(shift.x), passes * blur_y / 2 + std::abs(shift.y)};
}

drawing::drawing(std::vector<item> items, finish whole)
    : m_items(std::move(items)), m_whole(std::move(whole)) {
    m_items.shrink_to_fit();
    for (const item& entry : m_items) {
        if (const auto* nested = std::get_if<part>(&entry)) {
            m_bounds = m_bounds.united(nested->transform.apply(nested->content->bounds()));
            m_has_ink = m_has_ink || nested->content->has_ink();
            // A part costs one more than its content: nesting a drawing of two figures adds 3.
            m_weight += nested->content->weight() + 1;
        } else {
            const auto& single = std::get<figure>(entry);
            m_bounds = m_bounds.united(single.bounds());
            m_has_ink = m_has_ink || single.fill || single.stroke;
            m_weight += 1;
        }
    }
    // Filters grow the box one after another, so their reaches add up. The mask has to come
    // afterwards, because it also cuts off what the filters spread.
    for (const filter& effect : m_whole.filters) {
        m_bounds = m_bounds.grown(effect.reach().x, effect.reach().y);
    }
    if (m_whole.mask) {
        m_bounds = m_bounds.intersected(m_whole.mask->bounds());
        m_weight += m_whole.mask->weight();
    }
}

bool drawing::covers(vec2 point) const {
    if (!m_has_ink || !m_bounds.contains(point)) return false;
    return std::ranges::any_of(m_items, [point](const item& entry) {
        if (const auto* nested = std::get_if<part>(&entry)) {
            // The determinant is tested first because inverse divides by it; a part flattened to a
            // line or point covers nothing.
            return nested->transform.determinant() != 0 &&
                   nested->content->covers(nested->transform.inverse().apply(point));
        }
        const auto& single = std::get<figure>(entry);
        // A figure is hit anywhere in its bounding box, not just inside its contour.
        return (single.fill || single.stroke) && single.bounds().contains(point);
    });
}

bool drawing::looks_like(const drawing& other) const {
    if (this == &other) return true;
    const finish& theirs = other.m_whole;
    const bool same_mask = m_whole.mask && theirs.mask ? m_whole.mask->looks_like(*theirs.mask)
                                                       : m_whole.mask == theirs.mask;
    // Two figures never match here, even with equal contents. Distinct drawings are alike only if
    // their items are all parts whose contents match in turn, which ends at shared drawings or at
    // ones without items.
    const auto same_part = [](const item& left, const item& right) {
        const auto* a = std::get_if<part>(&left);
        const auto* b = std::get_if<part>(&right);
        return a && b && a->transform == b->transform && a->content->looks_like(*b->content);
    };
    return same_mask && m_whole.alpha == theirs.alpha && m_whole.filters == theirs.filters &&
           std::ranges::equal(m_items, other.m_items, same_part);
}

drawing_ptr make_drawing(std::vector<drawing::item> items, drawing::finish whole) {
    return std::make_shared<const drawing>(std::move(items), std::move(whole));
}

}  // namespace korvath::display

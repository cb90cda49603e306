/*
 * Finds or makes the picture for a drawing in one map, keyed by the drawing's address, quality and
 * zoom. Each frame starts with `begin_frame`, whose quality, patience and frame number the later
 * lookups read. `picture_of` settles on an exact or a stepped zoom and may fall back on another
 * size that has its pixels. The `prepare` overloads walk nodes and definitions not yet built,
 * filling the same map and requesting pixels ahead. Entries carry the frame of their last use, by
 * which `forget_unused` drops them.
 */
#include "platform/host/painter/live_art.h"

#include "platform/display/clip.h"
#include "platform/display/leaves.h"
#include "platform/display/snapshot.h"

namespace korvath::host {
namespace {

using display::quality;

constexpr float LEAST_ZOOM = 0.5;
constexpr float MOST_ZOOM = 8;
/// Art up to this many units across is likely to turn, and cheap to keep at twice the scale.
constexpr double SMALL_SIDE = 128;
constexpr double LONGEST_PICTURE_SIDE = 4000;
/// How far a picture is stretched before the next larger one is made.
constexpr double STRETCH_LIMIT = 1.3;
// Both lifetimes count calls of `begin_frame`: 12000 for a picture, 120 for a recording.
constexpr long PICTURE_LIFETIME = 40 * 300;
constexpr long RECORDING_LIFETIME = 40 * 3;

bool is_small(const display::drawing& art) {
    return std::max(art.bounds().width, art.bounds().height) <= SMALL_SIDE;
}

/// The drawing's origin falls on a corner of a pixel, so that it can be shown pixel for pixel.
/// That corner and rounding add less than two pixels to a side of `longest_side`.
display::picture_ptr make_picture(const display::drawing_ptr& art, double scale, quality level,
                                  double longest_side) {
    const rect& bounds = art->bounds();
    // The picture can be coarser than the zoom in its key: art 1000 units wide at scale 8, with a
    // longest side of 4000, is made at scale 4.
    scale = std::min(scale, longest_side / std::max(bounds.width, bounds.height));
    const rect box = matrix::scaling(scale, scale).apply(bounds);
    const vec2 corner{std::floor(box.x), std::floor(box.y)};
    return std::make_shared<display::picture>(static_cast<int>(std::ceil(box.right() - corner.x)),
                                              static_cast<int>(std::ceil(box.bottom() - corner.y)),
                                              art, matrix{scale, 0, 0, scale, -corner.x, -corner.y},
                                              level);
}

}  // namespace

// The 2 taken off leaves room for what `make_picture` adds by rounding outwards, so its pictures
// stay within the limit of `oversize`.
live_art::live_art(pixel_cache& pixels, oversize_pictures& oversize, double natural_scale)
    : m_pixels(pixels),
      m_oversize(oversize),
      m_natural_scale(natural_scale),
      m_longest_side(std::clamp<double>(oversize.longest_side() - 2, 1, LONGEST_PICTURE_SIDE)) {}

void live_art::begin_frame(quality level, bool patient) {
    m_quality = level;
    m_patient = patient;
    ++m_frame;
}

// The reference points into `m_pictures`, where later insertions leave it valid, but
// `forget_unused` may end it.
const display::picture_ptr& live_art::picture_of(const display::drawing_ptr& art, double scale) {
    const double zoom = scale / m_natural_scale;
    variant wanted = at_rest(*art, zoom, m_quality);
    // An impatient frame uses the exact zoom only if that picture is already known, from `prepare`
    // or a patient frame. Otherwise a tween would add a new picture for every scale it passes
    // through.
    if (!m_patient && !m_pictures.contains(wanted)) wanted = in_motion(*art, zoom, m_quality);
    const display::picture_ptr& best = obtain(art, wanted);
    if (m_patient || m_pixels.ready(best)) return best;
    m_pixels.request(best);
    const display::picture_ptr* stand_in = stand_in_for(wanted);
    if (!stand_in) return best;
    ++m_stand_ins;
    return *stand_in;
}

void live_art::prepare(const display::node& soon, quality level, bool growing) {
    // The walk starts at 1 and leaves out the node's own matrix. From here on `scale` is relative
    // to the natural scale, so it serves as a zoom without the division in `picture_of`.
    prepare(soon, {level, growing}, 1);
}

void live_art::prepare(const display::node& soon, const preparing& how, double scale) {
    if (const auto* bitmap = soon.as_bitmap(); bitmap && bitmap->get_picture()) {
        m_pixels.request(m_oversize.fitting(bitmap->get_picture()).picture);
    }
    if (soon.artwork()) prepare(soon.artwork(), how, scale);
    if (const auto& mask = soon.mask()) {
        prepare(*mask, how, scale * mask->local_matrix().largest_scale());
    }
    if (const auto* clip = dynamic_cast<const display::clip*>(&soon)) {
        for (const auto& child : clip->definition().children) {
            // Only children absent from the current frame are taken from the definition, at the
            // scale of their base placement.
            if (!child.exists_on(clip->current_frame())) prepare(child, how, scale);
        }
    }
    for (const auto& child : soon.children()) {
        prepare(*child, how, scale * child->local_matrix().largest_scale());
    }
}

void live_art::prepare(const display::placed_child& unbuilt, const preparing& how, double scale) {
    scale *= unbuilt.base.placement.to_matrix().largest_scale();
    if (unbuilt.mask) prepare(unbuilt.mask, how, scale);
    if (const auto* leaf = std::get_if<display::placed_child::artwork>(&unbuilt.content)) {
        prepare(leaf->art, how, scale);
    } else if (const auto* clip = std::get_if<display::definition_ptr>(&unbuilt.content)) {
        for (const auto& child : (*clip)->children) prepare(child, how, scale);
    }
}

/// A pop passes through every size in motion up to the one that it comes to rest at.
void live_art::prepare(const display::drawing_ptr& art, const preparing& how, double scale) {
    if (!art->has_ink()) return;
    m_pixels.request(obtain(art, at_rest(*art, scale, how.level)));
    if (!how.growing) return;
    // Large art at scale 1 gets the steps 0.5 and 1; small art that is doubled gets 0.5, 1 and 2.
    const float largest = in_motion(*art, scale, how.level).zoom;
    for (float step = LEAST_ZOOM; step <= largest; step *= 2) {
        m_pixels.request(obtain(art, {art.get(), how.level, step}));
    }
}

// Records anew on each call, then hands back the earlier drawing that looks the same. Pictures are
// keyed by the drawing's address, so returning the fresh one would have them all made again.
display::drawing_ptr live_art::recording_of(const display::node& filtered) {
    const display::drawing_ptr fresh = display::record(filtered);
    for (auto& known : m_recordings) {
        if (!known.value->looks_like(*fresh)) continue;
        known.last_frame = m_frame;
        return known.value;
    }
    m_recordings.push_back({fresh, m_frame});
    return fresh;
}

// Recordings go first, since each holds a reference to its drawing. Once that is released, the
// pictures of the drawing can count as orphaned in the same pass.
void live_art::forget_unused() {
    std::erase_if(m_recordings, [this](const auto& each) {
        return m_frame - each.last_frame > RECORDING_LIFETIME;
    });
    std::erase_if(m_pictures, [this](const auto& entry) {
        const auto& [picture, last_frame] = entry.second;
        // The picture itself holds the last reference, so nobody can ask for this drawing again.
        const bool orphaned = picture->content().use_count() == 1;
        return orphaned || m_frame - last_frame > PICTURE_LIFETIME;
    });
}

live_art::variant live_art::at_rest(const display::drawing& art, double zoom, quality level) {
    if (is_small(art) || zoom < LEAST_ZOOM || zoom > MOST_ZOOM) return in_motion(art, zoom, level);
    return {&art, level, static_cast<float>(zoom)};
}

// Takes the first doubling of 0.5 that need not be stretched beyond 1.3 times, and stops at 8.
// Zoom 1.5 passes 0.5 and 1, because 1 * 1.3 is too little, and gets 2.
live_art::variant live_art::in_motion(const display::drawing& art, double zoom, quality level) {
    // A filter measured in pixels would shrink in a finer picture.
    const bool doubled = level == quality::high && is_small(art) && !art.whole().filters_in_pixels;
    float step = LEAST_ZOOM;
    while (step < MOST_ZOOM && step * STRETCH_LIMIT < zoom * (doubled ? 2 : 1)) step *= 2;
    return {&art, level, step};
}

const display::picture_ptr& live_art::obtain(const display::drawing_ptr& art,
                                             const variant& wanted) {
    auto& known = m_pictures[wanted];
    if (!known.value) {
        known.value =
            make_picture(art, m_natural_scale * wanted.zoom, wanted.level, m_longest_side);
    }
    known.last_frame = m_frame;
    return known.value;
}

/// The finest picture of the same drawing that has its pixels.
const display::picture_ptr* live_art::stand_in_for(const variant& wanted) {
    const display::picture_ptr* finest = nullptr;
    // Keys sort by drawing, then level, then zoom, so this is where the drawing's entries begin.
    // The last one that is ready wins, which puts a higher level before a larger zoom.
    auto other = m_pictures.lower_bound({wanted.art, quality::low, 0});
    for (; other != m_pictures.end() && other->first.art == wanted.art; ++other) {
        if (m_pixels.ready(other->second.value)) finest = &other->second.value;
    }
    return finest;
}

}  // namespace korvath::host

/*
 * Computes where a placed child stands, and how opaque it is, on a given frame. `look_on` starts
 * from the base look and works in the value of each track, which `value_at` interpolates between
 * the two keys around the frame.
 */
#include "platform/display/timeline.h"

#include <algorithm>

namespace korvath::display {
namespace {

using keyframes = std::vector<track::keyframe>;

double slope_between(const track::keyframe& from, const track::keyframe& to) {
    return (to.value - from.value) / (to.frame - from.frame);
}

/// The speed at which a flowing motion passes a key. The harmonic mean never overshoots.
double slope_at(const keyframes& keys, std::size_t index) {
    if (index == 0 || index + 1 == keys.size()) return 0;
    const double before = slope_between(keys[index - 1], keys[index]);
    const double after = slope_between(keys[index], keys[index + 1]);
    // Slopes of 1 and 3 give 1.5. At a peak, a dip or a level stretch the product is not positive,
    // and the motion comes to rest at the key.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

double progress(track::ease approach, double t) {
    constexpr double OVERSHOOT = 1.70158;
    switch (approach) {
        case track::ease::flow: return t * t * (3 - 2 * t);
        case track::ease::linear: return t;
        case track::ease::in: return t * t;
        case track::ease::out: return t * (2 - t);
        case track::ease::back:
            return 1 + (t - 1) * (t - 1) * ((OVERSHOOT + 1) * (t - 1) + OVERSHOOT);
        case track::ease::step: break;
    }
    // A step holds the earlier value until the next key's frame is reached.
    return 0;
}

}  // namespace

double track::value_at(double frame) const {
    // Keys must be sorted by frame. The search finds the first key after `frame`, so `span` below
    // is above zero even when two keys share a frame.
    const auto next = std::ranges::upper_bound(keys, frame, {}, &keyframe::frame);
    if (next == keys.begin()) return next->value;
    if (next == keys.end()) return keys.back().value;

    const keyframe& last = next[-1];
    const double span = next->frame - last.frame;
    const double t = (frame - last.frame) / span;
    const double value = last.value + (next->value - last.value) * progress(next->approach, t);
    if (next->approach != ease::flow) return value;

    const std::size_t index = next - keys.begin();
    const double bend = slope_at(keys, index - 1) * (1 - t) - slope_at(keys, index) * t;
    // Adds the speeds at both keys to the smooth curve, making it a cubic Hermite. With flowing
    // keys 0, 10 and 40 at frames 0, 10 and 20, frame 5 gives 5 + 10 * 0.25 * -0.75 = 3.125.
    return value + span * t * (1 - t) * bend;
}

bool placed_child::exists_on(int frame) const {
    // An empty list means the child is there on all frames; both ends of a range are included.
    return shown.empty() || std::ranges::any_of(shown, [frame](frame_range range) {
               return frame >= range.first && frame <= range.last;
           });
}

placed_child::look placed_child::look_on(int frame) const {
    look result = base;
    pose& at = result.placement;
    for (const track& keyed : tracks) {
        const double value = keyed.value_at(frame);
        switch (keyed.target) {
            // Positions and rotation are offsets to the base, while scales and alpha are factors,
            // so several tracks may drive one property.
            case track::property::x: at.position.x += value; break;
            case track::property::y: at.position.y += value; break;
            case track::property::rotate: at.rotation += value; break;
            case track::property::scale: at.scale = at.scale * value; break;
            case track::property::scale_x: at.scale.x *= value; break;
            case track::property::scale_y: at.scale.y *= value; break;
            case track::property::alpha: result.alpha *= value; break;
        }
    }
    return result;
}

}  // namespace korvath::display

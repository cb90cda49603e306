#include "anm/frame_pictures.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <set>
#include <sstream>
#include <string_view>

#include "app/display_utils.h"
#include "app/properties.h"
#include "platform/base/error.h"
#include "platform/display/snapshot.h"
#include "platform/display/stage.h"
#include "platform/display/timeline.h"
#include "platform/library/asset_library.h"

namespace korvath {
namespace {

bool is_authoring_only(const display::node& child) {
    return game_utils::has_property(child.name(), "active_area") ||
           game_utils::has_property(child.name(), "hide");
}

/// Past its own end a nested timeline does what it would do live: it loops, unless it stops itself.
int nested_frame(const display::clip& nested, int frame) {
    const auto& cues = nested.definition().cues;
    const bool stops = std::ranges::any_of(cues, [](auto& cue) { return cue.word == "stop"; });
    return stops ? frame : (frame - 1) % nested.total_frames() + 1;
}

void send_nested_clips_to(display::node& container, int frame) {
    for (const auto& child : container.children()) {
        auto* nested = dynamic_cast<display::clip*>(child.get());
        if (!nested) continue;
        if (is_authoring_only(*nested)) {
            nested->set_visible(false);
            continue;
        }
        if (!nested->definition().follows_parent) {
            nested->goto_and_stop(nested_frame(*nested, frame));
        }
        send_nested_clips_to(*nested, frame);
    }
}

/// A child may live through many frames or be built anew, so those already scaled are remembered.
void scale_new_filters(display::node& object, double factor, std::set<display::node_ptr>& done) {
    if (!object.filters().empty() && done.insert(object.self()).second) {
        game_utils::scale_own_filters(object, factor);
    }
    for (const auto& child : object.children()) scale_new_filters(*child, factor, done);
}

/// In square units of the frame for a picture that grows with the screen, and in pixels for one
/// of a scale of its own, so that neither verdict changes with the screen. The largest picture of
/// the shipped art, the far layer of a background, is 1400 x 486 (680,400) with its blur; this
/// leaves room for three of those. On a screen 720 pixels high it is 4.5 million pixels, 18 MB. A
/// picture of its own scale costs the same on every screen, so it may have as many pixels as one
/// that grows has on a screen of a pixel to a unit: 8 MB.
constexpr double LARGEST_PICTURE_AREA = 2'000'000;
/// In the same measure. A picture is at least a pixel across, and on the screen that the art is
/// drawn for a unit is a pixel: a longer side has more than the bound of area allows.
constexpr double LONGEST_PICTURE_SIDE = LARGEST_PICTURE_AREA;

/// What a refused class can do instead. Only what is pooled has a live way out: drawn where it is
/// placed, a piece of art is capped by the painter and never refused.
constexpr std::string_view POOLED_REMEDY = "make it smaller, or let it move live, out of ALL_CLIPS";
constexpr std::string_view PICTURE_REMEDY = "make it smaller";

/// Rounded up, so that the sizes of a refused picture always multiply to more than the bound: a
/// picture of 1000.5 x 1999.5 units is written 1001 x 2000, where rounding down would show one
/// within it.
std::string whole_number_above(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << std::ceil(value);
    return text.str();
}

/// With a comma between each three digits, as the bound is written for authors.
std::string grouped_number(double value) {
    std::string digits = whole_number_above(value);
    for (auto end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
    return digits;
}

/// The picture's size in the measure of its bound, and what that bound is.
struct measured_size {
    double width;
    double height;
    std::string_view unit;
    std::string_view bound;
    std::string_view side_bound;
};

/// The pixels of the picture that `take` makes of the box. In doubles, since one that is refused
/// may have more than an int holds.
vec2 pixel_size(const rect& box, double factor) {
    return {std::floor(box.width * factor), std::floor(box.height * factor)};
}

measured_size measure(const rect& box, double factor, picture_scale kind) {
    if (kind == picture_scale::own) {
        const vec2 pixels = pixel_size(box, factor);
        return {pixels.x, pixels.y, "pixels", "pixels that a picture of its own scale may have",
                "pixels a side that a picture of its own scale may have"};
    }
    return {box.width, box.height, "units", "square units that a picture may cover",
            "units a side that a picture may have"};
}

std::string maker_of(const display::node& source) {
    const std::string& cls = source.owning_class();
    const auto* classes = library::asset_library::get_instance();
    const bool known = !cls.empty() && classes && classes->contains(cls);
    return known ? classes->location_of(cls) + ": " + cls : "the game";
}

/// The picture's size in whole pixels.
struct whole_pixels {
    int width;
    int height;
};

[[noreturn]] void refuse(const std::string& maker, const std::string& picture, double bound,
                         std::string_view bound_words, std::string_view remedy) {
    throw fatal_error(maker + " would make a picture " + picture + ", more than the " +
                      grouped_number(bound) + " " + std::string(bound_words) + " on any screen; " +
                      std::string(remedy));
}

/// A class drawn tens of thousands of units wide, or blurred as far, would take gigabytes before a
/// single pixel of it was shown, so it is refused before any is made. So is one that covers little
/// but is far longer than it is thick, before its sides become whole pixels: one of a scale of its
/// own at `label`, if it has one, whose scale leaves it less than a pixel thick. What passes has
/// sides that an int holds on any screen of fewer than a thousand pixels to a unit.
whole_pixels bounded_pixels(const display::node& source, const rect& box, double factor,
                            picture_scale kind, std::string_view remedy,
                            const entry_label& label = {}) {
    const measured_size size = measure(box, factor, kind);
    const std::string unit(size.unit);
    if (size.width * size.height > LARGEST_PICTURE_AREA) {
        refuse(maker_of(source),
               "of " + whole_number_above(size.width) + " x " + whole_number_above(size.height) +
                   " " + unit,
               LARGEST_PICTURE_AREA, size.bound, remedy);
    }
    if (!(size.width <= LONGEST_PICTURE_SIDE && size.height <= LONGEST_PICTURE_SIDE)) {
        const double longest = size.width <= LONGEST_PICTURE_SIDE ? size.height : size.width;
        refuse(label ? label() : maker_of(source),
               whole_number_above(longest) + " " + unit + " long", LONGEST_PICTURE_SIDE,
               size.side_bound, remedy);
    }
    const vec2 pixels = pixel_size(box, factor);
    return {static_cast<int>(pixels.x), static_cast<int>(pixels.y)};
}

display::picture_ptr take(const display::node& source, whole_pixels size, const rect& box,
                          double factor, display::quality level,
                          std::vector<display::filter> afterwards = {}) {
    return display::take_picture(
        source, size.width, size.height,
        matrix::scaling(factor, factor) * matrix::translation(-box.x, -box.y), level,
        std::move(afterwards));
}

display::picture_ptr share_or_prepare(display::picture_ptr fresh,
                                      const std::vector<frame_picture>& earlier) {
    for (const auto& frame : earlier) {
        if (frame.picture->looks_like(*fresh)) return frame.picture;
    }
    display::stage::get_instance()->prepare(fresh);
    return fresh;
}

}  // namespace

std::vector<frame_picture> draw_frames(display::clip& clip, double factor, picture_scale kind,
                                       const entry_label& label) {
    const auto level = display::stage::get_instance()->render_quality();
    const bool fixed_bounds = clip.child_by_name("e_bounds") != nullptr;
    rect box = game_utils::raster_bounds(clip);
    std::set<display::node_ptr> scaled;
    std::vector<frame_picture> frames;
    for (int frame = 1; frame <= clip.total_frames(); ++frame) {
        clip.goto_and_stop(frame);
        send_nested_clips_to(clip, frame);
        scale_new_filters(clip, factor, scaled);
        if (!fixed_bounds) box = clip.bounds();
        const whole_pixels size = bounded_pixels(clip, box, factor, kind, POOLED_REMEDY, label);
        frames.push_back(
            {share_or_prepare(take(clip, size, box, factor, level), frames), {box.x, box.y}});
    }
    // Objects read their shapes and points from the first frame.
    clip.goto_and_stop(1);
    send_nested_clips_to(clip, 1);
    return frames;
}

display::picture_ptr draw_picture(const display::node& source, const rect& box, double factor,
                                  display::quality level, std::vector<display::filter> afterwards) {
    const whole_pixels size =
        bounded_pixels(source, box, factor, picture_scale::screen, PICTURE_REMEDY);
    auto picture = take(source, size, box, factor, level, std::move(afterwards));
    display::stage::get_instance()->prepare(picture);
    return picture;
}

}  // namespace korvath

/*
 * Creates library clips in a stopped state, plays or stops trees of clips, scales filters, and
 * measures or builds simple display objects. The create functions pass each new clip through
 * `play_clip`, which treats the object itself and then descends into children that are clips.
 * Filter scaling descends into every child, clip or not.
 */
#include "app/display_utils.h"

#include "platform/display/leaves.h"
#include "platform/library/asset_library.h"

namespace korvath::game_utils {
namespace {

void play_one(display::clip& clip, bool play, int frame) {
    // Decided for each clip by itself, since the recursion passes on the original value: with -1,
    // a parent on frame 5 and a child on frame 3 both stay where they are.
    if (frame <= 0) frame = clip.current_frame();
    if (!play) {
        clip.goto_and_stop(frame);
    } else if (clip.total_frames() > 1) {
        // A clip with a single frame is left untouched, as it has nothing to play.
        clip.goto_and_play(frame);
    }
}

}  // namespace

display::clip_ptr create_clip(std::string_view cls) {
    auto clip = library::asset_library::get_instance()->create(cls);
    play_clip(*clip, false);
    return clip;
}

display::node_ptr create_sprite(std::string_view cls) {
    return create_clip(cls);
}

display::node_ptr create_sprite_once(std::string_view cls) {
    const auto clip = library::asset_library::get_instance()->create_once(cls);
    play_clip(*clip, false);
    return clip;
}

void play_clip(display::node& container, bool play, int frame) {
    if (auto* clip = dynamic_cast<display::clip*>(&container)) play_one(*clip, play, frame);
    // By index, since a listener to a frame's event may change the children.
    for (std::size_t i = 0; i < container.children().size(); ++i) {
        if (const auto child = std::dynamic_pointer_cast<display::clip>(container.children()[i])) {
            play_clip(*child, play, frame);
        }
    }
}

void safe_detach(display::node& object) {
    object.detach();
}

void scale_own_filters(display::node& object, double factor) {
    auto filters = object.filters();
    for (auto& filter : filters) filter = filter.scaled(factor);
    // The loop changed a copy of the list, so it has to be handed back to take effect.
    object.set_filters(std::move(filters));
}

void scale_filters(display::node& object, double factor) {
    scale_own_filters(object, factor);
    for (const auto& child : object.children()) scale_filters(*child, factor);
}

rect raster_bounds(display::node& source) {
    const auto frame = source.child_by_name("e_bounds");
    if (!frame) return source.bounds();
    frame->set_visible(false);
    return frame->bounds_in_parent();
}

display::node_ptr create_rectangle(const rect& box, display::color fill) {
    return std::make_shared<display::shape>(
        display::figure{.contour = display::path::rectangle(box), .fill = display::paint{fill}});
}

std::string format_score_string(std::uint32_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // Longer text is never cut: 1234567 at width 6 keeps its seven digits. The test also keeps the
    // unsigned subtraction from wrapping.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace korvath::game_utils

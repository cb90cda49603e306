#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/clip.h"

/// Everyday work on authored clips. What also applies to an `animation` is in anm/anm_utils.h.
namespace korvath::game_utils {

/// For a `frame` argument: stay where it is.
constexpr int CURRENT_FRAME = -1;

/// A new instance of the library class, stopped on frame 1 with all the clips in it.
display::clip_ptr create_clip(std::string_view cls);
/// The same, for art that is used as a plain container.
display::node_ptr create_sprite(std::string_view cls);
/// The same, for a class too large to stay in the library afterwards.
display::node_ptr create_sprite_once(std::string_view cls);

/// Plays or stops a clip and the clips in it; those inside a plain container are not reached.
void play_clip(display::node& container, bool play, int frame = 1);

/// This frees the object if only its parent held it.
void safe_detach(display::node& object);

/// Multiplies the sizes of the filters of the object and of all that is in it.
void scale_filters(display::node& object, double factor);
void scale_own_filters(display::node& object, double factor);

/// The box that a picture of it should cover: that of its child "e_bounds", which is hidden, or
/// else its own.
rect raster_bounds(display::node& source);

/// A black rectangle, or one of another colour.
display::node_ptr create_rectangle(const rect& box, display::color fill = {});

/// Pads with zeros: 7 at width 2 is "07".
std::string format_score_string(std::uint32_t value, std::size_t width = 6);

}  // namespace korvath::game_utils

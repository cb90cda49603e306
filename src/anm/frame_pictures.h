#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/picture.h"

namespace korvath {

struct frame_picture {
    display::picture_ptr picture;
    vec2 offset;  ///< Of its top-left corner, in the clip's coordinates.
};

/// Whether a picture's pixels follow the screen or a scale of its own. Its size is bounded in a
/// measure that no screen changes, so that a class is refused on every screen or on none.
enum class picture_scale {
    screen,  ///< Pixels grow with the screen: bounded in square units.
    own,     ///< The same pixels on every screen: bounded in pixels.
};

/// The place and words of the label of a pooled entry of a scale of its own. Finding the place
/// reads the label's file, so it is asked for only when a picture is refused.
using entry_label = std::function<std::string()>;

/// A picture of each of the clip's frames, with `factor` pixels to a logical one. Equal frames
/// share a picture. The clip is spent for showing: its markers are hidden and its filters scaled.
/// Throws `fatal_error` for a picture too large, naming its class; or, for a side too long in one
/// of a scale of its own, what `label` gives where it is set.
std::vector<frame_picture> draw_frames(display::clip& clip, double factor,
                                       picture_scale kind = picture_scale::screen,
                                       const entry_label& label = {});

/// A picture of the source within `box`, which the stage is told to get ready. `factor` is the
/// screen's.
display::picture_ptr draw_picture(const display::node& source, const rect& box, double factor,
                                  display::quality level = display::quality::high,
                                  std::vector<display::filter> afterwards = {});

}  // namespace korvath

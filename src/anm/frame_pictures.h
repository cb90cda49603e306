#pragma once

#include <vector>

#include "platform/display/clip.h"
#include "platform/display/picture.h"

namespace korvath {

struct frame_picture {
    display::picture_ptr picture;
    vec2 offset;  ///< Of its top-left corner, in the clip's coordinates.
};

/// A picture of each of the clip's frames, with `factor` pixels to a logical one. Equal frames
/// share a picture. The clip is spent for showing: its markers are hidden and its filters scaled.
std::vector<frame_picture> draw_frames(display::clip& clip, double factor);

/// A picture of the source within `box`, which the stage is told to get ready.
display::picture_ptr draw_picture(const display::node& source, const rect& box, double factor,
                                  display::quality level = display::quality::high,
                                  std::vector<display::filter> afterwards = {});

}  // namespace korvath

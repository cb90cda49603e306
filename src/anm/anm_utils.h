#pragma once

#include <string_view>

#include "anm/animation.h"
#include "app/display_utils.h"

/// Treating clips and animations alike, and swapping the one for the other.
namespace korvath::game_utils {

/// These three leave alone whatever is neither a clip nor an animation.
void play_object(display::node& object, bool play, int frame = 1);
void goto_frame_object(display::node& object, int frame = 1);
/// Whether it is on its last frame; true for what has no frames.
bool played_object(const display::node& object);
/// 1 for what has no frames.
int total_frames_of(const display::node& object);

/// Stops on that frame if it has so many, and else stays as it is.
void goto_frame_if_present(display::node& object, int frame);

/// Stops and removes all the children.
void free_children(display::node& container);
/// Copies the position, the scale and the rotation.
void copy_clip_data(const display::node& from, display::node& to);

// An animation from the clip pool (with `copy`, a copy) takes a child's name, placement and depth.
// A child whose class is not in the pool stays.

/// Null when nothing was replaced.
animation_ptr replace_child_with_rastr(display::node& container, std::string_view name,
                                       bool copy = false);
/// Replaces every child of the named child, if there is one.
void replace_vector_with_rastr(display::node& container, std::string_view name, bool copy = false);
/// Replaces every child.
void replace_vector_with_rastr_ex(display::node& container, bool copy = false);

}  // namespace korvath::game_utils

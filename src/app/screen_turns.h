#pragma once

#include "platform/display/node.h"

/// Poses of a screen or a window that turns in perspective; angles are degrees. Each replaces the
/// object's placement until `clear_rotation`.
namespace korvath::common {

/// About the frame's vertical centre line, pushed `z` into the depth.
void rotate_screen_vert(display::node& object, double angle, double z);
/// About the frame's horizontal centre line, pushed `z` into the depth.
void rotate_screen_horiz(display::node& object, double angle, double z);
/// About the horizontal line through the object's origin, which is put at (`x`, `y`).
void rotate_screen_horiz_xyz_offset(display::node& object, double angle, double x, double y,
                                    double z);

// A page turn: two faces of one sheet, hinged at the frame's bottom edge. A page may be null.

constexpr double CONST_MENU_ANM_X_AXIS_ROT_ANGLE = 180;

/// Poses both pages for the start and gives the incoming one's angle. A turn with a `dir_y` does
/// not exist, and gives 0.
double init_obj_rotation(display::node* in, display::node* out, double dir_x, double dir_y);
void rotate_obj_in_horiz(display::node* page, double angle, double direction);
void rotate_obj_out_horiz(display::node* page, double angle, double direction);

void clear_rotation(display::node& object);

}  // namespace korvath::common

/*
 * Builds perspective poses by chaining moves and rotations, and eases the two pages of a page
 * turn. The hinged poses move the hinge line to the origin, rotate, and move it back. For a page
 * turn, `init_obj_rotation` sets the start; the incoming page's angle then runs from a half turn
 * to 0, the outgoing page's from 0 to a half turn the other way.
 */
#include "app/screen_turns.h"

#include "app/easing.h"
#include "app/screen.h"

namespace korvath::common {
namespace {

using display::transform3d;

constexpr vec2 TOP_CENTER{CONST_FRAME_HALF_WIDTH, 0};

double half_turn(double direction) {
    return direction < 0 ? -CONST_MENU_ANM_X_AXIS_ROT_ANGLE : CONST_MENU_ANM_X_AXIS_ROT_ANGLE;
}

void hinge_at_bottom(display::node* page, double angle) {
    if (!page) return;
    page->set_transform_3d(transform3d(TOP_CENTER)
                               .translate(0, -CONST_FRAME_HEIGHT, 0)
                               .rotate_x(angle)
                               .translate(0, CONST_FRAME_HEIGHT, 0));
}

}  // namespace

void rotate_screen_vert(display::node& object, double angle, double z) {
    // `z` belongs to the move after the rotation, so the push goes straight into the depth at any
    // angle.
    object.set_transform_3d(transform3d(FRAME_CENTER)
                                .translate(-FRAME_CENTER.x, 0, 0)
                                .rotate_y(angle)
                                .translate(FRAME_CENTER.x, 0, z));
}

void rotate_screen_horiz(display::node& object, double angle, double z) {
    object.set_transform_3d(transform3d(FRAME_CENTER)
                                .translate(0, -FRAME_CENTER.y, 0)
                                .rotate_x(angle)
                                .translate(0, FRAME_CENTER.y, z));
}

void rotate_screen_horiz_xyz_offset(display::node& object, double angle, double x, double y,
                                    double z) {
    // `y` is added after the rotation, so the angle does not tilt that shift.
    object.set_transform_3d(
        transform3d(FRAME_CENTER).translate(x, 0, z).rotate_x(angle).translate(0, y, 0));
}

double init_obj_rotation(display::node* in, display::node* out, double dir_x, double dir_y) {
    if (dir_y != 0) return 0;
    rotate_obj_in_horiz(in, half_turn(dir_x), dir_x);
    // The opposite direction keeps the two faces 180 degrees apart when both have turned equally
    // far.
    rotate_obj_out_horiz(out, 0, -dir_x);
    return in ? half_turn(dir_x) : 0;
}

void rotate_obj_in_horiz(display::node* page, double angle, double direction) {
    const double whole = half_turn(direction);
    // `angle` counts down to 0, so the time is what has been covered so far. With a whole of 180,
    // an angle of 90 poses the page at about 52.7. For a negative turn the signs cancel in the
    // easing's division.
    hinge_at_bottom(page, ease_quad_out(whole - angle, whole, -whole, whole));
}

void rotate_obj_out_horiz(display::node* page, double angle, double direction) {
    const double whole = half_turn(direction);
    hinge_at_bottom(page, ease_quad_out(angle, 0, whole, whole));
}

void clear_rotation(display::node& object) {
    object.set_transform_3d(std::nullopt);
}

}  // namespace korvath::common

/*
 * Fits the logical frame to the screen and places objects within it. `fit_screen` has to run
 * first, since `get_root_x`, `visible_area` and `fit_into_screen` read the sizes and the ratio
 * that it stores.
 */
#include "app/screen.h"

#include <algorithm>

#include "app/display_utils.h"

namespace korvath::common {

void fit_screen(vec2 screen_size, display::node& root) {
    REAL_FRAME_WIDTH = std::max(screen_size.x, screen_size.y);
    REAL_FRAME_HEIGHT = std::min(screen_size.x, screen_size.y);
    FRAME_RESCALE_RATIO = REAL_FRAME_HEIGHT / CONST_FRAME_HEIGHT;
    // On a 1920 x 1080 screen the ratio is 2.25 and this width is 1800, so `visible_area` starts
    // at -80 and is 800 wide.
    REAL_GAME_FRAME_WIDTH =
        std::min(REAL_FRAME_WIDTH, REAL_FRAME_HEIGHT * CONST_MAX_VIRTUAL_FRAME_WIDTH /
                                       CONST_MAX_VIRTUAL_FRAME_HEIGHT);

    root.set_scale(FRAME_RESCALE_RATIO);
    root.set_x(get_root_x());
    if (ENABLE_FULLSCREEN_MASK) setup_fullscreen_mask(root);
}

void setup_fullscreen_mask(display::node& container) {
    container.set_mask(game_utils::create_rectangle(visible_area()));
}

double get_root_x() {
    return REAL_FRAME_WIDTH / 2 - CONST_FRAME_HALF_WIDTH * FRAME_RESCALE_RATIO;
}

double get_frame_x_pos() {
    return visible_area().x;
}

rect visible_area() {
    const double width = REAL_GAME_FRAME_WIDTH / FRAME_RESCALE_RATIO;
    return {CONST_FRAME_HALF_WIDTH - width / 2, 0, width, CONST_FRAME_HEIGHT};
}

double align_x_pos(double x) {
    // With the visible area starting at -80, an x of 10 becomes -70 and one of 630 becomes 710.
    return x < CONST_FRAME_HALF_WIDTH ? x + get_frame_x_pos() : x - get_frame_x_pos();
}

void align_object(display::node& object) {
    object.set_x(align_x_pos(object.x()));
}

double fit_into_screen(const display::node& object) {
    return (REAL_FRAME_WIDTH / FRAME_RESCALE_RATIO - object.width()) / 2;
}

double clamp_to_screen_width(double x) {
    return std::clamp(x, 0.0, CONST_FRAME_WIDTH);
}

}  // namespace korvath::common

#pragma once

#include "app/consts.h"
#include "platform/display/node.h"

/// How the 640 x 480 frame lies on the screen: it fills the height and is centred, and a wide
/// screen shows up to 80 more logical pixels on either side.
namespace korvath::common {

// Only `fit_screen` writes these.

/// The screen's long and short side, in physical pixels.
inline double REAL_FRAME_WIDTH = 0;
inline double REAL_FRAME_HEIGHT = 0;
/// Physical pixels to a logical one.
inline double FRAME_RESCALE_RATIO = 1;
/// The width that shows the game, in physical pixels.
inline double REAL_GAME_FRAME_WIDTH = 0;

constexpr double CONST_GFX_RESCALE_FACTOR = 1;
constexpr vec2 FRAME_CENTER{CONST_FRAME_HALF_WIDTH, CONST_FRAME_HALF_HEIGHT};

/// Measures the screen, taken as landscape, and scales, centres and masks `root` to suit it.
void fit_screen(vec2 screen_size, display::node& root);
/// Hides all of the container that lies outside the visible area.
void setup_fullscreen_mask(display::node& container);

/// The left margin of the frame, in physical pixels; negative on a screen narrower than 4:3.
double get_root_x();
/// The logical x of the visible area's left edge.
double get_frame_x_pos();
/// In logical pixels.
rect visible_area();

/// Keeps an authored x at its distance from the nearer side, however wide the screen is.
double align_x_pos(double x);
void align_object(display::node& object);
/// The distance from the screen's left edge, in logical pixels, that centres the object.
double fit_into_screen(const display::node& object);
double clamp_to_screen_width(double x);

}  // namespace korvath::common

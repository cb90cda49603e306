/*
 * Checks how the 640 by 480 frame is fitted to a screen and how pages and windows turn in three
 * dimensions. The turning tests give nodes a 3D transform and then compare where chosen points end
 * up after projection, so they depend on geometry and not on matrix entries.
 */
#include "app/screen.h"

#include <gtest/gtest.h>

#include "app/screen_turns.h"

namespace korvath::common {
namespace {

// Dividing by z applies the perspective. The node must already have a 3D transform, since the
// pointer is used unchecked.
vec2 seen_at(const display::node& object, vec2 point) {
    const auto projected = object.transform_3d()->project(point);
    return vec2{projected.x, projected.y} / projected.z;
}

TEST(screen, the_frame_fills_the_height_and_shows_up_to_800_pixels) {
    const struct {
        vec2 screen;
        double ratio, root_x, width, left;
    } cases[] = {
        {{1024, 768}, 1.6, 0, 640, 0},          {{1280, 720}, 1.5, 160, 800, -80},
        {{720, 1280}, 1.5, 160, 800, -80},      {{800, 480}, 1, 80, 800, -80},
        {{960, 640}, 4.0 / 3, 53.33, 720, -40}, {{1280, 1024}, 32.0 / 15, -42.67, 600, 20},
    };
    // For 1280 by 720 the ratio is 720 / 480 = 1.5. The screen could show 853 units across, so the
    // mask is held to 800 and starts at (640 - 800) / 2 = -80. The root moves by (1280 - 640 *
    // 1.5) / 2 = 160. An upright 720 by 1280 screen gives the same result.
    for (const auto& [screen, ratio, root_x, width, left] : cases) {
        SCOPED_TRACE(screen.x);
        const auto root = std::make_shared<display::node>();
        fit_screen(screen, *root);
        EXPECT_DOUBLE_EQ(root->scale_y(), ratio);
        EXPECT_NEAR(root->x(), root_x, 0.01);
        const rect mask = root->mask()->bounds_in_parent();
        EXPECT_NEAR(mask.x, left, 1e-9);
        EXPECT_NEAR(mask.width, width, 1e-9);
        EXPECT_EQ(mask.height, 480);
        // Positions follow the nearer edge that fit_screen has just set: with left at -80 and a
        // width of 800, 20 becomes -60 and 320 becomes 400.
        EXPECT_NEAR(align_x_pos(20), left + 20, 1e-9);
        EXPECT_NEAR(align_x_pos(320), left + width - 320, 1e-9);
    }
}

TEST(screen_turns, the_pages_are_two_faces_of_a_sheet_hinged_at_the_bottom) {
    const auto in = std::make_shared<display::node>();
    const auto out = std::make_shared<display::node>();
    EXPECT_EQ(init_obj_rotation(in.get(), out.get(), 1, 1), 0) << "no page turns upwards";
    EXPECT_FALSE(in->transform_3d() || out->transform_3d());
    for (const double direction : {1, -1}) {
        EXPECT_EQ(init_obj_rotation(in.get(), out.get(), direction, 0), 180 * direction);
        EXPECT_NEAR(seen_at(*out, {100, 50}).y, 50, 1e-6);
        // The incoming page starts folded over the hinge at y = 480, so 50 is seen at 960 - 50 =
        // 910.
        EXPECT_NEAR(seen_at(*in, {100, 50}).y, 910, 1e-6);

        // The two angles stay 180 degrees apart, which keeps both pages on one sheet. A point 80
        // above the hinge on one face must then meet the point 80 below it on the other.
        rotate_obj_in_horiz(in.get(), 140 * direction, direction);
        rotate_obj_out_horiz(out.get(), -40 * direction, -direction);
        EXPECT_NEAR((seen_at(*out, {100, 480}) - vec2{100, 480}).length(), 0, 1e-6);
        EXPECT_NEAR((seen_at(*out, {100, 400}) - seen_at(*in, {100, 560})).length(), 0, 1e-6);
        // An unturned sheet would pass the checks above too, so this one proves that it has moved.
        EXPECT_GT((seen_at(*out, {100, 400}) - vec2{100, 400}).length(), 10);
    }
}

TEST(screen_turns, a_half_turn_mirrors_the_frame_about_its_centre_line) {
    display::node screen;
    rotate_screen_vert(screen, 180, 0);
    EXPECT_EQ(seen_at(screen, {100, 50}), (vec2{540, 50}));
    rotate_screen_horiz(screen, 180, 0);
    // x is back at 100 and not at 540, so the second turn replaces the first instead of adding to
    // it.
    EXPECT_EQ(seen_at(screen, {100, 50}), (vec2{100, 430}));

    display::node window;  // Drawn about its own origin.
    rotate_screen_horiz_xyz_offset(window, 180, 320, 240, 0);
    EXPECT_EQ(seen_at(window, {10, 20}), (vec2{330, 220}));
}

}  // namespace
}  // namespace korvath::common

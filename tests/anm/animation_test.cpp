/*
 * Checks pooled animations, the pool itself and the helpers that swap vector art for pictures, all
 * on small classes drawn for the purpose. The fixture starts a shell with a few of these classes
 * pooled; the tests take copies or instances, advance frames with run() and read the frame, the
 * bounds or the bitmap. Expected numbers follow from the class drawings and from a screen that
 * gives 2 pixels to a unit.
 */
#include <gtest/gtest.h>

#include "anm/anm_utils.h"
#include "anm/rastr_sprite.h"
#include "support/shell.h"

namespace korvath {
namespace {

// "mover" stands at x 0, 10, 20 and 30 on its four frames, so its place tells its frame. "framed"
// jumps from 0 to 20 on frame 3 and is equal on frames 1 and 2. A change to these numbers changes
// the expectations below.
constexpr const char* CLASSES = R"svg(
    <filter id="soft"><feGaussianBlur stdDeviation="2"/></filter>
    <g id="mover" data-frames="4"><rect width="10" height="6" data-x="1:0 4:30:linear"/></g>
    <g id="framed" data-frames="4">
      <rect width="10" height="6" data-x="1:0 3:20:step"/>
      <rect inkscape:label="e_bounds" x="-5" y="-4" width="50" height="20" fill="none"/>
    </g>
    <g id="marked">
      <rect width="10" height="10" fill="#00f"/>
      <rect inkscape:label="box_hide" width="10" height="10" fill="#f00"/>
    </g>
    <g id="nest" data-frames="6"><use xlink:href="#mover"/></g>
    <g id="misty" data-frames="3">
      <g inkscape:label="mist" filter="url(#soft)"><rect width="10" height="10" data-x="1:0 3:4"/></g>
    </g>
    <g id="shelf">
      <use xlink:href="#framed"/>
      <use xlink:href="#mover" inkscape:label="toy" transform="translate(7 8) rotate(180)"/>
      <use xlink:href="#shelf_board" inkscape:label="board"/>
    </g>
    <g id="shelf_board"><rect width="40" height="4"/></g>)svg";

// Works only for a node whose first child is a bitmap, as it is in a pooled animation and in a
// cached image.
const display::bitmap& bitmap_of(const display::node& shown) {
    return *shown.children().at(0)->as_bitmap();
}

// Only the listed classes are pooled. "shelf" and "shelf_board" are left out on purpose, as some
// tests need art that the pool does not have.
struct animations : testing::Test, test::shell {
    animations()
        : shell({.svg = CLASSES,
                 .pooled = {"mover", "framed scale1_fps20", "marked", "nest", "misty"},
                 .pool_all_clips = false,
                 .screen = {1600, 960}}) {}

    /// Of "mover", by where its picture stands.
    std::vector<double> frames_shown(animation& mover, int count) {
        std::vector<double> frames;
        // Each reading comes before its run, so the first one is the starting frame, and the last
        // run is counted in the ends but not seen in the frames.
        for (int i = 0; i < count; ++i, run()) {
            frames.push_back(std::round(bitmap_of(mover).x() / 10) + 1);
        }
        return frames;
    }
};

TEST_F(animations, step_at_their_speed_and_announce_each_pass_of_the_end) {
    // A step past frame 4 goes back to 1 when repeating. At speed 0.5 the position goes 3, 3.5, 4
    // and then 4.5, which is past the end, so frame 4 is seen once and the others twice. At speed
    // 2 it goes from 1 to 3, and 5 wraps to 1, which makes an end on every second run: 4 in 9
    // runs.
    const struct {
        double speed;
        bool repeat;
        std::vector<double> frames;
        int ends;
    } cases[] = {{1, true, {1, 2, 3, 4, 1, 2, 3, 4, 1}, 2},
                 {1, false, {1, 2, 3, 4, 4, 4, 4, 4, 4}, 1},
                 {0.5, true, {1, 1, 2, 2, 3, 3, 4, 1, 1}, 1},
                 {2, true, {1, 3, 1, 3, 1, 3, 1, 3, 1}, 4}};
    for (const auto& [speed, repeat, frames, expected_ends] : cases) {
        const auto mover = pool.get_copy_from_pool("mover");
        int ends = 0;
        mover->speed = speed;
        mover->repeat = repeat;
        mover->onEnd = [&](animation&) { ++ends; };
        mover->play();
        EXPECT_EQ(frames_shown(*mover, 9), frames);
        EXPECT_EQ(ends, expected_ends);
        EXPECT_EQ(mover->playing(), repeat);
    }
}

TEST_F(animations, a_listener_to_the_end_may_drop_the_animation) {
    auto mover = pool.get_copy_from_pool("mover");
    const std::weak_ptr<animation> watched = mover;
    // The variable is emptied first, and the temporary holds the animation until destroy()
    // returns. After that nothing here owns it, though its own notice is still being sent.
    handler<> on_complete([&] { std::exchange(mover, nullptr)->destroy(); });
    on_complete.listen(mover->on_complete);
    mover->play();
    // Four runs take a four-frame clip past its end once, so the listener would have fired here if
    // the notice were on.
    run(4);
    ASSERT_TRUE(mover) << "the notice is off until it is asked for";
    mover->set_event_complete(true);
    run(4);
    EXPECT_TRUE(watched.expired());
}

TEST(frame_at_share, a_random_frame_is_one_that_the_clip_has) {
    EXPECT_EQ(frame_at_share(0, 4), 1);
    EXPECT_EQ(frame_at_share(0.25, 4), 1);
    EXPECT_EQ(frame_at_share(0.26, 4), 2);
    EXPECT_EQ(frame_at_share(0.999, 4), 4);
}

TEST_F(animations, frames_past_the_end_wrap_only_when_repeating) {
    const auto mover = pool.get_copy_from_pool("mover");
    // Frame 8 of 4 is the end of the second round, so it wraps to 4 and not to 0. Without
    // repeating, the same request leads to frame 1, not to the last frame.
    mover->goto_and_stop(8);
    EXPECT_EQ(mover->current_frame(), 4);
    mover->repeat = false;
    mover->goto_and_stop(8);
    EXPECT_EQ(mover->current_frame(), 1);
}

TEST_F(animations, pictures_follow_the_frame_or_e_bounds_at_the_entrys_scale) {
    const auto mover = pool.get_copy_from_pool("mover");
    mover->goto_and_stop(4);
    EXPECT_EQ(mover->bounds(), (rect{30, 0, 10, 6}));
    // Bounds are in units and pictures in pixels: 10 units at the screen's scale of 2 make 20. The
    // entry of "framed" asks for scale 1, so its 50 units stay 50 pixels below.
    EXPECT_EQ(bitmap_of(*mover).get_picture()->width(), 20);

    const auto framed = pool.get_copy_from_pool("framed");
    const auto first = bitmap_of(*framed).get_picture();
    EXPECT_EQ(first->width(), 50);
    EXPECT_EQ(framed->speed, 0.5);
    framed->goto_and_stop(2);
    EXPECT_EQ(bitmap_of(*framed).get_picture(), first) << "equal frames share a picture";
    framed->goto_and_stop(3);
    EXPECT_NE(bitmap_of(*framed).get_picture(), first);
    // The rectangle has moved to 20, but the bounds are those of the e_bounds marker on every
    // frame.
    EXPECT_EQ(framed->bounds(), (rect{-5, -4, 50, 20}));
}

TEST_F(animations, drawing_hides_markers_loops_nested_clips_and_scales_filters_once) {
    const auto marked = pool.get_copy_from_pool("marked");
    // The red marker lies over the blue square, so opaque blue here shows that the marker was left
    // out.
    EXPECT_EQ(bitmap_of(*marked).get_picture()->rasterize().at(10, 10), 0xFF0000FF);

    const auto nest = pool.get_copy_from_pool("nest");
    nest->goto_and_stop(6);
    // Frame 6 of the outer clip is frame 2 of the second round of the nested four, where "mover"
    // stands at 10.
    EXPECT_NEAR(nest->bounds().x, 10, 1e-9);

    const auto blur_of = [](const display::node& misty) {
        return misty.require_child("mist")->filters().at(0).blur_x;
    };
    // The factor is the screen's scale. A filter scaled twice would give 4.
    EXPECT_DOUBLE_EQ(blur_of(*pool.get_copy_from_pool("misty")->get_clip()),
                     2 * blur_of(*game_utils::create_clip("misty")));
}

TEST_F(animations, clips_play_with_their_nested_clips_and_a_plain_node_has_always_played) {
    const auto shelf = game_utils::create_clip("shelf");
    game_utils::play_object(*shelf, true, 2);
    EXPECT_FALSE(shelf->playing()) << "it has a single frame";
    const auto& toy = *shelf->require_child<display::clip>("toy");
    EXPECT_TRUE(toy.playing());
    EXPECT_EQ(toy.current_frame(), 2);

    // Frame 4 is the last one of "toy", which is what makes it count as played; the fresh copy of
    // "mover" is still on frame 1.
    game_utils::play_object(*shelf, false, 4);
    EXPECT_FALSE(toy.playing());
    EXPECT_TRUE(game_utils::played_object(toy));
    EXPECT_FALSE(game_utils::played_object(*pool.get_copy_from_pool("mover")));
    EXPECT_TRUE(game_utils::played_object(display::node{}));

    EXPECT_EQ(game_utils::format_score_string(7, 2), "07");
    // The width is a minimum: longer numbers are not cut, and the default is six digits.
    EXPECT_EQ(game_utils::format_score_string(123, 2), "123");
    EXPECT_EQ(game_utils::format_score_string(0), "000000");
}

TEST_F(animations, a_copy_needs_an_idle_instance) {
    const auto instance = pool.get_from_pool("mover");
    EXPECT_EQ(pool.get_from_pool("mover"), nullptr);
    EXPECT_EQ(pool.get_copy_from_pool("mover"), nullptr);
    // The instance goes back while playing from frame 3, to show that a copy takes over neither
    // the frame nor the playing.
    instance->goto_and_play(3);
    pool.back_to_pool(instance);

    const auto copy = pool.get_copy_from_pool("mover");
    EXPECT_EQ(copy->current_frame(), 1);
    EXPECT_FALSE(copy->playing());
    // Making a copy does not take the instance out of the pool.
    EXPECT_EQ(pool.get_from_pool("mover"), instance);
    EXPECT_EQ(pool.get_copy_from_pool("shelf"), nullptr);
}

TEST_F(animations, a_swap_keeps_name_placement_and_depth_and_leaves_unpooled_art) {
    const auto shelf = game_utils::create_sprite("shelf");
    const auto board = shelf->require_child("board");
    game_utils::replace_vector_with_rastr_ex(*shelf, true);
    const auto toy = shelf->require_child<animation>("toy");
    // The unnamed "framed" is child 0 and "board" is child 2, so "toy" must come back at 1. Its
    // rotation is found on the inner clip, while its position is on the animation.
    EXPECT_EQ(shelf->child_index(*toy), 1u);
    EXPECT_EQ(toy->position(), (vec2{7, 8}));
    EXPECT_EQ(toy->get_clip()->rotation(), 180);
    EXPECT_EQ(shelf->children().back(), board);
}

TEST_F(animations, caching_draws_one_entry_a_frame_as_fast_as_it_can) {
    rastr_clips_pool fresh;
    fresh.extract(*game_utils::create_sprite("shelf"));
    std::vector<double> reports;
    // The shelf has three classes, so progress moves in thirds. The -1 from the second callback
    // goes into the same list to prove that it comes last, after 100.
    fresh.caching([&](double percent) { reports.push_back(percent); },
                  [&] { reports.push_back(-1); });
    run(3);
    // The stage is unpaced only during the drawing; pacing must be back once the work is done.
    EXPECT_FALSE(stage->paced());
    run(2);
    EXPECT_EQ(reports, (std::vector<double>{0, 100.0 / 3, 200.0 / 3, 100, -1}));
    EXPECT_TRUE(stage->paced());
}

TEST_F(animations, a_cached_image_starts_at_the_left_edge_and_is_drawn_once_for_a_class) {
    const auto image = std::make_shared<cached_rastr_image>();
    image->update("framed");
    const auto picture = bitmap_of(*image).get_picture();
    // Both classes are moved 80 units left: "framed" from -5 to -85, and "mover" from 0 to -80.
    EXPECT_EQ(image->bounds(), (rect{-85, -4, 50, 20}));
    image->update("framed");
    EXPECT_EQ(bitmap_of(*image).get_picture(), picture);
    image->update("mover");
    EXPECT_EQ(image->bounds(), (rect{-80, 0, 10, 6}));
}

}  // namespace
}  // namespace korvath

/*
 * Counts the frames of the iris transition, which covers and uncovers root through its mask. While
 * it runs, root's children must get no pointer input, and frames_until_called() checks this before
 * each frame.
 */
#include <gtest/gtest.h>

#include "support/shell.h"

namespace korvath {
namespace {

using namespace common;

struct transition : testing::Test, test::shell {
    transition() : shell({.pooled = {"sandglass"}, .pool_all_clips = false}) {}

    // Clears the flag first, so each use waits for the next callback; if none comes, the count
    // ends at 100.
    int frames_until_called() {
        int frames = 0;
        for (called = false; !called && frames < 100; ++frames) {
            EXPECT_TRUE(transition_running());
            EXPECT_FALSE(root->pointer_children());
            run();
        }
        return frames;
    }

    bool called = false;
    const iris::callback call = [this] { called = true; };
};

TEST_F(transition, a_close_and_the_open_it_starts_take_13_frames_each_without_a_flash) {
    diaphragm_close([&] {
        call();
        diaphragm_open(call);
    });
    run(8);
    EXPECT_NEAR(root->mask()->scale_x(), 0.5, 1e-9);
    EXPECT_EQ(frames_until_called(), 13 - 8);
    // The mask is still there at scale 0 when the open takes over, so the screen does not show in
    // between.
    EXPECT_EQ(root->mask()->scale_x(), 0);
    EXPECT_EQ(frames_until_called(), 13);
    EXPECT_EQ(root->mask(), nullptr);
    EXPECT_TRUE(root->pointer_children());
    EXPECT_FALSE(transition_running());
}

TEST_F(transition, a_close_alone_uncovers_the_screen_at_once) {
    diaphragm_close(call);
    EXPECT_EQ(frames_until_called(), 13);
    // No open was started in the callback, so the mask is removed instead of staying at scale 0.
    EXPECT_EQ(root->mask(), nullptr);
    EXPECT_FALSE(transition_running());
}

TEST_F(transition, the_hour_glass_covers_what_is_built_meanwhile) {
    diaphragm_close(call, true);
    // The hour glass adds 20 frames after the 13 of the close, and unlike a plain close it leaves
    // the transition running.
    EXPECT_EQ(frames_until_called(), 13 + 20);
    EXPECT_TRUE(transition_running());
    EXPECT_EQ(root->children().back()->rotation(), 180);

    const auto level = std::make_shared<display::node>();
    root->add_child(level);
    diaphragm_open(call, true);
    // The level was added after the glass, yet it has to lie beneath it once the open starts.
    EXPECT_EQ(root->child_index(*level), 0u);
    EXPECT_EQ(frames_until_called(), 20 + 13);
    EXPECT_EQ(root->children(), std::vector{level});
}

}  // namespace
}  // namespace korvath

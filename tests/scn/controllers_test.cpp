/*
 * Checks the motion controllers by frame and by message. Each case builds a rig in which
 * controller 1 drives probe 2, and the probe aims at block 3. Switching the controller on starts
 * its passes; the probe then yields its position or angle, and news() or watch() the messages it
 * noted.
 */
#include "stage_set.h"

namespace test {
namespace {

// The world steps before a controller drives, so a body shows each drive one frame later. The
// probe notes IDLE as 8, MOVE as 9, PREPARE as 10, ACTION as 12 and the two turns as 14 and 15.
struct rig : stage_set {
    // The keys configure the controller and the turn rotates the probe. The block stands at (100,
    // 100), which gives the aiming tests an x of 100 and an angle of 45 to look for.
    explicit rig(const std::string& keys, const std::string& cls = "MCL_",
                 const std::string& turn = "")
        : stage_set(put(cls, "id1_target2_" + keys) + put("probe", "id2_target3", 0, 0, turn) +
                    put("ST_block", "id3", 100, 100)) {}

    // Throws away the messages of the start, so that a test sees only what comes later.
    void switch_on() {
        send(1);
        news();
    }
    double x_after(int frames) {
        run(frames);
        return object(2).get_body_x_pos();
    }
};

/// 2.5 pixels in a frame, 80 frames to a pass.
const std::string RIGHT = "mdir1_mdist200_mtime2";

TEST(controller, goes_to_and_fro_at_the_same_speed_even_if_built_out_of_focus) {
    rig set(RIGHT);
    // The level is built at 4 frames a second and played at 40. The speed must not keep anything
    // of the rate at which it was built.
    set.stage->set_frame_rate(4);
    set.load();
    set.stage->set_frame_rate(40);
    set.send(1);
    EXPECT_EQ(set.news(), (lines{"on", "8", "9"}));
    // 41 frames show 40 drives of 2.5, which is 100. At 100 drives it has gone 250, so it is 50
    // back from the far end; at 180 it has gone 450 and is 50 into the third pass.
    EXPECT_NEAR(set.x_after(41), 100, 1e-6);
    EXPECT_NEAR(set.x_after(60), 150, 1e-6);
    EXPECT_NEAR(set.x_after(80), 50, 1e-6);
}

TEST(controller, passes_stops_and_turns_come_on_their_frames) {
    // Each line is a frame counted from the start and the message noted on it. For the pauses:
    // arrival on 80, then 490 ms or 19.6 steps, so the action comes on 100; 990 ms more or 39.6
    // steps, so it moves again on 140. In the actscnt1 case the stop halfway takes two frames,
    // which moves the end from 81 to 83.
    const std::pair<std::string, lines> cases[] = {
        {"iters1", {"81: off", "81: 8"}},
        {"iters2_orient", {"80: 15", "160: off", "160: 8"}},
        {"acta_prepause490_postpause990", {"80: 8", "100: 10", "100: 12", "100: 8", "140: 9"}},
        {"actb", {"160: 8", "161: 10", "161: 12", "161: 8", "162: 9"}},
        {"iters1_actscnt1", {"40: 8", "41: 10", "41: 12", "41: 8", "42: 9", "83: off", "83: 8"}},
        {"ret_acta", {"80: 8", "81: 10", "81: 12"}},
        {"iters2_actb", {"160: off", "160: 8", "160: 8", "161: 10", "161: 12", "161: 8"}},
    };
    for (const auto& [keys, expected] : cases) {
        rig set(RIGHT + "_" + keys);
        // The second play fails if a reset leaves a count of passes or a running pause behind.
        for (int play = 0; play < 2; ++play) {
            set.switch_on();
            EXPECT_EQ(set.watch(170), expected) << keys;
            set.replay();
        }
    }
}

TEST(controller, with_ret_it_holds_at_the_far_end_and_returns_when_switched_off) {
    rig set(RIGHT + "_iters1_ret");
    for (int use = 0; use < 2; ++use) {
        set.switch_on();
        // The tolerance is just over the 2.5 pixels of one frame, here and below.
        EXPECT_NEAR(set.x_after(150), 200, 2.6);
        set.send(1, false);
        EXPECT_EQ(set.news(), (lines{"off", "8", "9"}));
        EXPECT_NEAR(set.x_after(150), 0, 2.6);
    }
}

// The first pause cuts into the motion, after 40 of its frames: 21 more make 61, or 60 drives and
// 150 pixels. The second one comes on frame 85, 5 frames into the wait, so the remaining 15 lead
// to the action on frame 100.
TEST(controller, a_frozen_scene_holds_the_motion_and_the_pauses) {
    rig set(RIGHT + "_acta_prepause490");
    const auto interrupt = [&] {
        set.scene->freeze_scene(true);
        set.run(50);
        set.scene->freeze_scene(false);
        set.news();
    };
    set.switch_on();
    set.run(40);
    interrupt();
    EXPECT_NEAR(set.x_after(21), 150, 1e-6);
    set.run(24);
    interrupt();
    EXPECT_EQ(set.watch(15), (lines{"15: 10", "15: 12", "15: 8"}));
}

// idist50 starts the probe at half of the 200 pixels. Ten drives of 2.5 then lead from 100 down to
// 75, or up to 125 once the reset has restored the direction.
TEST(controller, a_direction_given_by_an_action_lasts_until_the_reset) {
    rig set(RIGHT + "_idist50");
    set.act(1, CONST_ACTION_BACKWARD);
    set.switch_on();
    EXPECT_NEAR(set.x_after(11), 75, 1e-6);
    set.replay();
    set.switch_on();
    EXPECT_NEAR(set.x_after(11), 125, 1e-6);
}

// The path follows a quarter of a sine: at half the time it has covered sin 45°, or about 141 of
// 200 pixels. The way back eases in the same manner, which leaves about 59. The probe is turned by
// 180 degrees, so x is negative.
TEST(controller, eases_out_and_takes_its_direction_from_the_object_without_mdir) {
    rig set("mdist200_mtime2_smooth", "MCL_", "rotate(180)");
    set.switch_on();
    EXPECT_NEAR(set.x_after(41), -200 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(set.x_after(80), -200 * (1 - std::sqrt(0.5)), 1e-6);
}

// 80 degrees in 80 frames make one a frame, and ten drives turn 30 into 20. Here idist50 does not
// shift the start.
TEST(controller, turns_on_from_the_authored_angle) {
    rig set("mdir0_mdist80_mtime2_idist50", "MCR_", "rotate(30)");
    set.switch_on();
    set.run(11);
    EXPECT_NEAR(set.object(2).get_angle(), 20, 1e-6);
}

TEST(controller, aims_and_stands_still_while_it_acts) {
    {
        rig set(RIGHT + "_aim_prepause990");
        set.switch_on();
        // The probe reaches the block's x after about 40 frames and then waits 990 ms, or 40
        // frames, so it still stands there on frame 70. The order to prepare has come by frame 85.
        EXPECT_NEAR(set.x_after(70), 100, 2.6);
        set.run(15);
        EXPECT_EQ(set.news().at(1), "10");
    }
    rig set("mdir1_mdist80_mtime2_aim_prepause990", "MCR_");
    set.switch_on();
    set.run(70);
    EXPECT_NEAR(set.object(2).get_angle(), 45, 1.1);
}

TEST(controller, without_distance_it_stays_and_without_time_it_jumps) {
    // Without a distance there must be neither a step nor a message to move, however often it is
    // switched.
    for (const char* keys : {"smooth", "mtime1_smooth_iters1_ret", "mdist0_aim"}) {
        rig set(keys);
        set.send(1);
        set.send(1, false);
        set.send(1);
        EXPECT_EQ(set.x_after(5), 0) << keys;
        EXPECT_EQ(std::ranges::count(set.news(), "9"), 0) << keys;
    }
    // iters1 ends the motion after one pass, so the probe is still at the far end when it is
    // looked at.
    rig set("mdir1_mdist50_iters1");
    set.switch_on();
    EXPECT_NEAR(set.x_after(5), 50, 1e-6);
}

}  // namespace
}  // namespace test

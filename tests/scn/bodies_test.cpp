/*
 * Plays small levels built from strings and checks what the physics does with them: shapes,
 * materials, forces, locks, joints, destructibles, obstacles and falling blocks. A level is a
 * chain of put() items whose key string carries the id by which object(), send() and act() later
 * find them. Time passes only in run(), which steps 40 frames to a second, and y grows downwards.
 * Tests that loop over two plays call replay() at the end of the first, so that the same
 * expectations prove the reset as well.
 */
#include "stage_set.h"

namespace test {
namespace {

// The authored scale(-2 2) is taken apart: sizes take its magnitude and stay positive, while a
// centre takes only the sign, so its x turns negative without being doubled. The angle of 30 must
// come out untouched by the mirroring.
TEST(phys_object, shapes_are_scaled_and_mirrored_but_their_centres_only_mirrored) {
    stage_set set(put("DN_odd", "id1", 0, 0, "rotate(30) scale(-2 2)") + put("DN_odd", "id2", 500));
    const auto scaled = set.object(1).get_body().shapes();
    ASSERT_EQ(scaled.size(), 3u);
    EXPECT_EQ(scaled[0].size, (vec2{80, 20}));
    EXPECT_EQ(scaled[0].center, (vec2{-30, 5}));
    EXPECT_NEAR(set.object(1).get_angle(), 30, 1e-9);

    const auto plain = set.object(2).get_body().shapes();
    EXPECT_TRUE(plain[1].is_circle());
    EXPECT_EQ(plain[1].corner_radius, 12.5);
    EXPECT_EQ(plain[0].made_of.density, physics::WOOD.density);
    EXPECT_EQ(plain[1].made_of.density, physics::ICE.density);
    EXPECT_EQ(plain[2].made_of.density, physics::STEEL.density);
}

// A name with two materials shows which one wins, and one with none shows the default.
TEST(phys_object, a_shape_is_of_the_first_material_that_its_name_mentions) {
    // Tires are steel, and so is a number that names no material.
    EXPECT_EQ(scene_utils::get_mtl_id("box_steel_wood"), CONST_MTL_STEEL);
    EXPECT_EQ(scene_utils::get_mtl_id("box_tire"), CONST_MTL_TIRE);
    EXPECT_EQ(scene_utils::get_mtl_id("sphere"), CONST_MTL_STEEL);
    for (const material_id id : {CONST_MTL_TIRE, material_id{0}}) {
        EXPECT_EQ(scene_utils::get_mtl(id).density, physics::STEEL.density) << id;
    }
    // The character has an entry of its own in the lookup and does not end in the steel default.
    EXPECT_EQ(scene_utils::get_mtl(CONST_MTL_CHARACTER).density, CONST_PHYS_MTL_CHARACTER.density);
}

// Forty frames are one second. The plain crate has come to rest on the floor by then, with its
// centre 20 above the floor's; the second one has passed the floor's level. The last three must
// not have moved at all, hence the exact comparison with 0.
TEST(phys_object, keys_decide_whether_it_lands_falls_through_or_hangs) {
    stage_set set(put("ST_floor", "", 0, 100) + put("DN_crate", "id1") +
                  put("DN_crate", "id2_zercol", 50) + put("DN_crate", "id3_kinem", 100) +
                  put("DN_crate", "id4_rotate", 150) + put("DN_crate", "id5_freezemov", 200));
    set.run(40);
    EXPECT_NEAR(set.object(1).get_y_pos(), 80, 0.5);
    EXPECT_GT(set.object(2).get_y_pos(), 400);
    for (const int id : {3, 4, 5}) EXPECT_EQ(set.object(id).get_body_y_pos(), 0) << id;
}

TEST(phys_object, a_force_is_an_impulse_scaled_by_ffactor) {
    stage_set set(put("DN_crate", "id1", 100, 100) + put("DN_crate", "id2_ffactor50", 200, 100));
    for (const int id : {1, 2}) {
        auto& crate = set.object(id);
        // A force of 1000 over 1/40 s is an impulse of 25, and ffactor50 halves it to 12.5. The
        // ids 1 and 2 serve as the divisors. No frame is run, so gravity adds nothing to the
        // speed.
        crate.apply_global_force_at_pos({0, -1000}, {}, 1.0 / 40);
        EXPECT_NEAR(crate.get_vy() * crate.get_body().mass(), -25.0 / id, 1e-9);
        // The zero offset puts the force through the centre, so it must not cause any spin.
        EXPECT_EQ(crate.get_body().angular_velocity(), 0);
    }
}

// The two crates are driven to the opposite of what their keys say: the free one gets both locks
// and the locked one loses both. A reset that merely cleared the locks, or merely kept them, would
// fail for one of the two.
TEST(phys_object, a_reset_leaves_exactly_the_authored_locks) {
    stage_set set(put("DN_crate", "id1") + put("DN_crate", "id2_freezemov_freezerot", 50));
    for (const int action : {CONST_ACTION_DISABLE_MOVE, CONST_ACTION_DISABLE_ROTATE}) {
        set.act(1, action);
    }
    for (const int action : {CONST_ACTION_ENABLE_MOVE, CONST_ACTION_ENABLE_ROTATE}) {
        set.act(2, action);
    }
    // Adds two booleans, so the result is the number of locks that are set, from 0 to 2.
    const auto locks = [&](int id) {
        return set.object(id).get_body().movement_locked() +
               set.object(id).get_body().rotation_locked();
    };
    EXPECT_EQ(std::pair(locks(1), locks(2)), std::pair(2, 0));
    set.replay();
    EXPECT_EQ(std::pair(locks(1), locks(2)), std::pair(0, 2));
}

// Both bodies are authored with a rotation, so the joint has to find its anchors in turned bodies.
// The crate starts 30 to the right of the pivot and must keep that distance while it swings.
TEST(pivot, holds_at_its_place_until_it_is_broken_and_again_after_a_reset) {
    stage_set set(put("JP_", "id3_target1_targetb2", 200, 100) +
                  put("ST_block", "id1", 180, 100, "rotate(40)") +
                  put("DN_crate", "id2", 230, 100, "rotate(90)"));
    const auto reach_after = [&](int frames) {
        set.run(frames);
        return (set.object(2).get_body_pos() - vec2{200, 100}).length();
    };
    for (int play = 0; play < 2; ++play) {
        // With 0 as its value the action leaves the joint whole, as the next two checks show.
        set.act(3, CONST_ACTION_BREAK_JOINT, 0);
        EXPECT_NEAR(reach_after(12), 30, 1.5);
        // The distance alone would also fit a crate that hangs still; the lower y proves that it
        // swings.
        EXPECT_GT(set.object(2).get_body_y_pos(), 120);
        set.act(3, CONST_ACTION_BREAK_JOINT);
        EXPECT_GT(reach_after(30), 100);
        set.replay();
    }
}

TEST(pivot, one_that_broke_under_force_is_whole_after_a_reset) {
    stage_set set(put("ST_block", "id1") + put("DN_crate", "id2", 0, 50) +
                  put("JP_", "target1_targetb2_bforce3000"));
    for (int play = 0; play < 2; ++play) {
        set.run(20);
        EXPECT_NEAR(set.object(2).get_body_y_pos(), 50, 1);
        // The weight of the crate does not break the joint in the first 20 frames; this downward
        // speed does. After the reset the joint must bear the weight again, which the second play
        // checks.
        set.object(2).set_vy(2000);
        set.run(20);
        EXPECT_GT(set.object(2).get_body_y_pos(), 100);
        set.replay();
    }
}

// Points 4 and 7 lie above the loads, and 5 and 6 at their centres. The joint sits inside the
// group but names both the loads of its group, 1 and 2, and the block and points of the level, 3
// to 7.
TEST(pulley, the_heavy_side_lifts_the_light_one_by_the_ratio) {
    const std::string rig = put("ST_block", "id3", 50) + put("PT_", "id4", 0, 0) +
                            put("PT_", "id5", 100, 100) + put("PT_", "id6", 0, 100) +
                            put("GRP_loads");
    const std::string loads = define(
        "GRP_loads",
        put("DN_crate", "id1", 0, 100, "scale(2)") + put("DN_crate", "id2", 100, 100) +
            put("JL_", "target1_targetb2_targetc3_ancha4_anchb5_anchc6_anchd7_ratio2_max300"));
    {
        // Point 7 stands after the group in the level and is found all the same, so the joint does
        // not depend on the order of the items.
        stage_set set(rig + put("PT_", "id7", 100, 0), loads);
        set.run(12);
        // The group is the first one, so its ids start from 65536. With a ratio of 2, a heavy
        // crate that sinks by 10 lifts the light one by 20, from 100 to 80.
        const double sunk = set.object(65536 + 1).get_body_y_pos() - 100;
        EXPECT_GT(sunk, 8);
        EXPECT_NEAR(set.object(65536 + 2).get_body_y_pos(), 100 - 2 * sunk, 3);
    }
    // Without point 7 the pulley is left out as a whole and listed as dropped, while the level
    // still loads.
    stage_set without_a_point(rig, loads);
    EXPECT_EQ(without_a_point.world.joint_count(), 0u);
    EXPECT_EQ(without_a_point.scene->dropped_items().size(), 1u);
}

TEST(destructible, bursts_point_by_point_then_throws_debris_that_fade) {
    stage_set set(put("DS_wall", "id1_target2", 200, 100) + put("probe", "id2"));
    // The reference is taken once and used in both plays, since a replay resets the objects
    // instead of building new ones.
    auto& wall = set.object<phys_destructible_object>(1);
    const auto& root = set.scene->get_scene_root();
    for (int play = 0; play < 2; ++play) {
        set.act(1, CONST_ACTION_DEBRIS);
        // There is no debris yet at this moment. The wall has to remember the force and hand it on
        // when it throws its pieces.
        wall.apply_force_to_debrises({11000, 0});
        set.act(1, CONST_ACTION_DEATH);
        // Two destroying actions arrive, but the target hears of it only once.
        EXPECT_EQ(set.news(), lines{"on"});
        set.run();
        EXPECT_EQ(root.children().back()->position(), (vec2{195, 100}));

        // Starts at 1 because one frame has already been run for the first burst.
        int frames = 1;
        for (; wall.added_to_space(); ++frames) set.run();
        EXPECT_NEAR(frames, 25, 1);
        EXPECT_FALSE(wall.get_visual());
        // The wall, the probe and two pieces of debris. The same count in the second play shows
        // that the reset removed the earlier pieces.
        ASSERT_EQ(set.scene->objects().size(), 4u);
        // Holds a shared pointer, so that the piece can still be examined after the scene has let
        // it go.
        const auto piece = set.scene->objects().back()->self<phys_object>();
        EXPECT_EQ(piece->get_body_pos(), (vec2{230, 100}));
        // Momentum is compared instead of speed, which keeps the mass of the piece out of the
        // expected value.
        EXPECT_NEAR(piece->get_vx() * piece->get_body().mass(), 11000.0 / 30 / 2, 1e-6);

        set.run(100);
        EXPECT_NEAR(piece->get_visual()->alpha(), 0.5, 1e-9);
        // The piece is half faded after 100 more frames and must have left both the display tree
        // and the space by the 121st.
        set.run(21);
        EXPECT_FALSE(piece->parent() || piece->added_to_space());
        set.replay();
        EXPECT_EQ(wall.get_visual()->class_name(), "wall");
    }
}

const std::string RAM =
    put("MD_ram", "id1") + put("MCL_", "id2_target1_mdir1_mdist10_mtime0.1_acta");

// The controller covers its 10 pixels in 0.1 s, or 4 frames, and then orders the action, so 7
// frames are enough to see the gesture.
TEST(destructible, shows_its_action_after_an_instant_preparation_and_survives_a_pause_in_it) {
    stage_set set(RAM);
    auto& ram = set.object(1);
    set.send(2);
    set.run(7);
    EXPECT_EQ(ram.get_visual()->class_name(), "gesture");
    set.scene->freeze_scene(true);
    // Twenty frozen frames are more than the gesture has left, as the 7 after the thaw show; it
    // would be over if time went on in the pause.
    set.run(20);
    EXPECT_EQ(ram.get_visual()->class_name(), "gesture");
    set.scene->freeze_scene(false);
    set.run(7);
    EXPECT_EQ(ram.get_visual()->class_name(), "pose");
}

TEST(destructible, without_effect_points_it_is_gone_at_once_and_then_ignores_its_controller) {
    stage_set set(RAM);
    set.send(2);
    set.act(1, CONST_ACTION_DEBRIS);
    set.run();
    EXPECT_FALSE(set.object(1).added_to_space());
    // The controller goes on with its passes and is then switched off. None of its orders may give
    // the destroyed ram a picture again.
    set.run(29);
    set.send(2, false);
    EXPECT_FALSE(set.object(1).get_visual());
    set.replay();
    EXPECT_EQ(set.object(1).get_visual()->class_name(), "pose");
}

TEST(moving_obstacle, three_are_heard_at_once_and_each_silences_only_its_own_sound) {
    stage_set set(put("MO_lift", "id1_kinem") + put("MO_lift", "id2_kinem") +
                  put("MO_lift", "id3_kinem") + put("MO_lift", "id4_kinem"));
    // Object 1 starts twice but holds one sound, so 1, 2 and 3 are the three that play and 4 stays
    // silent. When 4 stops, it must not take a sound from the others.
    for (const int id : {1, 1, 2, 3, 4}) set.act(id, CONST_ACTION_MOVE);
    set.act(4, CONST_ACTION_IDLE);
    EXPECT_EQ(set.mixer.playing().size(), 3u);
    set.act(1, CONST_ACTION_IDLE);
    EXPECT_EQ(set.mixer.playing().size(), 2u);
    set.replay();
    EXPECT_TRUE(set.mixer.playing().empty());
}

TEST(falling_block, drops_on_any_message_waits_in_a_pause_and_vanishes_below_the_screen) {
    stage_set set(put("FB_slab", "id1", 100, 200));
    auto& block = set.object(1);
    for (int play = 0; play < 2; ++play) {
        set.send(1, false);
        set.run(21);  // The body follows its curve one step later.
        // The 20 steps make 0.5 s, and 960 * 0.5² / 2 = 120, so the body is at 320.
        EXPECT_NEAR(block.get_body_y_pos(), 200 + 960 * 0.125, 1e-6);
        EXPECT_NEAR(block.get_angle(), -22.5, 1e-6);
        set.scene->freeze_scene(true);
        set.run(30);
        set.scene->freeze_scene(false);
        // A second message during the fall must not start it again: the block still vanishes on
        // frame 30, counted without the pause.
        set.send(1);
        set.run(8);
        EXPECT_TRUE(block.visible());
        set.run();
        EXPECT_FALSE(block.visible());
        EXPECT_FALSE(block.added_to_space());
        EXPECT_EQ(block.get_vy(), 0);
        set.replay();
    }
}

}  // namespace
}  // namespace test

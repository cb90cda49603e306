/*
 * Plays small levels frame by frame, steering the knight with taps, and checks what he makes of
 * them. A test lays out pieces, gets him running, taps at a chosen place or after a chosen number
 * of frames, and then looks at his position, sounds or picture. The main check is story(), the
 * sequence of his states as one string, so that a state too many fails a test just as a missing
 * one does. Coordinates grow to the right and downwards, and his position lies 12 above the ground
 * he stands on.
 */
#include <gtest/gtest.h>

#include "support/playground.h"

namespace test {
namespace {

using namespace korvath;
using enum state_id;
using outcome = bare_level::outcome;

class knight_test : public testing::Test, public playground {
protected:
    /// Leaves him hanging from the first of two rings.
    void catch_ring(double distance, const std::string& first_label = "id1_target2") {
        // The number after "target" names the id of the ring he hops to. The default leads to the
        // second ring, while id1_target9 names an id that no piece here bears.
        run_on_flat({{"SH_ring", {600, 260}, first_label},
                     {"SH_ring", {600 + distance, 260}, "id2_parent1"}});
        tap_at(500);
        run(30);
    }
    void spring_off(double distance, const std::string& label = "target1") {
        run_on_flat({{"SJ_hay_cart", {600, FLOOR}, label},
                     {"PT_point", {600 + distance, FLOOR - 12}, "id1"}});
        tap_at(600);
    }
    // Casting to a reference throws std::bad_cast if his visual is no clip, so a wrong type ends
    // the test instead of yielding null.
    display::clip& picture() { return dynamic_cast<display::clip&>(*knight().get_visual()); }
};

TEST_F(knight_test, waits_for_a_touch_then_runs_and_marks_the_spot) {
    load({ground(0, 2000), knight_at(100)});
    run(30);
    EXPECT_EQ(pos().x, 100);
    EXPECT_TRUE(level->get_ready);

    tap(300, 200);
    run(10);
    EXPECT_EQ(story(), "idle run");
    EXPECT_FALSE(level->get_ready);
    EXPECT_TRUE(hears("snd_player_run"));
    EXPECT_EQ(level->children().back()->class_name(), "click_anm");
    EXPECT_EQ(level->children().back()->position(), (vec2{300, 200}));
    // No frame is run after this tap, so the footsteps have to stop within the handling of the tap
    // itself.
    tap();
    EXPECT_FALSE(hears("snd_player_run"));
}

TEST_F(knight_test, the_horse_has_its_own_clips_and_hoofbeats) {
    run_on_flat({}, true);
    run(2);
    EXPECT_EQ(picture().class_name(), "knight_on_horse_run");
    EXPECT_TRUE(hears("snd_player_horse_run"));
}

TEST_F(knight_test, a_second_tap_strikes_in_the_air_and_one_in_a_fall_jumps_on_landing) {
    // Frames between the jump and the second tap. After 4 the tap is too early to act at once but
    // is kept, and the strike follows. After 14 he strikes on the spot. After 25 he is falling
    // already, and the tap is kept as a jump on landing.
    const std::pair<int, const char*> cases[] = {
        {4, "run jump jump_strike fall run"},
        {14, "run jump jump_strike fall run"},
        {25, "run jump fall jump fall run"},
    };
    for (const auto& [delay, expected] : cases) {
        run_on_flat();
        tap_at(200);
        run(delay);
        tap();
        EXPECT_EQ(in_state(STATE_JUMP_STRIKE), delay == 14);
        run(70);
        EXPECT_EQ(story(), expected) << delay;
    }
}

TEST_F(knight_test, an_offer_is_good_for_one_tap_and_a_tap_meanwhile_waits) {
    // The zone runs on to 900, so the second tap still finds him inside. It gives a jump and not
    // another strike because the first tap has used up the offer.
    run_on_flat({stretch("SRS_zone", 200, 900)});
    tap_at(250);
    run(5);
    tap();
    run(20);
    EXPECT_EQ(story(), "run run_strike jump");
}

TEST_F(knight_test, rolls_over_seams_without_a_jolt) {
    for (const auto& [on_horse, stride] : {std::pair{false, 7.6}, {true, 9.0}}) {
        pieces tiles{knight_at(100, FLOOR, on_horse)};
        // The tiles reach 2000. Even the horse, at 9 a frame for 190 frames, gets from 100 only to
        // about 1810.
        for (int x = 0; x < 2000; x += 40) tiles.push_back(ground(x, x + 40));
        start(tiles);
        run(10);
        for (int frame = 0; frame < 180; ++frame) {
            const double before = pos().x;
            run();
            ASSERT_NEAR(pos().x - before, stride, 0.3) << on_horse << ", frame " << frame;
            ASSERT_NEAR(pos().y, FLOOR - 12, 0.2) << on_horse << ", frame " << frame;
        }
    }
}

// Walls are built of pieces 120 and 40 high, one on another.
TEST_F(knight_test, slips_down_a_wall_of_stacked_pieces_without_being_held_at_a_seam) {
    for (const double piece_height : {400, 120, 40}) {
        pieces content{zone("SW_zone", {594, 0, 10, 350})};
        // One piece of 400, four of 120 or ten of 40: the face of the wall is the same, and just
        // the seams differ.
        for (double top = 0; top < 400; top += piece_height) {
            content.push_back(zone("ST_zone_grip", {600, top, 40, piece_height}));
        }
        run_on_flat(content);
        tap_at(490);
        ASSERT_GT(run_until(STATE_WALL_IDLE), 0);
        run_until([&] { return knight().get_vy() > 0; });
        // The position before a frame is compared strictly with the one after it, so a single
        // frame at rest on a seam fails.
        for (double last = pos().y; in_state(STATE_WALL_IDLE); last = pos().y) {
            run();
            ASSERT_GT(pos().y, last) << piece_height;
        }
        run(40);
        EXPECT_EQ(story(), "run jump wall_idle fall run") << piece_height;
    }
}

TEST_F(knight_test, lands_from_any_height_without_sinking_or_lingering) {
    for (const bool on_horse : {false, true}) {
        // Falls of 400 down to 26 onto the lower ground. The step of 11 varies his speed on
        // landing and how far into a frame he touches down.
        for (double top = 60; top < 440; top += 11) {
            start({ground(0, 300, top), ground(0, 2000, 460), knight_at(250, top, on_horse)});
            // On ground at 460 he stands at 448, so passing 447 marks his arrival.
            ASSERT_GT(run_until([&] { return pos().y > 447; }), 0);
            // The frame is run in the loop's step, so the first look is at the moment of arrival,
            // before he could be pushed back up.
            for (int frame = 0; frame < 3; ++frame, run()) {
                EXPECT_LT(pos().y, 451) << on_horse << ", from " << top;
            }
            EXPECT_EQ(story(), "run fall run") << on_horse << ", from " << top;
            EXPECT_TRUE(hears("snd_player_landing"));
        }
    }
}

TEST_F(knight_test, never_hangs_on_the_far_side_of_a_pit) {
    for (const double gap : {50, 64, 85, 150}) {
        load({ground(0, 600), ground(600 + gap, 2000), knight_at(300)});
        // At 7.6 a frame the edge, 300 away, is reached after about 39 frames. Delays of 10 to 41
        // therefore try take-offs well short of the pit, at its brink and just past it.
        for (int frame = 10; frame < 42; ++frame, replay()) {
            tap();
            run(frame);
            tap();
            // Getting across and falling to his death both pass. Hanging on the edge brings
            // neither, so the wait runs out.
            EXPECT_GT(run_until([&] { return pos().x > 1000 || !level->game_state(); }), 0)
                << "gap " << gap << ", frame " << frame;
        }
    }
}

TEST_F(knight_test, only_what_is_fixed_or_driven_is_ground) {
    for (const std::string label : {"", "kinem"}) {
        load({ground(0, 2000), {"DN_crate", {100, FLOOR - 20}, label}, knight_at(100, FLOOR - 40)});
        run(5);
        EXPECT_EQ(knight().check_ground(), label == "kinem");
    }
}

TEST_F(knight_test, the_fourth_knock_back_kills_him_and_the_level_fails_two_seconds_later) {
    run_on_flat({stretch("SO_zone", 400, 440)});
    run_until(STATE_DYING);
    EXPECT_EQ(story(), "run bounce run bounce run bounce run dying");
    const vec2 where = pos();
    tap();
    // The two seconds are 80 frames, at 40 frames a second. The tap just before must neither move
    // him nor put this off.
    EXPECT_NEAR(run_until([&] { return level->result == outcome::failed; }), 80, 1);
    EXPECT_EQ(pos(), where);
    EXPECT_FALSE(knight().visible());
    EXPECT_EQ(level->deaths, 1);
}

TEST_F(knight_test, leaving_the_screen_below_or_above_fails_the_level) {
    start({ground(0, 300), knight_at(100)});
    run_until([&] { return level->result == outcome::failed; });
    EXPECT_NEAR(pos().y, 600, 10);

    // He stands at 58 here, so a jump has to lift him by some 73 to reach -15.
    start({ground(0, 2000, 70), knight_at(100, 70)});
    tap_at(200);
    run_until([&] { return level->result == outcome::failed; });
    EXPECT_NEAR(pos().y, -15, 4);
}

TEST_F(knight_test, a_pause_holds_his_picture_and_his_speed_and_drops_taps) {
    run_on_flat();
    tap_at(200);
    run(5);
    const auto before = std::tuple(pos(), knight().get_vy(), picture().current_frame());
    level->freeze_scene(true);
    // Were this tap kept, it would show up after the pause as a jump_strike in the story.
    tap();
    run(10);
    level->freeze_scene(false);
    EXPECT_EQ(std::tuple(pos(), knight().get_vy(), picture().current_frame()), before);
    run();
    EXPECT_EQ(picture().current_frame(), std::get<2>(before) + 1);
    run(40);
    EXPECT_EQ(story(), "run jump fall run");
}

TEST_F(knight_test, the_cinematic_turn_leaves_him_standing_and_deaf_until_a_replay) {
    // He first crosses the zone at 300 on his way right, without effect. The one at 600 brakes him
    // and sends him back, and the turn begins when he meets the first zone going left.
    run_on_flat({stretch("STL_zone", 600, 640), stretch("SCT_zone", 300, 340)});
    run(180);
    tap();
    run(10);
    EXPECT_EQ(story(), "run braking run cinematic_turn idle");
    EXPECT_EQ(knight().get_vx(), 0);
    EXPECT_GT(picture().scale_x(), 0);
    replay();
    tap();
    EXPECT_TRUE(in_state(STATE_RUN));
}

TEST_F(knight_test, crosses_a_rope_and_hangs_still_to_strike) {
    run_on_flat({{"ST_rope_400", {560, 250}}, {"SRP_under_400", {560, 250}}});
    tap_at(520);
    tap_at(750);
    const double x = pos().x;
    run(25);
    EXPECT_TRUE(knight().strike_state());
    EXPECT_NEAR(pos().x, x, 0.5);
    EXPECT_NEAR(pos().y, 305, 0.5);
    run(100);
    EXPECT_EQ(story(), "run jump rope_move rope_strike rope_move fall run");
}

TEST_F(knight_test, climbs_between_two_walls_and_out_over_the_top) {
    // The right wall reaches up to 0, but the left one stops at 120. The third tap therefore
    // carries him out over the left wall, on whose top he runs at 120 - 12 = 108.
    run_on_flat({zone("ST_zone_grip", {600, 0, 40, 400}), zone("SW_zone", {594, 0, 10, 350}),
                 zone("ST_zone_grip", {0, 120, 440, 120}),
                 zone("SW_zone", {436, 120, 10, 120}, "", 180)});
    tap_at(490);
    for (const double facing : {-1, 1, -1}) {
        ASSERT_GT(run_until(STATE_WALL_IDLE), 0);
        EXPECT_EQ(picture().scale_x(), facing);
        run(3);
        tap();
    }
    run_to(300);
    EXPECT_TRUE(in_state(STATE_RUN));
    EXPECT_NEAR(pos().y, 108, 0.5);
}

TEST_F(knight_test, slips_off_the_bottom_of_a_wall_facing_away) {
    run_on_flat({zone("ST_zone_grip", {600, 0, 40, 400}), zone("SW_zone", {594, 0, 10, 350})});
    tap_at(490);
    run(110);
    EXPECT_EQ(story(), "run jump wall_idle fall run");
    EXPECT_EQ(knight().get_move_dir(), -1);
}

TEST_F(knight_test, swings_from_ring_to_ring_and_off_the_last) {
    catch_ring(150);
    // He hangs 55 below a ring, as he does below a rope, so a ring at 260 puts him at 315.
    EXPECT_LE((pos() - vec2{600, 315}).length(), 5);
    tap();
    run(2);
    tap();  // Too short a hop for a strike.
    run(30);
    EXPECT_LE((pos() - vec2{750, 315}).length(), 5);
    // The second ring's label has no target, so this tap drops him instead of starting another
    // hop.
    tap();
    run(40);
    EXPECT_EQ(story(), "run jump handhold_idle handhold_jump handhold_idle fall run");
}

TEST_F(knight_test, a_long_hop_takes_a_strike_in_its_first_half_only) {
    for (const int delay : {4, 18}) {
        catch_ring(400);
        tap();
        run(delay);
        tap();
        EXPECT_EQ(in_state(STATE_HANDHOLD_JUMP_STRIKE), delay == 4);
        run(80);
        EXPECT_LE((pos() - vec2{1000, 315}).length(), 5);
    }
}

TEST_F(knight_test, a_ring_that_leads_nowhere_drops_him_onto_his_feet) {
    catch_ring(400, "id1_target9");
    tap();
    ASSERT_GT(run_until(STATE_RUN), 0);
    EXPECT_NEAR(pos().x, 600, 5);
}

TEST_F(knight_test, a_trampoline_takes_him_to_its_point_with_or_without_a_strike) {
    spring_off(400, "target1_jheight300");
    double top = FLOOR;
    run_until([&] {
        top = std::min(top, pos().y);
        return in_state(STATE_RUN);
    });
    // jheight300 makes him rise 150, half that number, counted from his standing height of FLOOR -
    // 12.
    EXPECT_NEAR(top, FLOOR - 12 - 150, 1);
    EXPECT_NEAR(pos().x, 1000, 12);

    spring_off(400);
    run(8);
    tap();
    run_until(STATE_RUN);
    EXPECT_EQ(story(),
              "run trampoline_jump trampoline_jump_strike trampoline_jump trampoline_fall run");
    EXPECT_NEAR(pos().x, 1000, 12);
}

TEST_F(knight_test, a_trampoline_without_a_landing_point_lets_him_run_on) {
    spring_off(400, "target9");
    run(20);
    EXPECT_TRUE(in_state(STATE_RUN));
    // Twenty frames at 7.6 make 152, so a run that the tap has not slowed takes him from 600 to
    // about 752, within the 15 allowed.
    EXPECT_NEAR(pos().x, 745, 15);
    EXPECT_NEAR(pos().y, FLOOR - 12, 0.2);
}

TEST_F(knight_test, a_replay_from_any_state_is_silent_and_repeats_the_first_play_exactly) {
    run_on_flat({{"SJ_hay_cart", {300, FLOOR}, "target1"},
                 {"PT_point", {600, FLOOR - 12}, "id1"},
                 {"DN_crate", {700, FLOOR - 20}},
                 {"SH_ring", {900, 260}},
                 stretch("STL_zone", 1200, 1240),
                 stretch("SO_zone", 1000, 1040, "", 180)});
    // Repeats one fixed script of taps: frame 0 starts the run, then comes a tap every 26 frames
    // and an extra one at 32. A position is recorded before its frame is run.
    const auto play = [&](int frames) {
        replay();
        std::vector<vec2> trace;
        for (int frame = 0; frame < frames; ++frame, run()) {
            if (frame % 26 == 0 || frame == 32) tap();
            trace.push_back(pos());
        }
        return trace;
    };
    const auto first = play(300);
    for (int interrupted = 20; interrupted < 300; interrupted += 17) {
        play(interrupted);
        // Silences what the interrupted play left sounding, so that anything heard afterwards was
        // started by the replay.
        sounds->stop_all();
        replay();
        EXPECT_TRUE(mixer.playing().empty());
        EXPECT_GT(picture().scale_x(), 0);
        ASSERT_EQ(play(300), first) << interrupted;
    }
}

TEST_F(knight_test, an_unloaded_level_leaves_nothing_behind) {
    spring_off(400);
    run(8);
    const std::weak_ptr<display::node> body = knight().self();
    level->finalize();
    tap(100, 100);
    tap();
    EXPECT_TRUE(body.expired());
    // No count can be negative, so a sum of zero means that bodies, joints and listeners are all
    // gone.
    EXPECT_EQ(space.body_count() + space.joint_count() + space.listener_count(), 0u);
}

}  // namespace
}  // namespace test

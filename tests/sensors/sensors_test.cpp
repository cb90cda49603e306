/*
 * Checks what the sensors of a level do to a knight who runs into them. A test lays out pieces
 * with run_on_flat(), lets frames pass with run(), run_to() or run_until(), and touches the screen
 * at a chosen place with tap_at(). It then compares story(), the states he went through in order,
 * or looks at the objects and the level. Pieces are wired together by their properties: "target1"
 * on one reaches the piece that has "id1".
 */
#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "sensors/phys_sensor.h"
#include "support/playground.h"

namespace test {
namespace {

using namespace korvath;
using enum state_id;

class sensors_test : public testing::Test, public playground {
protected:
    /// A block that falls, and is marked activated, when the id is started.
    static piece witness(int id) {
        // At x = 3000 it lies far beyond where the knight gets in these tests, so only a message
        // to its id can start it.
        return {"FB_village_40", {3000, 100}, "id" + std::to_string(id)};
    }
    static pieces breakable_wall() {
        // The zones meet at 600 and the wall stands at 630, within the second. That zone targets
        // the wall (2), and the wall targets the first zone (1), so object(1) being activated
        // shows that the message went all the way round.
        return {stretch("SBW_zone", 475, 600, "id1"),
                stretch("SDO_zone", 600, 650, "target2"),
                {"DS_wall_wood", {630, FLOOR}, "id2_target1"}};
    }
};

TEST_F(sensors_test, the_box_is_the_scaled_clip_or_its_unscaled_active_area) {
    run_on_flat(
        {{"SO_zone", {500, 100}, "id1", {2, 0.5}, 180}, {"STG_lever", {900, 100}, "id2", {2, 2}}});
    const physics::shape whole = object<phys_sensor>(1).get_body().shapes()[0];
    const physics::shape area = object<phys_sensor>(2).get_body().shapes()[0];
    // The clip is 100 by 100, so scales of 2 and 0.5 make 200 by 50, and the half turn changes
    // nothing.
    EXPECT_EQ(whole.size, (vec2{200, 50}));
    // The lever is scaled by 2 as well, but its area keeps its own size. Its centre is half the
    // height, 28, above the origin, so the box stands on it.
    EXPECT_EQ(area.size, (vec2{32, 56}));
    EXPECT_EQ(area.center, (vec2{0, -28}));
    EXPECT_FALSE(object<phys_sensor>(1).get_visual());
    EXPECT_TRUE(object<phys_sensor>(2).get_visual());
}

TEST_F(sensors_test, a_host_stays_in_place_unless_it_may_move) {
    // Both hang at y = 100 and differ in the "move" property, so only the second can have fallen
    // after ten frames.
    run_on_flat({{"SF_zone", {900, 100}, "id1"}, {"SF_zone", {1200, 100}, "id2_move"}});
    run(10);
    EXPECT_EQ(object<phys_sensor>(1).get_body_y_pos(), 100);
    EXPECT_GT(object<phys_sensor>(2).get_body_y_pos(), 120);
}

TEST_F(sensors_test, what_a_zone_does_to_a_knight_running_right) {
    // A rotation of 180 turns a zone to face the other way, which is why the same SO_zone stops
    // him in the first case and lets him by in the second.
    const std::pair<piece, const char*> cases[] = {
        {stretch("SO_zone", 400, 440), "run bounce"},
        {stretch("SO_zone", 400, 440, "", 180), "run"},
        {zone("SO_zone", {400, FLOOR - 65, 40, 40}), "run"},  // Only his body touches it.
        {stretch("SLO_zone", 400, 440), "run bounce"},
        {stretch("SF_zone", 400, 440), "run dying"},
        {stretch("STL_zone", 400, 440), "run braking run"},
        {stretch("STR_zone", 400, 440), "run"},
        {stretch("SDR_zone", 400, 440, "", 180), "run"},  // He runs the level's way.
    };
    for (const auto& [sensor, expected] : cases) {
        run_on_flat({sensor});
        run(55);
        EXPECT_EQ(story(), expected) << sensor.cls << " at " << sensor.rotation;
    }
}

TEST_F(sensors_test, a_direction_zone_turns_him_once_the_level_leads_the_other_way) {
    // The SDR_zone is the one that left him alone in the last case above. Here he crosses the
    // SLD_zone first, so the level's way has changed by the time he reaches 400.
    run_on_flat({stretch("SLD_zone", 250, 260, "", 180), stretch("SDR_zone", 400, 440, "", 180)});
    run(55);
    EXPECT_EQ(story(), "run braking run");
    // Tells a turn from a mere stop, since the story reads the same for both.
    EXPECT_EQ(knight().get_move_dir(), -1);
}

TEST_F(sensors_test, a_slide_is_offered_only_inside_and_only_his_way) {
    // The zone covers 250 to 350, so a tap at 370 comes too late. A refused slide becomes a jump,
    // and the SLO_zone at 600 then shows as a bounce at the end of the story.
    const std::tuple<double, double, const char*> cases[] = {
        {0, 300, "run sliding run"},
        {180, 300, "run jump fall run bounce"},
        {0, 370, "run jump fall run bounce"},
    };
    for (const auto& [rotation, x, expected] : cases) {
        run_on_flat({stretch("SS_zone", 250, 350, "", rotation), stretch("SLO_zone", 600, 660)});
        tap_at(x);
        run(55);
        EXPECT_EQ(story(), expected);
    }
}

TEST_F(sensors_test, stepping_from_one_offer_into_the_next_keeps_the_new_one) {
    // The zones are only 24 apart, so the first offer ends about when the second begins. If
    // leaving the first zone cleared whatever offer stood, the tap at 450 would make him jump.
    run_on_flat({stretch("SS_zone", 374, 600), stretch("SRS_zone", 200, 350)});
    tap_at(450);
    EXPECT_TRUE(in_state(STATE_SLIDING));
}

TEST_F(sensors_test, a_wall_falls_to_sword_or_fist_by_chance_and_always_to_a_riders_sword) {
    for (const bool on_horse : {false, true}) {
        int fists = 0;
        run_on_flat(breakable_wall(), on_horse);
        // Each further attempt needs the level reset by replay() and then a tap() before the
        // strike at 520, which lies inside the first zone.
        for (int attempt = 0; attempt < 12; ++attempt, replay(), tap()) {
            tap_at(520);
            fists += in_state(STATE_RUN_FIST_STRIKE);
            ASSERT_GT(run_to(800), 0);
            EXPECT_EQ(level->health, 100);
            EXPECT_TRUE(object(1).activated());
        }
        // Twelve attempts on foot must show both strikes: at least one fist here, and fewer than
        // twelve below. On a horse there must be no fist at all.
        EXPECT_EQ(fists > 0, !on_horse);
        EXPECT_LT(fists, 12);
    }
}

TEST_F(sensors_test, a_wall_knocks_him_back_until_it_is_broken_and_is_then_forgotten) {
    pieces content = breakable_wall();
    // Sends him back through the broken wall, so that the tap at 550 falls in the old strike zone
    // from the other side.
    content.push_back(stretch("STL_zone", 900, 940));
    run_on_flat(content);
    run_until(STATE_BOUNCE);
    run_until(STATE_RUN);
    tap_at(520);
    run_until(STATE_BRAKING);
    run_until(STATE_RUN);
    tap_at(550);
    EXPECT_TRUE(in_state(STATE_JUMP));
    // The one knock before the strike cost 30; breaking the wall and passing its place again cost
    // nothing.
    EXPECT_EQ(level->health, 70);
}

TEST_F(sensors_test, an_activator_answers_the_knight_without_an_id_and_relays_with_one) {
    // The zone at 200 has an id, so his touch does nothing. The one at 400 has none: it answers
    // him and activates 5, which passes the message on to the witness.
    run_on_flat({stretch("SA_zone", 200, 210, "id5_target1"), witness(1),
                 stretch("SA_zone", 400, 410, "target5")});
    run_to(300);
    EXPECT_FALSE(object(1).activated());
    run_to(400);
    EXPECT_TRUE(object(1).activated());
    EXPECT_TRUE(object(5).activated());
}

TEST_F(sensors_test, a_lever_swings_over_once_and_is_back_for_a_replay) {
    run_on_flat({{"STG_lever", {300, FLOOR}, "id2_target1"}, witness(1)});
    const auto handle = object<phys_sensor>(2).get_visual()->child_by_name("handle");
    const double authored = handle->rotation();
    run_to(300);
    EXPECT_TRUE(object(1).activated());
    EXPECT_TRUE(hears("snd_switch_turn"));
    // Gives the swing time to end, at the authored angle with its sign turned.
    run(45);
    EXPECT_EQ(handle->rotation(), -authored);
    replay();
    EXPECT_EQ(handle->rotation(), authored);
}

TEST_F(sensors_test, a_gem_bobs_and_is_caught_once_in_a_play) {
    // The zone at 500 turns him round, so he crosses the gem's place a second time, and the count
    // of one below proves that it isn't caught again.
    run_on_flat({{"SDM_gem", {300, 350}, "id1"}, stretch("STL_zone", 500, 540)});
    const display::node& gem = *object<phys_sensor>(1).get_visual();
    run(9);
    // Placed at 350, so it is 10 lower after nine frames.
    EXPECT_NEAR(gem.y(), 360, 0.1);
    run_until(STATE_BRAKING);
    run(60);
    ASSERT_EQ(level->gems.size(), 1u);
    EXPECT_EQ(level->gems[0].x, 300);
    EXPECT_FALSE(gem.visible());
    replay();
    EXPECT_TRUE(gem.visible());
}

TEST_F(sensors_test, the_exit_hides_him_and_completes_the_level) {
    run_on_flat({stretch("SLC_zone", 300, 340)});
    run(40);
    EXPECT_EQ(level->result, bare_level::outcome::completed);
    EXPECT_FALSE(knight().visible());
}

TEST_F(sensors_test, a_trampoline_shows_whether_he_is_on_it_or_has_sprung) {
    for (const bool springs : {false, true}) {
        run_on_flat(
            {{"SJ_hay_cart", {300, FLOOR}, "id2_target1"}, {"PT_point", {600, 388}, "id1"}});
        const auto cart = object<phys_sensor>(2).require_live_clip();
        run_to(300);
        // Frame 2 shows while he is on the cart. Once he is past, frame 3 tells that he sprang and
        // frame 1 that he only ran over it.
        EXPECT_EQ(cart->current_frame(), 2);
        if (springs) tap();
        run_to(500);
        EXPECT_EQ(cart->current_frame(), springs ? 3 : 1);
    }
}

TEST(sensor_hosts, a_gem_in_the_clip_pool_is_reported) {
    // Needs options of its own, so this test makes its playground itself and does without the
    // fixture.
    playground game({.pooled = {"SDM_gem"}});
    EXPECT_THROW(game.load({{"SDM_gem"}}), fatal_error);
}

}  // namespace
}  // namespace test

/*
 * Builds small levels out of pieces, plays them by running a number of frames, tapping at chosen
 * places and replaying, and then checks what became of the objects in them. The fixture fixes two
 * ids that the tests share: 9 for the object under test and, in most levels, 1 for what it sets
 * off. So a label such as "id9_target1" ties the two together, and whether object 1 is activated
 * tells that the signal arrived. Several tests replay the level at the end, to check that
 * everything is put back.
 */
#include <gtest/gtest.h>

#include <set>

#include "items/chest.h"
#include "items/dangers.h"
#include "sensors/phys_sensor.h"
#include "support/playground.h"

namespace test {
namespace {

using namespace korvath;
using enum state_id;

class items_test : public testing::Test, public playground {
protected:
    // Looked up anew on every call, so it follows the level that was loaded or replayed last. A
    // piece must carry id9 in its label to be found here.
    phys_object& item() { return object<phys_object>(9); }
    /// A block that falls, and is marked activated, when the id 1 is started.
    static piece witness() { return {"FB_village_40", {3000, 100}, "id1"}; }
    // The tests that use it tap at 900, 920 or 950, all inside the stretch from 875 to 1000. Its
    // id1 is what a chest or foe labelled target1 reaches.
    static piece strike_offer() { return stretch("SRS_zone", 875, 1000, "id1"); }
};

TEST_F(items_test, a_struck_chest_opens_gives_its_gem_and_switches_its_zone_off) {
    run_on_flat({strike_offer(), {"BS_chest", {1032, FLOOR - 18}, "id9_gem_target1"}});
    // The second pass starts from a replay, so it finds one gem and a closed chest only if the
    // replay took away the first gem and shut the chest. The replay and tap run after the last
    // pass too, with nothing checked.
    for (int play = 0; play < 2; ++play, replay(), tap()) {
        EXPECT_EQ(item().get_visual()->class_name(), "BS_chest");
        tap_at(950);
        run(25);
        // An assertion that ends the test, because the next line reads the first gem.
        ASSERT_EQ(level->gems.size(), 1u);
        // The chest is placed 18 above the floor and the gem is expected 26 above it, so the gem
        // appears 8 units above the middle of the chest.
        EXPECT_NEAR((level->gems[0] - vec2{1032, FLOOR - 26}).length(), 0, 0.5);
        EXPECT_EQ(item().get_visual()->class_name(), "chest_opening");
        EXPECT_TRUE(object(1).activated());
        EXPECT_FALSE(item().hit());
    }
}

TEST_F(items_test, he_passes_through_items_and_a_strike_past_a_chest_misses) {
    run_on_flat({{"IS_pumpkin", {300, FLOOR - 11}, "id9"},
                 {"BS_chest", {700, FLOOR - 18}, "gem"},
                 strike_offer()});
    // The chest stands at 700, before the strike zone, so a strike at 900 has nothing in front of
    // it. The chest needs no id, as only its gem is looked for; item() is the pumpkin.
    tap_at(900);
    run(25);
    // A story without a bounce shows that neither item stopped him, and the unchanged place of the
    // pumpkin that he did not push it.
    EXPECT_EQ(story(), "run run_strike run");
    EXPECT_NEAR(item().get_body_x_pos(), 300, 0.01);
    EXPECT_TRUE(level->gems.empty());
}

TEST_F(items_test, a_hanging_chest_swings_and_opens_to_a_strike_in_the_air) {
    run_on_flat({{"ST_hook", {600, 180}, "id1"},
                 {"BS_chest_hanging", {600, 290}, "id9_pendulum_gem"},
                 {"JP_pivot", {600, 180}, "target1_targetb9"}});
    run(10);
    // The chest is placed straight below the hook, 110 units down, so being more than 5 units to
    // the side after ten frames means that it swings.
    EXPECT_GT(std::abs(item().get_body_x_pos() - 600), 5);
    tap_at(480);
    tap();
    run_until([&] { return !level->gems.empty(); });
    // The state is checked in the very frame in which the gem appears, so a strike from the ground
    // would fail here.
    ASSERT_TRUE(in_state(STATE_JUMP_STRIKE));
    // The gem is compared with where the chest is now and not with 600, since the chest is
    // swinging when it is struck.
    EXPECT_NEAR(level->gems[0].x, item().get_body_x_pos(), 3);
}

TEST_F(items_test, a_chest_that_falls_out_of_the_level_takes_its_zone_along) {
    // The ground ends at 200 and the chest hangs over nothing at 1032, so it falls without being
    // struck. The zone must still be activated, or it would offer a strike at a chest that is
    // gone.
    load({strike_offer(), {"BS_chest", {1032, 0}, "id9_target1"}, ground(0, 200), knight_at(100)});
    run(60);
    EXPECT_FALSE(item().added_to_space());
    EXPECT_TRUE(object(1).activated());
    replay();
    EXPECT_TRUE(item().added_to_space());
}

TEST_F(items_test, chests_are_topped_up_to_three_gems_when_there_are_enough) {
    // Builds a level with loose gems and chests not labelled as holding one, and returns the ids
    // of the chests that were given a gem all the same.
    const auto filled = [&](int placed, int chests) {
        pieces content(placed, {"SDM_gem"});
        for (int id = 1; id <= chests; ++id) {
            content.push_back({"BS_chest", {}, "id" + std::to_string(id)});
        }
        run_on_flat(content);
        std::set<int> ids;
        for (int id = 1; id <= chests; ++id) {
            if (object<phys_active_obj_bonus>(id).has_gem()) ids.insert(id);
        }
        return ids;
    };
    // With no loose gem, three chests make up three. One gem and one chest could reach only two,
    // so nothing is filled, and four loose gems are already enough.
    EXPECT_EQ(filled(0, 3).size(), 3u);
    EXPECT_EQ(filled(1, 1).size(), 0u);
    EXPECT_EQ(filled(4, 2).size(), 0u);
    std::set<std::set<int>> draws;
    // Two loose gems leave one to hide in five chests. Collecting the sets of eight builds shows
    // whether the choice varies: if each chest were equally likely, all eight would agree once in
    // 78125 times.
    for (int build = 0; build < 8; ++build) draws.insert(filled(2, 5));
    EXPECT_GT(draws.size(), 1u);
    for (const auto& draw : draws) EXPECT_EQ(draw.size(), 1u);
}

TEST_F(items_test, sensors_lie_above_items_the_knight_above_them_and_hints_on_top) {
    // The pieces are given in the reverse of the expected order, so a level that merely kept the
    // order of its content would yield 4, 3, 2, 1.
    load({{"IDH_warning", {}, "id4"},
          {"PL_knight", {}, "id3"},
          {"SDM_gem", {}, "id2"},
          {"BS_chest", {}, "id1"}});
    std::vector<int> order;
    for (const auto& each : level->objects()) order.push_back(each->get_id());
    EXPECT_EQ(order, (std::vector{1, 2, 3, 4}));
}

TEST_F(items_test, an_arrow_waits_unseen_then_flies_at_him_and_is_gone_once_past) {
    run_on_flat({{"DA_arrow", {1200, FLOOR - 100}, "id9_kinem"}});
    run_to(500);
    EXPECT_FALSE(item().visible());
    run_until([&] { return item().visible(); });
    const vec2 from = item().get_body_pos();
    run(20);
    // A move of 100 to the left in 20 frames is 5 units a frame, with no fall.
    EXPECT_NEAR((item().get_body_pos() - from - vec2{-100, 0}).length(), 0, 0.01);
    EXPECT_EQ(item().children().size(), 2u);  // With its flame.
    run(100);
    EXPECT_FALSE(item().added_to_space());
    replay();
    EXPECT_TRUE(item().added_to_space());
    // One child fewer than in flight: the replay must take the flame away again.
    EXPECT_EQ(item().children().size(), 1u);
}

TEST_F(items_test, what_a_touch_costs) {
    // A scale of {1, -1} with a turn of 180 takes (x, y) to (-x, y), so those pieces are mirrored
    // to face the other way, not upside down. An arrow or a warrior turned so costs nothing.
    const std::pair<piece, double> cases[] = {
        {{"DA_arrow", {900, FLOOR - 16}, "kinem"}, 30},
        {{"DA_arrow", {900, FLOOR - 16}, "kinem", {1, -1}, 180}, 0},
        {{"DB_barrel", {900, FLOOR - 20}}, 30},
        {{"DB_powder_keg", {900, FLOOR - 21}, "explosible_freezemov"}, 60},
        {{"DF_fire", {900, FLOOR - 22}, "kinem"}, 30},
        {{"DE_warrior", {900, FLOOR - 32}}, 30},
        {{"DE_warrior", {900, FLOOR - 32}, "", {1, -1}, 180}, 0},
    };
    for (const auto& [danger, cost] : cases) {
        run_on_flat({danger});
        // The second condition ends the wait for the harmless cases, where he never bounces and
        // runs on past the danger at 900.
        run_until([&] { return in_state(STATE_BOUNCE) || pos().x > 1000; });
        EXPECT_EQ(level->health, 100 - cost) << danger.cls << " at " << danger.rotation;
    }
}

TEST_F(items_test, a_turned_barrel_rolls_at_a_knight_who_comes_back) {
    run_on_flat(
        {{"DB_barrel", {40, FLOOR - 20}, "id9", {1, -1}, 180}, stretch("STL_zone", 1200, 1240)});
    // The zone at 1200 turns him round. Until then the barrel behind him must not have moved at
    // all, hence the exact comparison.
    run_until(STATE_BRAKING);
    EXPECT_EQ(item().get_body_x_pos(), 40);
    run_until(STATE_BOUNCE);
    // A positive speed is to the right, towards the knight on his way back.
    EXPECT_NEAR(item().get_vx(), 160, 15);
}

TEST_F(items_test, a_keg_blows_up_once_sets_off_its_target_and_stays_gone) {
    // The two zones send him back at either end, so he crosses the place of the keg at 900 twice
    // more after the blast. One bounce in the whole story means that it hurt him only once.
    run_on_flat({{"DB_powder_keg", {900, FLOOR - 21}, "id9_target1_explosible_freezemov"},
                 witness(),
                 stretch("STL_zone", 1600, 1640),
                 stretch("STR_zone", 20, 60)});
    run_until(STATE_BOUNCE);
    EXPECT_TRUE(object(1).activated());
    EXPECT_TRUE(hears("snd_explosion"));
    run(480);  // There, back, and past it once more.
    EXPECT_EQ(story(), "run bounce run braking run braking run");
    EXPECT_FALSE(item().get_visual()->visible());
    EXPECT_EQ(item().children().size(), 1u);  // No flame.
}

TEST_F(items_test, fire_shows_its_flame_through_its_mask_while_in_view) {
    run_on_flat({{"DF_fire_jet", {1200, 100}, "id9_kinem"}});
    EXPECT_EQ(item().get_visual()->class_name(), "jet_flame");
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(item().mask()->position(), (vec2{1200, 100 - 136}));
    // The places must rise, because each run goes on from the last in the same level.
    for (const auto& [x, seen] : {std::pair{500, false}, {1200, true}, {1800, false}}) {
        run_to(x);
        EXPECT_EQ(item().visible(), seen) << x;
    }
}

TEST_F(items_test, a_foe_rises_on_sight_and_falls_to_a_strike_and_only_zombies_count) {
    for (const std::string cls : {"DE_warrior", "DZ_zombie"}) {
        run_on_flat({strike_offer(), {cls, {1018, FLOOR - 32}, "id9_target1"}});
        // The reference is taken once and read again after the replay, so the test relies on the
        // replay keeping the same visual. The foe lies in wait on frame 3, stands on frame 1 and
        // has fallen on frame 2.
        const auto& look = dynamic_cast<display::clip&>(*item().get_visual());
        EXPECT_EQ(look.current_frame(), 3);
        run_until([&] { return look.current_frame() == 1; });
        EXPECT_TRUE(hears(cls == "DZ_zombie" ? "snd_zombie_born" : "snd_warrior_born"));
        tap_at(920);
        run(30);
        EXPECT_EQ(look.current_frame(), 2);
        EXPECT_EQ(level->health, 100);
        EXPECT_TRUE(object(1).activated());
        // The comparison counts as 1 for the zombie and 0 for the warrior.
        EXPECT_EQ(level->zombies, cls == "DZ_zombie");
        replay();
        EXPECT_EQ(look.current_frame(), 3);
    }
}

TEST_F(items_test, a_directional_activator_fires_on_sight_and_rearms_unless_once) {
    // The label, the rotation, whether it fires when he comes near, and whether it is still
    // activated once he is well past.
    const std::tuple<const char*, double, bool, bool> cases[] = {
        {"id9_target1", 0, true, false},
        {"id9_target1_once", 0, true, true},
        {"id9_target1", 180, false, false},
    };
    for (const auto& [label, rotation, fires, stays] : cases) {
        run_on_flat({stretch("DVA_zone", 1200, 1210, label, rotation), witness()});
        // The first stop, 700 units short, checks that it does not fire too early; the second is
        // 200 units short, so it fires on sight and not on touch.
        run_to(500);
        EXPECT_FALSE(object(1).activated());
        run_to(1000);
        EXPECT_EQ(object(1).activated(), fires);
        run_to(1800);
        EXPECT_EQ(item().activated(), stays);
    }
}

}  // namespace
}  // namespace test

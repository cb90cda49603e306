/*
 * Runs small scenes in a physics world and checks where bodies come to rest, what listeners hear
 * and when joints give way. Each test has the fixture's own world, in which y grows downwards and
 * gravity is 1000; helpers make bodies and add them to it, and run advances it in fixed steps, 40
 * to a second. The fixture's deque owns the bodies in the order in which they were made, and some
 * tests rely on that order to reach or destroy one.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/physics/joint.h"
#include "platform/physics/world.h"

namespace korvath::physics {
namespace {

constexpr double DT = 1.0 / 40;
constexpr tag ZONE{1};
constexpr tag VISITOR{2};
constexpr filter ONLY_SENSES{0, 0, 1, 1, true};

class physics_test : public testing::Test {
protected:
    body& box(body_type type, vec2 at, vec2 size = {20, 20}, material made_of = WOOD) {
        // A deque keeps references to its elements valid when one is added at the end; the tests
        // hold several of them at once.
        body& made = bodies.emplace_back(space, type);
        made.add_shape(shape::box(size, {}, made_of));
        made.set_position(at);
        made.add_to_world();
        return made;
    }
    body& crate(vec2 at, material made_of = WOOD) {
        return box(body_type::dynamic, at, {20, 20}, made_of);
    }
    /// Its top is at y 100.
    body& ground() { return box(body_type::static_body, {0, 150}, {4000, 100}, STEEL); }
    body& sensor(body_type type, tag label, vec2 at) {
        body& made = box(type, at);
        made.set_filter(ONLY_SENSES);
        made.set_tag(label);
        made.lock_movement(true);
        made.lock_rotation(true);
        return made;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) space.step(DT);
    }
    listener::callback note(char sign) {
        return [this, sign](body& zone, body&) {
            // A zone at x 40 is noted as +40 when a contact begins and as -40 when it ends.
            heard += sign + std::to_string(static_cast<int>(zone.position().x));
        };
    }

    // Members are destroyed from the last to the first, so the listeners and bodies go before the
    // world that they were made with.
    world space{{0, 1000}};
    std::deque<body> bodies;
    std::string heard;
    listener on_begin{space, sensing::begin, ZONE, VISITOR, note('+')};
    listener on_end{space, sensing::end, ZONE, VISITOR, note('-')};
};

TEST_F(physics_test, a_dropped_crate_comes_to_rest_and_falls_again_when_the_ground_goes) {
    body& floor = ground();
    body& dropped = crate({0, -200});
    int syncs = 0;
    dropped.set_visual_sync([&] { ++syncs; });
    // The crate falls 290, from -200 to 90, in about 0.76 of these 2 seconds and spends the rest
    // of them coming to a stop.
    run(80);
    space.sync_visuals();
    EXPECT_NEAR(dropped.position().y, 90, 0.2);
    EXPECT_EQ(dropped.velocity(), vec2{});
    // The one call of sync_visuals comes when the crate already rests, and a resting body is
    // passed over.
    EXPECT_EQ(syncs, 0);

    floor.remove_from_world();
    // Losing the floor has to wake the crate: 4 steps are 0.1 s, in which gravity gives it a speed
    // of 100.
    run(4);
    space.sync_visuals();
    EXPECT_NEAR(dropped.velocity().y, 100, 1e-6);
    EXPECT_EQ(syncs, 1);
}

TEST_F(physics_test, materials_decide_weight_bounce_and_grip) {
    ground();
    // The wood and ice crates start at rest height, so only friction slows them. The rubber one
    // falls 80 in about 16 steps, so after 17 it has just bounced, and a negative y velocity means
    // that it is rising.
    body& wood = crate({-1000, 90});
    body& ice = crate({0, 90}, ICE);
    body& rubber = crate({1000, 10}, RUBBER);
    EXPECT_DOUBLE_EQ(wood.mass(), 0.7);
    wood.set_velocity({100, 0});
    ice.set_velocity({100, 0});
    run(17);
    EXPECT_EQ(wood.velocity().x, 0);
    EXPECT_GT(ice.velocity().x, 40);
    EXPECT_LT(rubber.velocity().y, -60);
}

TEST_F(physics_test, a_thin_wall_stops_a_fast_body) {
    box(body_type::static_body, {300, 0}, {4, 400});
    body& bullet = crate({0, 0});
    // This is 60 units a step, more than the wall and the crate together (24), so a test of the
    // end positions alone could miss the wall.
    bullet.set_velocity({2400, 0});
    run(10);
    EXPECT_LT(bullet.position().x, 300);
}

TEST_F(physics_test, a_body_turns_about_its_centre_of_mass_but_is_placed_by_its_origin) {
    body lopsided(space, body_type::dynamic);
    // The turn of 90 degrees puts the centre of mass 30 below the origin. An impulse without a
    // point acts at that centre and gives no spin; the same push at the origin acts 30 above it
    // and gives a positive one.
    lopsided.add_shape(shape::circle(10, {30, 0}, WOOD));
    lopsided.set_position({0.1, 0.2});
    lopsided.set_angle(to_radians(90));
    EXPECT_EQ(lopsided.position(), (vec2{0.1, 0.2}));
    lopsided.apply_impulse({5, 0});
    EXPECT_EQ(lopsided.angular_velocity(), 0);
    lopsided.apply_impulse({5, 0}, lopsided.position());
    EXPECT_GT(lopsided.angular_velocity(), 0);
}

TEST_F(physics_test, a_locked_body_follows_its_own_velocity_through_anything) {
    ground();
    body& flier = crate({0, 50});
    body& partner = crate({0, 50});
    const joint tie = joint::pivot({flier, {}}, {partner, {}});
    flier.lock_movement(true);
    partner.lock_movement(true);
    run(20);
    // One second at 100 takes the flier from 50 to 150, deep into ground that begins at 100.
    // Gravity, the joint, the partner that it overlaps and the impulse must all leave its path
    // alone.
    flier.set_velocity({0, 100});
    flier.apply_impulse({500, 0});
    run(40);
    EXPECT_NEAR((flier.position() - vec2{0, 150}).length(), 0, 1e-6);
    EXPECT_EQ(partner.position(), (vec2{0, 50}));
}

TEST_F(physics_test, a_pair_that_senses_does_not_collide_though_each_rests_on_the_ground) {
    // Without a sensor group the ground is not sensed, so lower still collides with it although it
    // is a sensor. upper falls through lower to the same height; resting on top of it, it would
    // stand at 70.
    ground().set_filter({.sensor_group = 0});
    body& lower = crate({0, 90});
    body& upper = crate({0, 50});
    lower.set_filter({.is_sensor = true});
    run(40);
    EXPECT_NEAR(lower.position().y, 90, 0.2);
    EXPECT_NEAR(upper.position().y, 90, 0.2);
}

TEST_F(physics_test, listeners_hear_each_contact_once_and_ends_before_beginnings) {
    sensor(body_type::kinematic, ZONE, {40, 0});
    sensor(body_type::dynamic, ZONE, {0, 0});
    body& visitor = sensor(body_type::kinematic, VISITOR, {0, 0});
    for (listener* each : {&on_begin, &on_begin, &on_end}) each->enable(true);
    run(20);
    // At this speed one step covers 40 units: the visitor leaves the first zone and enters the
    // second in the same step, and -0 has to come before +40.
    visitor.set_velocity({40 / DT, 0});
    run(1);
    visitor.remove_from_world();
    run(2);
    EXPECT_EQ(heard, "+0-0+40-40");
    EXPECT_EQ(space.listener_count(), 2u);
}

TEST_F(physics_test, sensing_goes_by_shape_not_by_bounds) {
    // Turned by 45 degrees, the zone reaches 14.1 along the axes. The visitor's near corner, (10,
    // 10), is inside the zone's bounds but outside the diamond; from (20, 0) its left side, at x
    // 10, cuts off the diamond's tip.
    sensor(body_type::dynamic, ZONE, {0, 0}).set_angle(to_radians(45));
    body& visitor = sensor(body_type::dynamic, VISITOR, {20, 20});
    on_begin.enable(true);
    run(1);
    EXPECT_EQ(heard, "");
    visitor.set_position({20, 0});
    run(1);
    EXPECT_EQ(heard, "+0");
}

TEST_F(physics_test, nothing_is_heard_of_a_destroyed_body_or_a_forgotten_contact) {
    body& visitor = sensor(body_type::dynamic, VISITOR, {0, 0});
    sensor(body_type::dynamic, ZONE, {1, 0});
    sensor(body_type::dynamic, ZONE, {2, 0});
    // The visitor was made first, so pop_back destroys the zone at 2 while its contact is still to
    // be told, and on_begin hears of the zone at 1 alone.
    listener destroyer(space, sensing::begin, ZONE, VISITOR,
                       [&](body&, body&) { bodies.pop_back(); });
    for (listener* each : {&destroyer, &on_begin, &on_end}) each->enable(true);
    run(2);
    visitor.set_position({500, 0});
    // on_end is enabled, so the visitor's jump would be heard as -1 if the contact were not
    // forgotten before the next step.
    space.forget_history();
    run(1);
    EXPECT_EQ(heard, "+1");
}

TEST_F(physics_test, a_box_query_finds_what_would_collide_and_is_accepted) {
    ground();
    sensor(body_type::kinematic, ZONE, {0, 0});
    const auto any = [](const body&) { return true; };
    // The first box spans y 95 to 105 and reaches the ground at 100. The last one ends at 99 and
    // meets only the sensor, which does not collide.
    EXPECT_TRUE(space.any_body_in({0, 95, 10, 10}, {}, any));
    EXPECT_FALSE(space.any_body_in({0, 95, 10, 10}, {}, [](const body&) { return false; }));
    EXPECT_FALSE(space.any_body_in({0, 0, 10, 99}, {}, any));
}

TEST_F(physics_test, a_pivot_holds_a_pendulum_and_breaks_only_above_its_limit) {
    body& beam = box(body_type::static_body, {0, 0});
    body& swinging = crate({100, 0});
    body& held = crate({0, 5});
    body& dropped = crate({0, 200});
    // The anchor 100 to the left of the crate puts the pivot on the beam. Half a swing takes about
    // 1.2 s, so after 1 s the crate is far out on the other side.
    const joint swing = joint::pivot({beam, {}}, {swinging, {-100, 0}}, {spring{30, 10}});
    // A wood crate weighs 0.7 * 1000 = 700, between the two limits: 800 holds it and 600 breaks.
    // The broken joint no longer counts in the world, which leaves two of the three.
    const joint strong = joint::pivot({beam, {0, 5}}, {held, {}}, {spring{30, 10}, 800});
    const joint weak = joint::pivot({beam, {0, 200}}, {dropped, {}}, {spring{30, 10}, 600});
    run(40);
    EXPECT_NEAR(swinging.position().length(), 100, 1);
    EXPECT_LT(swinging.position().x, -50);
    EXPECT_NEAR(held.position().y, 5, 0.1);
    EXPECT_FALSE(strong.broken());
    EXPECT_TRUE(weak.broken());
    EXPECT_EQ(space.joint_count(), 2u);
}

TEST_F(physics_test, a_joint_rests_while_a_body_is_away_and_ends_with_it) {
    body& beam = box(body_type::static_body, {0, 0});
    body& load = crate({0, 0});
    const joint tie = joint::pivot({beam, {}}, {load, {}});
    // Taking the body out only rests the joint, which holds again once the body is back.
    // Destroying the body ends it for good, and tie, which outlives the body, then reports itself
    // broken.
    load.remove_from_world();
    EXPECT_EQ(space.joint_count(), 0u);
    load.add_to_world();
    run(20);
    EXPECT_NEAR(load.position().y, 0, 0.01);
    bodies.pop_back();
    EXPECT_TRUE(tie.broken());
    EXPECT_EQ(space.joint_count(), 0u);
}

TEST_F(physics_test, a_pulley_lets_the_heavy_side_lift_the_light_one_by_its_ratio) {
    body& beam = box(body_type::static_body, {0, -500});
    body& light = crate({-100, 0});
    body& heavy = crate({100, 0}, STEEL);
    // Each side hangs 500 below the beam, so 500 + 2 * 500 = 1500 is exactly the upper limit. When
    // the heavy side sinks 30, the light one rises 60; to sink at all it has to weigh more than
    // twice as much.
    const joint tie = joint::pulley({{beam, {-100, 0}}, {light, {}}},
                                    {{beam, {100, 0}}, {heavy, {}}}, 2, 0, 1500, {spring{30, 10}});
    run(20);
    EXPECT_GT(heavy.position().y, 30);
    EXPECT_NEAR(light.position().y, -2 * heavy.position().y, 1);
}

TEST_F(physics_test, a_replay_is_the_first_play_bit_for_bit) {
    ground();
    for (int i = 0; i < 12; ++i) crate({});
    const joint tie = joint::pivot({bodies[1], {15, 0}}, {bodies[2], {-15, 0}}, {spring{}});
    const auto play = [&](int steps) {
        // bodies[0] is the ground, so the crates are 1 to 12. Each play gives them the same start,
        // such as (12, -100) for crate 4.
        for (int i = 1; i <= 12; ++i) {
            bodies[i].set_angle(i);
            bodies[i].set_position({i % 3 * 12.0, i * -25.0});
            bodies[i].set_velocity({});
            bodies[i].set_angular_velocity(0);
        }
        // Contacts remembered from the play before would otherwise enter the first steps of this
        // one.
        space.forget_history();
        run(steps);
        std::vector<vec2> places;
        for (const body& each : bodies) places.push_back(each.position());
        return places;
    };
    const auto first = play(200);
    EXPECT_EQ(play(200), first);
    // Stops part of the way, so that the next play follows a different state from the one that a
    // full play leaves.
    play(37);
    EXPECT_EQ(play(200), first);
}

TEST_F(physics_test, outlines_follow_their_bodies_until_the_world_is_cleared) {
    sensor(body_type::kinematic, ZONE, {100, 50});
    on_begin.enable(true);
    const auto drawn = space.outlines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(drawn[0].solid);
    EXPECT_EQ(drawn[0].points, (std::vector<vec2>{{110, 60}, {90, 60}, {90, 40}, {110, 40}}));
    space.clear();
    EXPECT_EQ(space.body_count() + space.listener_count(), 0u);
}

}  // namespace
}  // namespace korvath::physics

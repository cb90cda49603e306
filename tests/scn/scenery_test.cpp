/*
 * Checks what surrounds the physics: decor, hints, the camera, the background and effects.
 * Messages switch decor and hints on, frames move them, and taps close hints. The camera is driven
 * by hand through update() and sets the position of the scene root, from which the far layer
 * follows. Pauses and resets come in the middle of running effects, to show what stops, what waits
 * and what goes on.
 */
#include "app/screen.h"
#include "platform/base/error.h"
#include "scn/background_object.h"
#include "scn/game_camera.h"
#include "stage_set.h"

namespace test {
namespace {

// The first child is the picture; a fireball has a further one, which its test takes from the
// back.
display::node& picture_of(stage_set& set, int id) {
    return *set.object<base_object>(id).children().front();
}

// Being visible is not enough, since a node may have been taken off the stage without being
// hidden.
bool shows(const display::node& picture) {
    return picture.visible() && picture.on_stage();
}

// Only the 20 frames outside the pause count, at 9.6 pixels each, or 4.8 with mtime5. The flock
// turned by 180 degrees flies to the right and is mirrored instead of upside down.
TEST(decor, a_flock_crosses_the_screen_its_way_and_waits_in_a_pause) {
    stage_set set(put("IDB_bats", "id1", 700, 100) +
                  put("IDB_bats", "id2_mtime5", 0, 100, "rotate(180)"));
    for (const int id : {1, 2}) set.send(id);
    set.run(10);
    set.scene->freeze_scene(true);
    set.run(10);
    set.scene->freeze_scene(false);
    set.run(10);
    EXPECT_NEAR(picture_of(set, 1).x(), 700 - 20 * 9.6, 1e-6);
    EXPECT_NEAR(picture_of(set, 2).x(), 20 * 4.8, 1e-6);
    EXPECT_EQ(picture_of(set, 2).placement().scale, (vec2{-1, 1}));
    EXPECT_TRUE(set.hears("snd_bat_flapping_wings"));
    // Makes 101 moving frames. The fast flock has covered its 960 pixels after 100 of them and is
    // gone; the slow one is halfway.
    set.run(81);
    EXPECT_FALSE(shows(picture_of(set, 1)));
    EXPECT_TRUE(shows(picture_of(set, 2)));
}

TEST(decor, a_fireball_lands_after_20_frames_unless_the_level_is_reset) {
    stage_set set(put("IDF_blast", "id1_target2_deact", 300, 400, "rotate(180)") +
                  put("probe", "id2"));
    const auto& fireball = *set.object<base_object>(1).children().back();
    set.send(1);
    // The fall starts at a fixed offset from the authored place and at a fixed angle, which the
    // rotate(180) of the item does not change.
    EXPECT_EQ(fireball.position(), (vec2{300 - 247, 400 - 483}));
    EXPECT_EQ(fireball.rotation(), -26);
    // The target is told at the landing and not at the start, and it hears "on" in spite of the
    // deact key.
    EXPECT_EQ(set.watch(22), lines{"20: on"});
    EXPECT_TRUE(shows(picture_of(set, 1)) && !shows(fireball));
    EXPECT_NE(set.scene->position(), vec2{});

    set.send(1);
    // The reset comes halfway through the fall, so neither the landing nor its message may follow.
    set.run(10);
    set.replay();
    EXPECT_EQ(set.watch(30), lines{});
    EXPECT_FALSE(shows(picture_of(set, 1)) || shows(fireball));
}

TEST(decor, lightning_flickers_at_one_place_of_the_screen_until_it_ends_or_is_reset) {
    stage_set set(put("IDL_bolt", "id1", 300, 100));
    const auto flashes = [&](int frames) {
        int count = 0;
        for (; frames > 0; --frames) {
            set.run();
            count += shows(picture_of(set, 1));
        }
        return count;
    };
    set.send(1);
    // The scene is scrolled by -120 while the bolt runs, so its picture has to move to 420 to stay
    // at 300 on the screen.
    set.scene->get_scene_root().set_x(-120);
    // The flicker is random. The wide range only demands that the bolt is neither dark nor lit
    // nearly all the time.
    EXPECT_NEAR(flashes(19), 10, 8);
    EXPECT_EQ(picture_of(set, 1).x(), 420);
    // Sent while the bolt is still running, so it is ignored: nothing flashes afterwards. The next
    // one finds it finished and starts it again.
    set.send(1);
    EXPECT_EQ(flashes(20), 0);
    set.send(1);
    EXPECT_GT(flashes(10), 0);
    set.replay();
    EXPECT_EQ(flashes(20), 0);
}

TEST(decor, a_sign_pops_up_each_time_and_a_lamp_and_an_arch_play_until_the_reset) {
    stage_set set(put("IDH_sign", "id1") + put("IDS_lamp", "id2_snda30") + put("IDW_arch", "id2"));
    const auto sign = picture_of(set, 1).self();
    for (const bool on : {true, false, true}) {
        set.send(1, on);
        set.run(15);
        EXPECT_EQ(shows(*sign), on);
    }
    const auto& lamp = dynamic_cast<display::clip&>(picture_of(set, 2));
    // The arch shares id 2 with the lamp, so it is taken from the end of the list of objects.
    const auto& arch = dynamic_cast<display::clip&>(*set.scene->objects().back()->children()[0]);
    set.send(2);
    // Switching off stops neither of them; only the reset does.
    set.send(2, false);
    EXPECT_TRUE(lamp.require_child<display::clip>("anm")->playing() && arch.playing());
    EXPECT_TRUE(set.hears("snd_switch_turn"));
    set.replay();
    EXPECT_EQ(lamp.current_frame(), 1);
    EXPECT_FALSE(shows(*sign) || arch.playing());
}

// The first hint holds the game until a tap at some place of the screen. Fourteen frames later it
// has shrunk, lets go and opens its target, whose hold is noted twice.
TEST(hints, any_tap_pops_one_out_and_the_button_closes_the_next) {
    stage_set set(put("HLP_plain", "id1_tween_click_target2") + put("HLP_closable", "id2_center"));
    set.send(1);
    set.run(20);
    EXPECT_EQ(set.news(), lines{"hold 1"});
    set.tap(500, 400);
    EXPECT_EQ(set.watch(20), (lines{"14: free 1", "14: hold 2", "14: hold 2"}));
    EXPECT_FALSE(shows(*set.object<help_object>(1).get_img()));
    // The middle of the closable hint does not react; only its button at x 370 does.
    set.tap(320, 240);
    EXPECT_EQ(set.news(), lines{});
    set.tap(370, 240);
    EXPECT_EQ(set.news(), (lines{"free 2", "done 2"}));
    EXPECT_TRUE(set.scene->get_foreground_root().children().empty());
}

TEST(hints, the_button_moves_to_the_latest_and_leaves_the_earlier_without_one) {
    stage_set set(put("HLP_closable", "id1_center") + put("HLP_closable", "id2_center"));
    set.send(1);
    set.send(2);
    set.news();
    // The second tap hits the place where the button was. It closes nothing, because the earlier
    // hint did not get its button back.
    for (int tap = 0; tap < 2; ++tap) set.tap(370, 240);
    EXPECT_EQ(set.news(), (lines{"free 2", "done 2"}));
    EXPECT_TRUE(shows(*set.object<help_object>(1).get_img()));
}

// Without the click key the hint holds the game only while it grows, for 14 frames, and then stays
// on view. Switching it off reports the same end once more after it has shrunk.
TEST(hints, a_message_lets_the_game_go_on_and_stays_until_it_is_switched_off) {
    stage_set set(put("HLP_plain", "id1_center_tween"));
    const auto& picture = *set.object<help_object>(1).get_img();
    set.send(1);
    EXPECT_EQ(set.watch(20), (lines{"1: hold 1", "14: free 1", "14: done 1"}));
    EXPECT_TRUE(shows(picture));
    set.send(1, false);
    EXPECT_EQ(set.watch(20), (lines{"14: free 1", "14: done 1"}));
    EXPECT_FALSE(shows(picture));
}

TEST(hints, nothing_of_the_last_play_arrives_after_a_reset) {
    stage_set set(put("HLP_plain", "id1_tween") + put("HLP_plain", "id1_click"));
    set.send(1);
    // Stops while one hint is still growing and the other waits for a tap, so both kinds of late
    // event could arrive.
    set.run(5);
    set.replay();
    set.tap(10, 10);
    EXPECT_EQ(set.watch(30), lines{});
    EXPECT_TRUE(set.scene->get_foreground_root().children().empty());
}

TEST(hints, the_eleventh_is_closed_at_once) {
    std::string level;
    for (int i = 0; i < 11; ++i) level += put("HLP_plain", "id1");
    stage_set set(level);
    // One message opens them all by their common id. Ten stay on show, and the last one reports
    // that it is done without a single frame being run.
    set.send(1);
    EXPECT_EQ(set.scene->get_foreground_root().children().size(), 10u);
    EXPECT_EQ(set.news().back(), "done 1");
}

TEST(hints, signs_are_announced_with_their_way_up_and_panels_at_rest) {
    stage_set set(put("HLP_plain", "id1_tween") + put("HLP_plain", "id2") + put("IDH_sign", "id3"));
    lines announced;
    handler<const display::node&, display::stage::showing> note(
        [&](const display::node& soon, display::stage::showing how) {
            const bool growing = how == display::stage::showing::growing;
            announced.push_back(soon.class_name() + (growing ? " growing" : ""));
        });
    note.listen(set.stage->on_prepare_node);
    // The constructor has already built the level, so it is built once more for the handler to
    // hear the announcements.
    set.load();
    EXPECT_EQ(announced, (lines{"HLP_plain", "HLP_plain", "IDH_sign growing"}));
}

/// A camera on a probe in a level of three frames, before a background with four clouds.
struct outdoors : stage_set {
    outdoors()
        : stage_set(put("probe", "id1", 224, 240),
                    define("hills", box("", 1000, 100, 500, 50)) +
                        define("view", put("hills", "sky") + put("pose", "cloud1", -70, 0) +
                                           put("pose", "cloud2", 100, 168) +
                                           put("pose", "cloud3", 100, 400) + put("pose", "cloud4") +
                                           put("hills", "layer", 0, 300)) +
                        define("overcast", put("hills", "cloud"))) {
        // The area is three screens of 640 wide and exactly one high, so the camera can scroll
        // only sideways.
        camera->set_active_area({0, 0, 1920, 480});
        camera->set_target(&object(1));
        scene->get_scene_root().add_child(camera);
        background->init(*game_utils::create_sprite("view"));
    }

    // The root moves against the camera: a scroll of 160 to the right gives an x of -160.
    vec2 scroll_after(double dt) {
        camera->update(dt);
        return scene->get_scene_root().position();
    }

    std::shared_ptr<game_camera> camera =
        std::make_shared<game_camera>(vec2{640, 480}, 8, 50, vec2{96, 0});
    std::shared_ptr<background_object> background = std::make_shared<background_object>();
};

TEST(camera, bounds_its_lag_catches_up_and_looks_ahead) {
    outdoors set;
    // 224 plus the look-ahead of 96 is 320, the middle of the screen, so nothing scrolls.
    EXPECT_EQ(set.scroll_after(0.025), vec2{});
    set.object(1).set_pos({424, 240});
    // The target is now 200 ahead. The lag is cut to 50, and then a share of 8 * 0.025 of it is
    // made up: 150 + 10 = 160. The next step closes a fifth of the remaining 40, which is 8.
    EXPECT_EQ(set.scroll_after(0.025).x, -160);
    EXPECT_EQ(set.scroll_after(0.025).x, -168);
    set.camera->set_target_x_direction(-1);
    // A step of a whole second closes the lag completely: 200 - 14.4 is 185.6, which is rounded to
    // 186.
    EXPECT_EQ(set.scroll_after(1).x, -186);  // The look-ahead has shrunk by 7.5 % of 192.
}

TEST(camera, stays_in_its_area_and_slides_the_far_layer_from_end_to_end) {
    outdoors set;
    const auto& layer = *set.background->children().back();
    set.object(1).set_pos({5000, 900});
    // The scroll ends at 1920 - 640 = 1280, and there the far layer has reached its own end.
    EXPECT_EQ(set.scroll_after(1), (vec2{-1280, 0}));
    EXPECT_EQ(layer.position(), (vec2{800 - 1000, 300}));
    // An area as wide as the screen, or of no width, leaves no way to scroll. The layer then has
    // to stay at its start, since there is no range to take a share of.
    for (const double width : {640, 0}) {
        set.camera->set_active_area({0, 0, width, 480});
        EXPECT_EQ(set.scroll_after(1), vec2{});
        EXPECT_EQ(layer.x(), 0);
    }
}

TEST(background, three_clouds_drift_by_their_height_and_wrap) {
    outdoors set;
    // The sky, three clouds and the far layer. The fourth cloud is not built but listed as
    // dropped.
    ASSERT_EQ(set.background->children().size(), 5u);
    const auto cloud_x = [&](int n) { return set.background->children()[n]->children()[0]->x(); };
    set.run(40);
    // The cloud at y 0 drifts 30 pixels in one second, the one at 168 about 21, and the one at 400
    // stands still.
    EXPECT_NEAR(cloud_x(1), -100, 1e-6);
    EXPECT_NEAR(cloud_x(2), 100 - 21.2, 0.02);
    EXPECT_EQ(cloud_x(3), 100);
    // Two more frames carry the first cloud past -100, and it comes in again at 800.
    set.run(2);
    EXPECT_NEAR(cloud_x(1), 800, 1);
    set.background->reset();
    EXPECT_EQ(cloud_x(1), -70);
    EXPECT_EQ(set.scene->dropped_items().back().props, "cloud4");
}

TEST(background, a_cloud_without_a_raster_copy_is_a_fault_of_its_background) {
    outdoors set;
    // The fixture has already set up a background, which is taken down before another one is
    // tried.
    set.background->deinit();
    try {
        set.background->init(*game_utils::create_sprite("overcast"));
        ADD_FAILURE();
    } catch (const fatal_error& fault) {
        EXPECT_STREQ(fault.what(),
                     R"(overcast: needs a raster copy, but "hills" is not in ALL_CLIPS)");
    }
}

// The unknown class is ignored, and so is the second burst while the first one runs, which leaves
// one child. The low frame rate must not change how many frames the burst lasts, and the second
// round shows that it can be started again once it is over.
TEST(effects, a_burst_runs_once_at_a_time_by_the_fixed_step_even_through_a_reset) {
    stage_set set(put("probe"));
    auto& layer = set.scene->get_foreground_root();
    set.stage->set_frame_rate(4);
    for (int use = 0; use < 2; ++use) {
        for (const char* cls : {"unknown", "fxpuff", "fxpuff"}) {
            set.scene->start_fx(cls, {7, 9}, &layer);
        }
        // A burst belongs to no object of the level, so the reset leaves it running.
        set.replay();
        set.run(3);
        ASSERT_EQ(layer.children().size(), 1u);
        EXPECT_EQ(layer.children()[0]->position(), (vec2{7, 9}));
        set.run(2);
        EXPECT_TRUE(layer.children().empty());
    }
}

TEST(effects, a_trail_leaves_particles_where_its_target_was_until_they_end) {
    stage_set set(put("probe"));
    const auto target = std::make_shared<display::node>();
    const auto trail = std::make_shared<game_trail_fx>(
        "gesture", game_trail_fx::emitter{.particles = 3, .births_per_second = 10, .scatter = 10});
    trail->set_target(target);
    trail->start();
    for (int step = 1; step <= 4; ++step) {
        target->set_x(100 * step);
        // At 10 births a second, 0.11 s is enough for one particle in each step. The result false
        // means that the trail is not finished.
        EXPECT_FALSE(trail->update(0.11));
    }
    ASSERT_EQ(trail->children().size(), 3u);
    // The particles stay near 200, 300 and 400, within the scatter of 10, and do not follow the
    // target.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(trail->children()[i]->x(), 200 + 100 * i, 10);
    // The particles end with the frames of the stage, without a further call of update() from
    // here.
    set.run(7);
    EXPECT_TRUE(trail->children().empty());
}

}  // namespace
}  // namespace test

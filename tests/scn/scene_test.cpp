/*
 * Checks how a level is built from its items, how messages and timers travel through it, and that
 * it can be replayed and unloaded. The early tests use tiny levels and compare what was dropped,
 * reported or thrown. The last two build one level with many kinds of object, play it by a fixed
 * script and compare complete traces of body poses, or look for objects, joints and handlers that
 * outlive the unloading. There the random generator is seeded before each play, since the traces
 * must match exactly.
 */
#include "platform/base/error.h"
#include "platform/base/random.h"
#include "scn/joints.h"
#include "stage_set.h"

namespace test {
namespace {

// Groups count from 1 in the order of the level, and each has 65536 ids to itself: id 6 of the
// second group is 131078.
constexpr int in_group(int group, int id) {
    return group * 65536 + id;
}

// Positions add up: 100 + 20 and 10 + 1 give (120, 11). The probe with the tag X has the same id 5
// outside the groups, and its silence shows that the relay stays within its own group.
TEST(scene_building, groups_offset_their_items_and_keep_their_ids_apart) {
    stage_set set(
        put("GRP_pair", "", 100, 10) + put("GRP_pair", "", 300, 10) + put("probe", "id5_tagX"),
        define("GRP_pair", put("probe", "id5", 20, 1) + put("PT_", "id6", 40) +
                               put("T_", "id0_target5_action3")));
    for (int build = 0; build < 2; ++build) {
        EXPECT_EQ(set.object(in_group(1, 5)).get_body_pos(), (vec2{120, 11}));
        EXPECT_EQ(set.object<point_obj>(in_group(2, 6)).get_pos(), (vec2{340, 10}));
        set.send(in_group(2, 0));
        EXPECT_EQ(set.news(), (lines{"3", "on"}));
        // Builds the level anew. The numbering of the groups must start again from 1, or the ids
        // above would find nothing.
        set.load();
    }
}

// Groups that are turned or lie within another group are dropped, as are joints and controllers
// whose target does not exist. The three bodies left are the probe in GRP_outer, DS_dud, which
// loses only its faulty child, and the last probe.
TEST(scene_building, lists_what_it_drops_and_builds_the_rest) {
    stage_set set(put("mystery", "a") + put("GRP_inner", "b", 0, 0, "rotate(0.5)") +
                      put("GRP_outer") + put("DS_dud") + put("IDW_arch", "delay1") +
                      put("T_", "delay1") + put("JP_", "target1_targetb9") +
                      put("MCL_", "target9") + put("probe", "id1"),
                  define("mystery", box("", 2, 2)) + define("GRP_inner", put("probe")) +
                      define("GRP_outer", put("GRP_inner", "c") + put("probe")) +
                      define("DS_dud", put("wall", "struct_fx_fxnone")));
    lines dropped;
    for (const auto& item : set.scene->dropped_items()) {
        dropped.push_back(item.cls + " " + item.props);
    }
    EXPECT_EQ(dropped, (lines{"mystery a", "GRP_inner b", "GRP_inner c", "wall struct_fx_fxnone",
                              "IDW_arch delay1", "JP_ target1_targetb9", "MCL_ target9"}));
    EXPECT_EQ(set.world.body_count(), 3u);
}

TEST(scene_building, faulty_data_names_the_level_the_class_and_what_is_missing) {
    stage_set set(put("probe", "id1"),
                  define("ST_raw", box("box", 2, 2)) + define("DS_hollow", put("pose", "idle")) +
                      define("DS_raw", put("ST_raw", "struct")) +
                      define("GRP_g", put("ST_raw", "id3")) +
                      define("lev_a", put("probe") + put("GRP_g")) +
                      define("lev_b", put("DS_hollow")) + define("lev_c", put("DS_raw")));
    // The message gives the path from the level down to the faulty class, and the item with its
    // keys where a group holds it.
    const std::pair<const char*, const char*> faults[] = {
        {"lev_a",
         R"(lev_a: GRP_g: ST_raw "id3": needs a raster copy, but "ST_raw" is not in ALL_CLIPS)"},
        {"lev_b", R"(lev_b: DS_hollow: needs a child named "struct")"},
        {"lev_c", R"(lev_c: DS_raw: needs a raster copy, but "ST_raw" is not in ALL_CLIPS)"}};
    for (const auto& [level, message] : faults) {
        try {
            // In lev_a a sound probe comes before the fault, so the build stops halfway. The good
            // level loaded afterwards must not suffer from what was begun.
            set.load(level);
            ADD_FAILURE() << level;
        } catch (const fatal_error& fault) {
            EXPECT_STREQ(fault.what(), message);
        }
        set.load();
        EXPECT_TRUE(set.scene->get_object_by_id(1));
    }
}

// The casts to references throw if a node is of the wrong type, while those to pointers give null.
// With rastr, the picture in the row becomes an animation and the relay beside it does not.
TEST(scene_building, decor_goes_to_its_layer_and_only_some_of_it_plays) {
    stage_set set(put("BD_torch") + put("BCK_flag") + put("BD_row", "rastr") + put("FD_torch"),
                  define("BD_row", put("pose") + put("T_")));
    const auto& behind = set.scene->get_background_root().children();
    ASSERT_EQ(behind.size(), 3u);
    EXPECT_TRUE(dynamic_cast<animation&>(*behind[0]).playing());
    EXPECT_TRUE(dynamic_cast<display::clip&>(*behind[1]).playing());
    EXPECT_TRUE(dynamic_cast<animation*>(behind[2]->children()[0].get()));
    EXPECT_FALSE(dynamic_cast<animation*>(behind[2]->children()[1].get()));
    EXPECT_FALSE(
        dynamic_cast<animation&>(*set.scene->get_foreground_root().children().at(0)).playing());
}

// Of the two markers, one finds nobody and the other lies in a group, yet it reaches both probes
// of the level with id 1. Each of them gets the action first and then the activation.
TEST(messages, reach_every_object_with_the_id_and_the_scene_as_zero) {
    stage_set set(put("probe", "id1_tagA") + put("probe", "id1_tagB") + put("probe", "id0_tagZ") +
                      put("probe", "tagN") + put("LEV_", "target7") + put("GRP_marker"),
                  define("lev_bare", put("probe", "id1")) +
                      define("GRP_marker", put("LEV_", "target1_action9")));
    EXPECT_TRUE(set.scene->start_level());
    EXPECT_EQ(set.news(), (lines{"A 9", "A on", "B 9", "B on"}));
    // Id 0 stands for the scene, but an object authored with id 0 hears the message too. NO_ID
    // reaches nobody, not even the probe that has no id.
    set.act(0, CONST_ACTION_LEVEL_FAILED);
    set.send(NO_ID);
    EXPECT_EQ(set.news(), (lines{"failed", "Z 2"}));
    set.load("lev_bare");
    // Without a marker there is nothing to start, and the call says so.
    EXPECT_FALSE(set.scene->start_level());
}

TEST(messages, a_ring_of_relays_ends) {
    stage_set set(put("T_", "id1_target2") + put("T_", "id2_target1_deact") + put("probe", "id1"));
    set.send(1);
    // The first relay passes the message on before the probe gets it. The second relay answers
    // with "off" to id 1, where the first one, still busy, ignores it and the probe notes it. Only
    // then does the original "on" arrive.
    EXPECT_EQ(set.news(), (lines{"off", "on"}));
}

// The times lie between two steps, so that rounding does not choose the frame.
TEST(activation, follows_the_cycle_of_its_keys) {
    // A step is 25 ms, so 0.49 s ends on the 20th and 0.24 s on the 10th. In the full loop that
    // gives 1, 1 + 10, 11 + 20 and 31 + 10. An automatic start does not wait for its first delay,
    // and a loop without a delay reports "on" only once.
    const struct {
        std::string props;
        bool started;
        lines expected;
    } cases[] = {
        {"delay0.49", true, {"20: on"}},
        {"work0.24", true, {"1: on", "10: off"}},
        {"delay0.49_work0.24", true, {"20: on", "30: off"}},
        {"auto_delay2", false, {"1: on"}},
        {"auto_loop_delay0.49_work0.24", false, {"1: on", "11: off", "31: on", "41: off"}},
        {"auto_loop_work0.49", false, {"1: on", "21: off", "41: off"}},
    };
    for (const auto& [props, started, expected] : cases) {
        stage_set set(put("probe", "id1_" + props));
        for (int play = 0; play < 2; ++play) {
            // The automatic ones must start by themselves, in the second play too.
            if (started) set.send(1);
            EXPECT_EQ(set.watch(50), expected) << props;
            set.replay();
        }
    }
}

TEST(activation, a_running_delay_ignores_messages_and_waits_while_the_scene_is_frozen) {
    stage_set set(put("T_", "id1_target2_delay0.49") + put("probe", "id2"));
    set.send(1);
    set.run(10);
    // Neither message may cancel or restart the delay. Ten of its 20 steps are done, the frozen
    // frames do not count, and so it ends 10 frames after the thaw.
    set.send(1, false);
    set.send(1);
    set.scene->freeze_scene(true);
    EXPECT_EQ(set.watch(30), lines{});
    set.scene->freeze_scene(false);
    EXPECT_EQ(set.watch(30), lines{"10: on"});
}

TEST(shake, lasts_19_frames_cannot_be_lengthened_and_ends_at_a_reset) {
    stage_set set(put("probe"));
    int shaken = 0;
    set.scene->screen_shake(true);
    for (int frame = 0; frame < 40; ++frame) {
        // Comes while the first shake still runs, and asks for a much longer one. It must change
        // nothing.
        if (frame == 10) set.scene->screen_shake(true, 5, 100);
        set.run();
        shaken += set.scene->position() != vec2{};
        EXPECT_LE(std::abs(set.scene->x()), 5);
    }
    EXPECT_EQ(shaken, 19);

    set.scene->screen_shake(true);
    set.run();
    set.replay();
    // One more frame, so that a shake which outlived the reset would show.
    set.run();
    EXPECT_EQ(set.scene->position(), vec2{});
}

/// One object of every kind, with most of them set going by the "LEV_" marker.
std::string every_kind() {
    // Many items share id 1, so the single message of the marker sets them off together.
    std::string level =
        put("LEV_", "target1") + put("BD_torch") + put("BCK_flag") + put("FD_torch");
    for (const char* cls :
         {"IDW_arch", "IDH_sign", "IDS_lamp", "IDL_bolt", "IDB_bats", "IDF_blast"}) {
        level += put(cls, "id1", 300, 100);
    }
    // Ids are shared on purpose: 8 is both joints and 9 both crates above the lift, so one action
    // of the script hits the pair. The pivot, the pulley, the stacked crates and the slab with a
    // crate on it all feed contacts and joints into the trace.
    return level + put("JP_", "id8_target2_targetb3_bforce9000", 100, 100) +
           put("JL_", "id8_target20_targetb21_targetc2_ancha22_anchb23_anchc24_anchd25_max260") +
           put("ST_floor", "id2", 500, 400) + put("DN_crate", "id3", 140, 100) +
           put("DN_odd", "id20", 700, 200) + put("DN_crate", "id21", 800, 200) +
           put("PT_", "id22", 700, 80) + put("PT_", "id23", 800, 200) +
           put("PT_", "id24", 700, 200) + put("PT_", "id25", 800, 80) +
           put("MCL_", "id1_target4_mdir2_mdist80_mtime1_smooth") +
           put("MO_lift", "id4_kinem", 200, 380) + put("DN_crate", "id9", 203, 350) +
           put("DN_crate", "id9", 209, 320, "rotate(20)") + put("MD_ram", "id5_target3", 400, 200) +
           put("MCR_", "id1_target5_mdir1_mdist90_mtime0.5_acta") +
           put("DS_wall", "id6", 240, 300) + put("FB_slab", "id1", 560, 100) +
           put("DN_crate", "", 560, 80) + put("HLP_closable", "id1_tween_target7") +
           put("HLP_plain", "id7_click") + put("GRP_fuses");
}

// The relay fires by itself inside a group, where it finds the probe with id 1 of that group.
const std::string FUSES = define("GRP_fuses", put("T_", "auto_target1") + put("probe", "id1"));

/// Plays roughly, and gives every body's pose on every frame.
std::vector<double> play(stage_set& set, int frames) {
    std::vector<double> trace;
    // Must come before the start, so that each play draws the same random numbers.
    random::seed(1);
    set.scene->start_level();
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == 5) set.act(6, CONST_ACTION_DEBRIS);
        if (frame == 35) set.act(5, CONST_ACTION_AUTO_AIMING_ON);
        if (frame == 45) set.act(8, CONST_ACTION_BREAK_JOINT);
        if (frame == 50) set.act(9, CONST_ACTION_DISABLE_MOVE);
        if (frame == 60) set.act(5, CONST_ACTION_DEATH);
        set.run();
        // Asks for the objects anew on each frame, since debris joins the scene and leaves it. An
        // extra or missing piece changes the length of the trace and so the comparison too.
        for (const auto& object : set.scene->objects()) {
            if (const auto* body = dynamic_cast<base_phys_object*>(object.get())) {
                trace.insert(trace.end(),
                             {body->get_body_x_pos(), body->get_body_y_pos(), body->get_angle()});
            }
        }
    }
    return trace;
}

TEST(whole_level, a_replay_is_the_first_play_bit_for_bit_wherever_the_last_one_ended) {
    stage_set set(every_kind(), FUSES);
    ASSERT_TRUE(set.scene->dropped_items().empty());
    const auto first = play(set, 120);
    // The cuts fall on different states: just after the start, during the wall's burst that begins
    // on frame 5, after its debris has been thrown, and after the ram's death on frame 60.
    for (const int cut : {0, 8, 33, 70}) {
        set.replay();
        play(set, cut);
        set.replay();
        // Compares with == inside EXPECT_TRUE, since EXPECT_EQ would print both long traces on a
        // failure.
        EXPECT_TRUE(play(set, 120) == first) << "after a play of " << cut << " frames";
    }
}

TEST(whole_level, unloading_at_any_moment_leaves_nothing_behind) {
    stage_set set(every_kind(), FUSES);
    set.scene->finalize();
    // Counted with no level loaded, as the number to which each unloading must return.
    const auto idle_handlers = set.stage->on_frame.handler_count();
    for (int frames = 0; frames < 90; frames += 3) {
        set.load();
        play(set, frames);
        // Every other round unloads straight after a reset instead of in the middle of a play.
        if (frames % 2) set.replay();
        const auto& objects = set.scene->objects();
        // Weak pointers do not keep the objects alive, so one that has not expired shows that
        // somebody still owns it. They have to be taken before the scene lets go of its list.
        const std::vector<std::weak_ptr<base_object>> watched(objects.begin(), objects.end());
        set.scene->finalize();
        set.run(10);  // Effects play out.
        for (const auto& object : watched) EXPECT_TRUE(object.expired());
        EXPECT_EQ(set.world.body_count() + set.world.joint_count(), 0u);
        EXPECT_EQ(set.stage->on_frame.handler_count(), idle_handlers) << frames;
        EXPECT_FALSE(set.hears("snd_obstacle_moving"));
    }
}

}  // namespace
}  // namespace test

/*
 * Runs the lab's tools (scripts, maps, lint and the bench) in-process and checks their output,
 * their lists of faults and the messages of the errors they throw. Most tests go through a fixture
 * that writes test.svg into a temporary folder and hands that folder to the game as more classes.
 * The file always holds two bare levels, and a test adds the classes or instances that it needs.
 * Since lint names faults by file and line, where the added text falls in that file matters.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "lab/bench/bench.h"
#include "lab/draw/level_map.h"
#include "lab/drive/script.h"
#include "lab/lint/lint.h"
#include "lab/proof/route.h"
#include "platform/base/error.h"
#include "support/temp_dir.h"

namespace korvath::lab {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Three pieces of ground lie 160 apart and a fourth far off at 1280. The knight stands at x 160,
// which is the "160.0" that the script test expects in its print.
const std::string strip = R"svg(
    <use xlink:href="#ST_vil_ground_a" x="80" y="400"/>
    <use xlink:href="#ST_vil_ground_a" x="240" y="400"/>
    <use xlink:href="#ST_vil_ground_a" x="400" y="400"/>
    <use xlink:href="#ST_vil_ground_a" x="1280" y="400"/>
    <use xlink:href="#PL_knight" x="160" y="388"/>)svg";

/// The second level and the closing scene are a bare strip of ground.
class lab_test : public testing::Test {
protected:
    game_options with(const std::string& classes = {}, const std::string& in_level = {}) const {
        m_folder.write("test.svg", "<svg><defs>" + classes + R"svg(
            <g id="lev_02">)svg" + strip +
                                       in_level + R"svg(</g>
            <g id="lev_final_cut">)svg" +
                                       strip + "</g></defs></svg>");
        return {.platform = {.screen_size = {800, 480}, .more_classes = {m_folder.path()}}};
    }

    // Runs the text as a script and returns what it printed, one entry a line. The name "script"
    // is what errors carry, as in "script:2: ". An error leaves by exception, so the lines printed
    // before it are lost to the caller.
    static std::vector<std::string> play(game_driver& game, const std::string& text) {
        std::istringstream script(text);
        std::stringstream out;
        run_script(game, script, "script", out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        return lines;
    }

    // A fixture is made anew for each test, so no test sees the file of another, and the folder
    // outlives the games and lint runs made in the test's body.
    test::temp_dir m_folder;
};

// Matches a key and value as they stand in a line of JSON, so a value that is a string brings its
// own quotes. It looks for a part of the line only: has("level", "2") looks for "level":2 and
// would also accept 21.
auto has(const std::string& key, const std::string& value) {
    return HasSubstr('"' + key + "\":" + value);
}

/// The level as a save that keeps no instance names would leave it.
std::string without_labels(std::string svg) {
    // The space in front belongs to the pattern, so the whole attribute goes and the tag stays
    // well formed.
    const std::string label = R"( inkscape:label=")";
    // The search goes on from the same place, because erasing has moved the rest of the text up to
    // it.
    for (auto at = svg.find(label); at != svg.npos; at = svg.find(label, at)) {
        // The pattern is 17 characters long. For the label "id7" the closing quote is found 20
        // after the start, and adding 1 takes the quote itself, so 21 characters go.
        svg.erase(at, svg.find('"', at + label.size()) + 1 - at);
    }
    return svg;
}

TEST_F(lab_test, a_script_plays_from_the_start_through_levels_to_the_exit) {
    game_driver game(with());
    // The six prints match the six expected lines one for one, as ElementsAre allows none too many
    // or too few. Losing the focus must bring up a window, and the back key then leads from there
    // to the main screen and out. The tap and wait after the exit check that a script may go on
    // once the game has ended.
    EXPECT_THAT(
        play(game, R"(
        print
        level 51  # Locked, and not on the level selection.
        print
        level 2
        tap 300 300
        wait 20
        print
        focus off
        wait 40
        print
        focus on
        key back
        wait 80
        key back
        wait 80
        print
        key back
        tap 300 300
        wait 1
        print)"),
        ElementsAre(has("screen", "\"caching\""),
                    AllOf(has("level", "51"), has("level_state", "\"game\""), has("x", "160.0")),
                    AllOf(has("level", "2"), has("state", "\"run\"")),
                    has("level_state", "\"show_window\""), has("screen", "\"main\""),
                    has("screen", "\"exited\"")));
}

TEST_F(lab_test, a_bad_line_is_named) {
    game_driver game(with());
    for (const std::string line :
         {"jump", "wait", "wait -1", "wait 1.5", "tap 1", "tap 1 2 3", "key f1", "focus maybe",
          "level 0", "level 52", "shot /nowhere/a.png"}) {
        // The line break in front puts the bad line second, so the error must count lines and not
        // just say 1. One game serves all the cases, so a refused line must leave it fit to run
        // the next script.
        EXPECT_THAT([&] { play(game, "\n" + line); },
                    ThrowsMessage<fatal_error>(HasSubstr("script:2: ")))
            << line;
    }
    // A number too large to hold is named as such, not as no number at all.
    for (const std::string line : {"wait 99999999999", "tap 1e400 0"}) {
        // The first number is beyond 32 bits and the second beyond the largest double, about
        // 1.8e308. Both are well-formed numbers, so the message has to give the range as the
        // reason.
        EXPECT_THAT(
            [&] { play(game, line); },
            ThrowsMessage<fatal_error>(AllOf(HasSubstr("script:1: "), HasSubstr("out of range"))))
            << line;
    }
}

TEST_F(lab_test, play_without_pictures_starts_no_thread_and_so_may_be_forked) {
    const auto threads = [] {
        // Linux keeps one entry in this folder for each thread of the process. A fork copies only
        // the calling thread, so a lock held by another would stay locked in the child for good.
        return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/task"));
    };
    // Counted before the driver is made, so that a thread started by its constructor would show as
    // well.
    const auto before = threads();
    game_driver game(with());
    play(game, "level 2\nkey space\nwait 40");
    EXPECT_EQ(threads(), before);
}

TEST_F(lab_test, a_map_wraps_the_chosen_part_and_overlays_shapes_on_request) {
    game_driver game(with());
    map_options options{.from_x = 0, .to_x = 1000, .scale = 0.25, .width = 150};
    const display::image plain = draw_level(game, 2, options);
    // The screen's height of 480 at a scale of 0.25 is 120 pixels. The division drops the
    // remainder, so heights from 360 to 479 pass.
    EXPECT_EQ(plain.height / 120, 3);
    options.shapes = true;
    // The same game draws the same part again with only the shapes switched on, so a difference in
    // the pixels comes from them.
    EXPECT_NE(draw_level(game, 2, options).pixels, plain.pixels);
}

TEST_F(lab_test, lint_names_a_picture_that_the_game_cannot_afford) {
    // The first two are drawn at start-up, the first at the screen's scale and the second at its
    // own; the third on the way into the level; the last at start-up again.
    const std::pair<std::string, std::string> cases[] = {
        {R"svg(<g id="btn_CLOSE_X"><rect width="40000" height="300"/></g>)svg",
         "test.svg:1: btn_CLOSE_X would make a picture of 40000 x 300 units, more than the "
         "2,000,000 square units"},
        {R"svg(<g id="IDL_lightning"><rect width="2000" height="1500"/></g>)svg",
         "test.svg:1: IDL_lightning would make a picture of 2000 x 1500 pixels, more than the "
         "2,000,000 pixels"},
        {R"svg(<filter id="far"><feGaussianBlur stdDeviation="1000"/></filter>
            <g id="layer_morning"><circle r="10" filter="url(#far)"/></g>)svg",
         "test.svg:2: layer_morning would make a picture of 6020 x 6020 units"},
        // Too thin to cover much at the scale of its label, and too long for any picture.
        {R"svg(<g id="IDL_lightning"><rect width="10" height="1e-10"/></g>
            <g id="ALL_CLIPS"><use xlink:href="#IDL_lightning" inkscape:label="scale1e9"/></g>)svg",
         "test.svg:2: IDL_lightning \"scale1e9\" would make a picture 10000000000 pixels long"},
    };
    // The tests' own screen, and the one that lint is run on unless told otherwise: what the game
    // refuses on a phone is named on either.
    for (const vec2 screen : {vec2{800, 480}, vec2{1200, 720}}) {
        // The sizes follow from the classes. The blurred circle is 20 across and gains three
        // deviations of 1000 on either side, 20 + 6000 = 6020. The thin rectangle is 10 long at a
        // scale of 1e9, which makes 10000000000 pixels. The line is 2 where the drawing or its use
        // comes after the first line break.
        for (const auto& [classes, fault] : cases) {
            SCOPED_TRACE(fault);
            game_options options = with(classes);
            options.platform.screen_size = screen;
            EXPECT_THAT(lint(options, {2}), Contains(HasSubstr(fault)));
        }
    }
}

TEST_F(lab_test, lint_names_each_fault) {
    const std::string classes = R"svg(
        <g id="broken"><blob/></g>
        <g id="ST_unpooled"><rect width="9" height="9"/></g>
        <g id="stray"><rect width="9" height="9"/></g>
        <g id="T_test"/>
        <g id="knight_rope_strike" data-frames="32" data-at="31:donePlaying,stop"/>
        <g id="btn_quality" data-frames="2"/>
        <g id="IDS_test"><rect width="9" height="9"/></g>)svg";
    // Two of the faults hang together: "stray" holds the only id4 and is dropped, so the target4
    // of T_test is left with nothing to find.
    const auto faults = lint(with(classes, R"svg(<use xlink:href="#stray" inkscape:label="id4"/>
        <use xlink:href="#T_test" inkscape:label="target4"/>)svg"),
                             {2});
    for (const char* fault :
         {"test.svg:2", "ST_unpooled must be in ALL_CLIPS",
          "knight_rope_strike must raise \"donePlaying\" and stop on frame 32",
          "btn_quality needs at least 3 frames", "IDS_test needs at least 2 frames",
          "lev_02: stray \"id4\" is dropped", "lev_02: nothing has the id of \"target4\""}) {
        // Each fault has to be somewhere in the list, in any order, and others may stand beside
        // it.
        EXPECT_THAT(faults, Contains(HasSubstr(fault)));
    }
}

/// A level that is not there is the caller's mistake, refused before anything is built: never
/// counted among the faults of the assets.
TEST_F(lab_test, lint_refuses_a_level_that_is_not_there) {
    // The numbers just outside either end. Each is given along with the valid level 2, so one bad
    // number is enough to refuse the whole request.
    for (const int number : {0, CLOSING_SCENE + 1}) {
        EXPECT_THAT(
            [&] {
                lint(with(), {2, number});
            },
            ThrowsMessage<fatal_error>("there is no level " + std::to_string(number)));
    }
}

TEST_F(lab_test, a_broken_start_up_list_is_named_once_and_not_again_for_each_class) {
    const auto faults = lint(with(R"svg(<g id="ALL_CLIPS"><blob/></g>)svg"), {2});
    EXPECT_THAT(faults, Contains(HasSubstr("test.svg:1")));
    // A list that cannot be read has no entries, and every class that must be in it would seem to
    // be missing. Those faults would bury the one that matters.
    EXPECT_THAT(faults, testing::Not(Contains(HasSubstr("must be in ALL_CLIPS"))));
}

TEST_F(lab_test, lint_names_a_start_up_scale_that_is_no_number_above_0_at_its_label) {
    // The use stands on the second line of the file, after the break that follows the opening tag
    // of ALL_CLIPS, and the fault must point there. The number 1e400 is too large for a double, so
    // it gives no usable scale.
    const auto faults = lint(with(R"svg(<g id="ALL_CLIPS">
        <use xlink:href="#IDL_lightning" inkscape:label="scale1e400_smooth"/></g>)svg"),
                             {2});
    EXPECT_THAT(faults, Contains(HasSubstr("test.svg:2: IDL_lightning \"scale1e400_smooth\": a "
                                           "scale of its own must be a number above 0")));
}

TEST_F(lab_test, a_level_whose_names_are_gone_is_named_with_its_file) {
    // A trigger starts a timer, which shows a hint and drives a block; a toadstool aims at a point;
    // a lever brings a lamp on. Each of them is idle without its instance name.
    const std::string level = R"svg(
        <use xlink:href="#LEV_start" inkscape:label="target5"/>
        <use xlink:href="#SA_zone" transform="translate(700 300)" inkscape:label="target5"/>
        <use xlink:href="#T_timer" inkscape:label="id5_target6"/>
        <use xlink:href="#HLP_jump" inkscape:label="id6_center_tween_click"/>
        <use xlink:href="#MCL_mover" inkscape:label="id6_target7_mdir2_mdist40_mtime1_iters1"/>
        <use xlink:href="#FB_village_40" x="900" y="300" inkscape:label="id7"/>
        <use xlink:href="#SJ_toadstool" x="1000" y="400" inkscape:label="target8"/>
        <use xlink:href="#PT_point" x="1100" y="300" inkscape:label="id8"/>
        <use xlink:href="#STG_lever" x="1200" y="400" inkscape:label="target9"/>
        <use xlink:href="#IDS_lamp" x="1200" y="300" inkscape:label="id9"/>)svg";
    // With its names the level has no fault, so what the next call finds comes from the loss of
    // the names alone.
    EXPECT_THAT(lint(with({}, level), {2}), testing::Not(Contains(HasSubstr("lev_02"))));

    const auto faults = lint(with({}, without_labels(level)), {2});
    // These faults concern the level as a whole, so they begin with the full path and the level
    // and have no line number.
    const std::string where = (m_folder.path() / "test.svg").string() + ": lev_02: ";
    for (const char* fault :
         {"LEV_start \"\" is dropped: a level marker without a target",
          "SA_zone \"\" has no target", "T_timer \"\" has no target",
          "HLP_jump \"\" has no id, so nothing can start it", "MCL_mover \"\" has no target",
          "FB_village_40 \"\" has no id, so nothing can start it",
          "SJ_toadstool \"\" has no target", "PT_point \"\" has no id, so nothing can find it",
          "STG_lever \"\" has no target", "IDS_lamp \"\" has no id, so nothing can start it"}) {
        // Contains is given a plain string here, so an entry must equal it from the first
        // character to the last; a longer message would not do.
        EXPECT_THAT(faults, Contains(where + fault));
    }
    // Named, but by nothing.
    EXPECT_THAT(
        lint(with({}, R"svg(<use xlink:href="#HLP_jump" inkscape:label="id3_click"/>)svg"), {2}),
        Contains(where + R"(HLP_jump "id3_click" waits for a message that nothing sends it)"));
}

/// On a display whose textures are smaller than the screen, the game and the bench's floor each
/// say which of their pictures are shown smaller.
TEST(bench, names_each_picture_too_large_for_a_weak_display) {
    // A texture of 512 is narrower than the screen of 800, so a picture as large as the screen
    // cannot be held at full size.
    const game_options weak{.platform = {.screen_size = {800, 480}, .largest_texture = 512}};
    std::ostringstream details;
    // The capture has to start before the bench runs and lasts until the text is fetched. What the
    // bench writes to its own stream is kept apart in details.
    testing::internal::CaptureStderr();
    run_bench(weak, {1}, nullptr, details);
    std::istringstream told(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(told, line);) lines.push_back(line);
    EXPECT_THAT(lines, Contains(HasSubstr("floor_backdrop: a picture of 800 x 480 pixels")));
    EXPECT_THAT(lines, Contains(HasSubstr("sky_dawn: a picture of 800 x 480 pixels")));
    // Each holds for an empty list too; the two checks above make sure that there were lines to
    // look at.
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("the game:"))));
}

}  // namespace
}  // namespace korvath::lab

/*
 * Plays small made-up levels from start to result and checks states, windows, saves, sounds and
 * adverts. Each test puts its objects into a flat run that is copied under every level name, so
 * the level number can be chosen for its effect on saves or gem totals alone. The fixture prepares
 * the earlier levels as completed and enters the wanted one. Tests then tap to start the knight,
 * step until a state is reached and count frames on the way. Replays and exits pass through the
 * iris transition, which has to finish before the next state is checked.
 */
#include <gtest/gtest.h>

#include "app/consts.h"
#include "app/display_utils.h"
#include "app/screen.h"
#include "flow/artefact_manager.h"
#include "flow/game_level.h"
#include "flow/level_table.h"
#include "platform/host/headless_host.h"
#include "player/phys_player.h"
#include "scn/hints.h"
#include "support/game.h"
#include "ui/font_render.h"
#include "ui/iris.h"

namespace korvath {
namespace {

using display::key;
using enum game_level::state;

// Attributes are in single quotes and nothing is escaped, so a label must not contain one. Labels
// wire objects together: target1 on one object sets off the object labelled id1.
std::string placed(std::string_view cls, int x, int y, std::string_view label = "") {
    return "<use xlink:href='#" + std::string(cls) + "' x='" + std::to_string(x) + "' y='" +
           std::to_string(y) + "' inkscape:label='" + std::string(label) + "'/>";
}

// The last two gems lie just before the way out at 560, so their flights are still under way when
// the level is won.
const std::string gems =
    placed("SDM_gem", 200, 370) + placed("SDM_gem", 470, 370) + placed("SDM_gem", 500, 370);
const std::string way_out = placed("SLC_zone", 560, 350);
const std::string spikes = placed("SF_zone", 300, 350);

/// Every level is a flat run with `content` on it.
std::string campaign_of(const std::string& content) {
    // The card is defined once, outside the levels, and levels refer to it by id. The label of its
    // text is what the tests look up to see whether a hint is still there.
    std::string svg =
        "<g id='HLP_card'><rect width='90' height='40'/>"
        "<text inkscape:label='blink' font-family='Berenika'>TAP</text></g>";
    for (const std::string_view cls : common::CONST_ARR_LEVELS) {
        svg += "<g id='" + std::string(cls) + "'>" + placed("PL_knight", 100, 388) + content +
               "<use xlink:href='#ST_zone' transform='translate(400 450) scale(9 1)'/></g>";
    }
    return svg;
}

struct level_run : test::game {
    // The levels before this one are saved as completed with the given rank. With number 5 and the
    // default 3, the game starts with 4 * 3 = 12 gems.
    explicit level_run(const std::string& content, int number = 2, int rank_so_far = 3)
        : game({.svg = campaign_of(content),
                .saved = test::completed_levels(number - 1, rank_so_far)}) {
        driver.enter_level(number);
    }

    game_level::state state() const { return level().get_state(); }
    const level_windows& windows() const { return level().get_windows(); }
    // Returns the number of frames it took, which several tests compare with exact durations. A
    // state that is never reached gives a negative number and a failed expectation, but the test
    // goes on.
    int run_to(game_level::state wanted) {
        const int frames = run_until([&] { return state() == wanted; });
        EXPECT_GE(frames, 0) << "state " << state() << " never became " << wanted;
        return frames;
    }
    void run_until_a_window() {
        // The tap sets the knight running. It takes its course to the exit or the spikes without
        // further input.
        tap(300, 200);
        run_to(STATE_SHOW_WINDOW);
        run(15);
    }
    void run_through_the_iris() {
        // Guards against settling when nothing was started, which would let a button that does
        // nothing pass unnoticed.
        ASSERT_TRUE(common::transition_running());
        driver.settle();
    }
    double knight_x() const { return phys_player::get_instance()->get_body_x_pos(); }
};

TEST(level, a_win_counts_gems_still_in_flight_and_is_saved_once) {
    level_run game(gems + way_out, 13, 0);
    game.tap(300, 200);
    game.run_to(STATE_LEVEL_COMPLETED);
    // The level ends before the last gems have landed. The window comes 40 frames later and the
    // state follows after another 20; by then the third gem must be counted.
    EXPECT_LT(game.level().get_level_rank(), 3);
    EXPECT_EQ(game.run_until([&] { return game.windows().completed_shown(); }), 40);
    EXPECT_EQ(game.run_to(STATE_SHOW_WINDOW), 20);
    EXPECT_TRUE(game.get("m3").visible() && !game.get("m1").visible());
    EXPECT_TRUE(game.hears("snd_wnd_diamonds"));

    const auto after_first = game.saved();
    // Saved names count levels from 0, so level 13 is l12 and the newly opened level 14 is l13,
    // with rank -1 until it is won. The achievement counts start from this win: ap1 is 1 although
    // twelve levels were already completed.
    for (const auto& [name, value] : {std::pair{"l12rank", "3"},
                                      {"l13status", "unlocked"},
                                      {"l13rank", "-1"},
                                      {"ap1", "1"},
                                      {"ap6", "3"}}) {
        EXPECT_EQ(after_first.at(name), value) << name;
    }
    game.tap("reset");
    game.run_through_the_iris();
    EXPECT_EQ(game.level().get_level_rank(), 0);
    game.run_until_a_window();
    // The second win collects the same gems, so a save that differs would mean the level or its
    // gems were counted twice.
    EXPECT_EQ(game.saved(), after_first);
}

/// Chests, taps, gem flights and bursts come long after the level was built, in any level.
TEST(level, what_play_shows_now_and_then_waits_for_no_picture_the_first_time) {
    host::headless_host host;
    host.paint();  // The painter hears of what is announced from its first frame on.
    lab::game_driver game(host);
    game.enter_level(9);
    host.paint();
    host.await_pictures();
    // Taken once the level's own pictures have arrived, so a later rise can come only from the
    // pieces added below.
    const long missed = host.pictures_missed();
    for (const std::string_view cls : {"fx_bonus_hit", "fx_bonus_pendulum_hit", "click_anm",
                                       "img_diamond", "fxstars", "fxbonuscrash", "fxexplosion"}) {
        const display::clip_ptr piece = game_utils::create_clip(cls);
        // The middle of the frame keeps the piece in view, so painting really asks for its
        // picture.
        piece->set_position({common::CONST_FRAME_HALF_WIDTH, common::CONST_FRAME_HALF_HEIGHT});
        game.level()->add_child(piece);
        host.paint();
        piece->detach();
        EXPECT_EQ(host.pictures_missed(), missed) << cls;
    }
}

TEST(level, next_leads_on_with_adverts_and_reports_and_ends_at_the_closing_scene) {
    level_run game(way_out, 49);
    const auto adverts_asked = [&] { return game.device.count("ads show interstitial"); };
    game.device.interstitial_ready = true;
    game.run_until_a_window();
    // There are no gems in this level, and a win without gems is saved as rank 0, which differs
    // from the -1 of a level not yet won.
    EXPECT_EQ(game.saved().at("l48rank"), "0");

    game.tap("next");
    game.run_through_the_iris();
    // The index counts from 0: level 49 has index 48, and next leads to level 50 at index 49.
    EXPECT_EQ(game.level().get_level_index(), 49);
    EXPECT_EQ(adverts_asked(), 1);
    game.press(key::r);
    game.run_through_the_iris();
    // A replay asks for an advert as well, but the level is reported as reached only on the first
    // entry, so the usage count below stays at 1.
    EXPECT_EQ(adverts_asked(), 2);
    EXPECT_EQ(game.device.count("usage reached_level level=50"), 1);

    game.run_until_a_window();
    game.press(key::space);
    game.run_through_the_iris();
    game.run_until_a_window();
    game.tap("next");
    // Index 50 is the end of the road. Neither the place where the button stood nor its key may
    // start a transition or open another level.
    game.press(key::space);
    EXPECT_FALSE(common::transition_running());
    EXPECT_EQ(game.level().get_level_index(), 50);
    EXPECT_FALSE(game.saved().contains("l51status"));

    // Without "next", the other two stand in the middle, and back beside it afterwards.
    const auto row_middle = [&] {
        return (game.middle_of(game.get("menu")).x + game.middle_of(game.get("reset")).x) / 2;
    };
    EXPECT_NEAR(row_middle(), 320, 1);
    game.tap("reset");
    EXPECT_TRUE(common::transition_running());
    // Entering directly replaces the transition that the tap has just started. Level 50 has a next
    // level again, so the row shifts left to make room.
    game.driver.enter_level(50);
    game.run_until_a_window();
    EXPECT_LT(row_middle(), 300);
}

TEST(level, the_pause_holds_the_knight_and_the_music_until_it_has_slid_away) {
    level_run game(way_out);
    // The position of the pause button is converted first, because the HUD is aligned to the
    // screen and the tap expects game coordinates.
    game.tap(common::align_x_pos(game.get("pause").x()), game.get("pause").y());
    EXPECT_EQ(game.run_to(STATE_SHOW_WINDOW), 16);
    game.press(key::escape);
    game.run_to(STATE_GAME);
    game.run(10);
    // The knight has not left his start at 100, so neither opening nor closing the pause counted
    // as the tap that sets him running.
    EXPECT_NEAR(game.knight_x(), 100, 1) << "a press on the HUD is not a tap";

    game.tap(300, 200);
    game.run(10);
    game.press(key::back);
    const double paused_at = game.knight_x();
    // This second key falls while the pause is still sliding in and must not cancel it, so the
    // window state is reached all the same.
    game.press(key::escape);
    game.run_to(STATE_SHOW_WINDOW);
    EXPECT_FALSE(game.hears("snd_in_game_music"));
    game.tap("forw");
    EXPECT_EQ(game.run_to(STATE_GAME), 16);
    // Compared exactly: the knight may not move during either slide of 16 frames, nor while the
    // window is up.
    EXPECT_EQ(game.knight_x(), paused_at);
    EXPECT_TRUE(game.hears("snd_in_game_music") && !game.windows().dimmed());

    game.press(key::p);
    game.run_to(STATE_SHOW_WINDOW);
    // With the pause window up, back leaves for the level selection, whereas escape resumes play.
    game.press(key::back);
    game.run_through_the_iris();
    EXPECT_EQ(game.screen(), "select_level");
}

TEST(level, losing_focus_pauses_play_but_only_dims_an_opening_iris) {
    level_run game(way_out);
    game.driver.set_focus(false);
    // Without focus the game idles at 4 frames a second. Getting it back restores the 40 but does
    // not close the pause, so the player has to resume.
    EXPECT_EQ(game.stage->frame_rate(), 4);
    game.run_to(STATE_SHOW_WINDOW);
    game.driver.set_focus(true);
    EXPECT_EQ(game.stage->frame_rate(), 40);
    EXPECT_TRUE(game.windows().pause_shown() && game.windows().dimmed());

    game.press(key::r);
    // In this state the new level is still behind the iris. Losing focus here only dims, and the
    // dimming goes away by itself once play begins.
    game.run_to(STATE_INACTIVE);
    game.driver.set_focus(false);
    EXPECT_TRUE(game.windows().dimmed() && !game.windows().pause_shown());
    game.driver.set_focus(true);
    // Pressed during the iris, where back must be ignored; otherwise the level would not reach
    // STATE_GAME.
    game.press(key::back);
    game.run_to(STATE_GAME);
    EXPECT_FALSE(game.windows().dimmed());
}

TEST(level, a_death_fails_the_level_and_a_replay_refills_the_bar) {
    level_run game(spikes);
    game.run_until_a_window();
    EXPECT_TRUE(game.windows().failed_shown());
    EXPECT_EQ(game.get("health").scale_x(), 0);
    // The failure counts towards achievement 9 at once, while the rank of level 2 stays at -1
    // because nothing was won.
    EXPECT_EQ(game.saved().at("ap9"), "1");
    EXPECT_EQ(game.saved().at("l1rank"), "-1");

    game.tap("reset");
    game.run_through_the_iris();
    // Gives the bar time to grow back before its full width is checked.
    game.run(40);
    EXPECT_EQ(game.get("health").scale_x(), 1);
    EXPECT_NEAR(game.knight_x(), 100, 1);
}

TEST(level, health_and_gems_change_only_in_play_and_stay_within_their_bounds) {
    level_run game(way_out);
    game_level& level = game.level();
    // Damage is given in percent and health is kept as a fraction: 1 - 3 * 0.3 leaves 0.1.
    for (int hit = 0; hit < 3; ++hit) level.dec_health(30);
    EXPECT_NEAR(level.get_health(), 0.1, 1e-9);
    // Four gems are sent although the rank ends at 3, which tests the upper bound once they land.
    for (int gem = 0; gem < 4; ++gem) level.start_diamond_flying({300, 300});

    game.press(key::escape);
    game.run_to(STATE_SHOW_WINDOW);
    // Under the pause the hit is dropped, not saved up: health is still 0.1 after 40 frames, and
    // the gems have not landed either.
    level.dec_health(30);
    game.run(40);
    EXPECT_NEAR(level.get_health(), 0.1, 1e-9);
    EXPECT_EQ(level.get_level_rank(), 0) << "the flights stand still under the pause";

    game.press(key::escape);
    game.run_to(STATE_GAME);
    game.run(40);
    EXPECT_EQ(level.get_level_rank(), 3);
    // Now the same hit counts. 0.1 - 0.3 would be negative, so health stops at 0 and the knight
    // starts to die.
    level.dec_health(30);
    EXPECT_EQ(level.get_health(), 0);
    EXPECT_EQ(game.driver.status().knight->state, "dying");
}

TEST(level, keys_do_not_start_a_transition_inside_another) {
    for (const key second : {key::space, key::r, key::back}) {
        level_run game(way_out);
        game.run_until_a_window();
        game.press(key::space);
        // The second key is pressed in every frame of the transition, so no moment is left out.
        // The limit of 200 ends the loop if transitions keep following each other.
        for (int frame = 0; frame < 200 && common::transition_running(); ++frame) {
            game.press(second);
            game.run();
        }
        EXPECT_EQ(game.state(), STATE_GAME);
        // Level 2 has index 1, so 2 means that exactly one step forward was made.
        EXPECT_EQ(game.level().get_level_index(), 2);
    }
}

TEST(level, a_replay_asked_for_before_the_result_shows_leaves_no_result_behind) {
    for (const std::string& content : {gems + way_out, spikes}) {
        level_run game(content);
        game.tap(300, 200);
        // Waits for play to end in whichever way, so the same steps serve both the win and the
        // death.
        game.run_until([&] { return game.state() != STATE_GAME; });
        // Twenty frames fall short of the 40 after which a won level shows its window, so the
        // replay comes before the result.
        game.run(20);
        game.press(key::r);
        game.run_through_the_iris();
        // Long enough for a leftover result from the first play to appear, had its countdown
        // survived the replay. The rank of -1 shows that the win was not saved either.
        game.run(60);
        EXPECT_EQ(game.state(), STATE_GAME);
        EXPECT_FALSE(game.windows().completed_shown() || game.windows().failed_shown());
        EXPECT_EQ(game.saved().at("l1rank"), "-1");
    }
}

TEST(level, a_replay_from_a_rope_starts_as_a_first_play) {
    level_run game(placed("SRP_zone", 250, 350));
    game.tap(300, 200);
    // Lets the knight get well on his way towards the rope at 250. Running out of frames gives a
    // negative number and ends the test here.
    ASSERT_GE(game.run_until([&] { return game.knight_x() > 200; }), 0);
    game.press(key::r);
    game.run_through_the_iris();
    for (int frame = 0; frame < 20; ++frame, game.run()) {
        // Checked in every frame, since a leftover pull from the rope might show only briefly
        // before the knight settles.
        ASSERT_EQ(game.driver.status().knight->state, "idle");
    }
    EXPECT_NEAR(game.knight_x(), 100, 0.01);
}

TEST(level, what_starts_by_itself_waits_for_the_iris_in_a_replay_too) {
    // The timer sets off the hint without any input. Two frames after the start the hint must
    // already be up, in the first play and again after the replay.
    level_run game(placed("T_timer", 0, 0, "target1_auto") + placed("HLP_card", 0, 0, "id1_click"));
    for (int play = 0; play < 2; ++play) {
        game.run(2);
        EXPECT_EQ(game.state(), STATE_SHOW_HELP) << "play " << play;
        game.tap(300, 200);
        game.press(key::r);
        game.run_through_the_iris();
    }
}

TEST(level, a_centred_hint_in_mid_run_is_in_view_and_leaves_no_message_behind) {
    // The exit is moved out to 1400 so that the run is not over when the zone at 600 sets off the
    // hint.
    level_run game(placed("SA_zone", 600, 350, "target1") + placed("SLC_zone", 1400, 350) +
                   placed("HLP_card", 0, 0, "id1_center_tween_click"));
    game.tap(300, 200);
    game.run_to(STATE_SHOW_HELP);
    game.run(30);
    // Makes sure the scene has scrolled, since centring in an unscrolled level would prove little.
    ASSERT_LT(game.level().get_scene_root().x(), -200);
    const auto picture = game.level().find_object<help_object>(1)->get_img();
    EXPECT_EQ(picture->global_to_local({400, 240}), vec2{}) << "the middle of the screen";

    game.tap(300, 200);
    game.run_to(STATE_GAME);
    EXPECT_FALSE(game.find("blink"));
}

TEST(level, chained_hints_hold_the_game_and_give_their_texts_back) {
    // The start of the level sets off hint 1, whose label names hint 2 as its own target, so
    // closing the first opens the second.
    level_run game(placed("LEV_start", 0, 0, "target1") +
                       placed("HLP_card", 0, 0, "id1_target2_tween_click") +
                       placed("HLP_card", 0, 0, "id2_click"),
                   1);
    const auto texts = [] { return font_render::get_instance()->texts_in_use(); };
    const std::size_t with_one_caption = texts();
    EXPECT_TRUE(game.windows().dimmed());

    for (int hint = 0; hint < 2; ++hint) {
        game.run(60);
        EXPECT_EQ(game.state(), STATE_SHOW_HELP);
        // The count stays the same from hint to hint, so the first caption has been given back by
        // the time the second is up.
        EXPECT_EQ(texts(), with_one_caption);
        EXPECT_GT(game.get("baked").alpha(), 0.2);
        // The first hint is closed with a tap and the second with a key, to cover both ways.
        hint == 0 ? game.tap(300, 200) : game.press(key::space);
    }
    EXPECT_EQ(game.driver.status().knight->state, "idle")
        << "closing a hint is all that a tap does";
    EXPECT_EQ(game.state(), STATE_GAME);
    EXPECT_EQ(texts(), with_one_caption - 1);
    EXPECT_FALSE(game.windows().dimmed() || game.find("baked"));

    // Leaving at once, with the hint still up, must give back its caption too.
    game.driver.enter_level(1);
    game.driver.enter_menu();
    EXPECT_EQ(texts(), with_one_caption - 1);
}

TEST(level, a_message_that_closes_under_the_pause_does_not_resume_play) {
    level_run game(placed("LEV_start", 0, 0, "target1") + placed("HLP_card", 0, 0, "id1_tween"));
    const std::size_t with_caption = font_render::get_instance()->texts_in_use();
    game.run_to(STATE_GAME);
    // Sets the message closing just before the pause opens, so that it ends while the window is
    // up.
    game.level().activate_targets(false, nullptr, 1);
    game.press(key::escape);
    // Covers the closing of the message and the opening of the pause. The state must still belong
    // to the pause, although a message that ends normally hands control back to play.
    game.run(40);
    EXPECT_EQ(game.state(), STATE_SHOW_WINDOW);
    EXPECT_TRUE(game.level().frozen() && game.windows().dimmed());
    EXPECT_EQ(font_render::get_instance()->texts_in_use(), with_caption - 1);
}

TEST(level, the_fifteenth_gem_offers_the_artefact_whose_turns_cannot_be_cut_short) {
    // Four levels with three gems each make 12, and the three here bring the total to 15, the
    // price of one part.
    level_run game(gems + way_out, 5);
    const auto artefact_shown = [] { return artefact_manager::get_instance()->on_stage(); };
    game.run_until_a_window();
    game.tap("btn");
    // These fall within the 22 frames in which the artefact turns in, and none of them may start a
    // transition.
    game.press(key::r);
    game.tap("next");
    game.tap("menu");
    EXPECT_FALSE(common::transition_running());
    EXPECT_EQ(game.run_to(STATE_SHOW_WINDOW), 22);
    // Even after the turn is over, the replay key does nothing as long as the artefact covers the
    // result.
    game.press(key::r);
    EXPECT_TRUE(artefact_shown() && !common::transition_running());

    game.tap("close");
    EXPECT_EQ(game.run_to(STATE_SHOW_WINDOW), 22);
    EXPECT_TRUE(game.windows().completed_in_view() && !artefact_shown());
}

TEST(level, leaving_with_the_artefact_up_takes_it_off_the_level) {
    level_run game(gems + way_out, 5);
    game.run_until_a_window();
    game.tap("btn");
    game.run_to(STATE_SHOW_WINDOW);
    // Unlike the replay key, back does work with the artefact up. The level is left without
    // closing it first, so nothing has turned it back.
    game.press(key::back);
    game.run_through_the_iris();

    game.driver.enter_level(6);
    game.run_until_a_window();
    EXPECT_TRUE(game.windows().completed_in_view());
    // Level 6 raises the total to 18, short of the 30 for a second part.
    EXPECT_FALSE(game.find("btn")) << "the new part has been seen";
    // Shows that the keys of the result window work again after the artefact was abandoned.
    game.press(key::r);
    game.run_through_the_iris();
}

}  // namespace
}  // namespace korvath

/*
 * Walks through the menu screens by their buttons and by the back key, and checks where each step
 * leads, what is saved and what the player hears. The fixture starts on the main screen; its
 * helpers either wait for a page turn to finish or leave the test in the middle of one. Progress
 * comes from prepared saves, so the level pages and the artefact can be checked against known gem
 * totals. Several tests interrupt a turn, a slide or an iris and then check that the screens still
 * work.
 */
#include <gtest/gtest.h>

#include "anm/animation.h"
#include "app/user_game_data.h"
#include "flow/achievements_manager.h"
#include "flow/game_menu.h"
#include "flow/menu_screens.h"
#include "support/game.h"
#include "ui/iris.h"

namespace korvath {
namespace {

using display::key;

/// The game on its main screen.
struct menus : test::game {
    explicit menus(const test::game_options& options = {}) : game(options) { driver.enter_menu(); }

    // Waits for the turn to end. Tests that need a moment in the middle of it call tap and run
    // themselves.
    void go(std::string_view button) {
        tap(button);
        driver.settle();
    }
    void back() {
        press(key::back);
        driver.settle();
    }
    bool turning() const { return menu().screens()->turning(); }
    int frame_of(std::string_view name) const {
        // The cast to a reference throws if the named node is not an animation, so a wrong name
        // cannot pass as frame 0.
        return static_cast<int>(dynamic_cast<animation&>(get(name)).current_frame());
    }
    int page() const { return frame_of("markers"); }
    int covers() const {
        int count = 0;
        // Counts the parts still covered, from 10 with nothing earned down to 0 when the artefact
        // is whole.
        for (int part = 1; part <= 10; ++part) count += get("p" + std::to_string(part)).visible();
        return count;
    }
    void swipe(vec2 by) {
        // Starts on a level button, so a movement too short for a swipe ends as a tap on that
        // level. The offset is added after the conversion and is therefore in screen units.
        const vec2 from = on_screen(middle_of(get("l3")));
        stage->press_pointer(from);
        stage->move_pointer(from + by);
        stage->release_pointer(from + by);
        stage->leave_pointer();
    }
};

TEST(menu, back_leads_to_where_each_screen_was_entered_from_and_out_of_the_game) {
    menus game;
    for (const auto& [button, screen] : {std::pair{"credits", "credits"},
                                         {"achievements", "achievements"},
                                         {"artefact", "artefact"},
                                         {"play_game", "select_level"}}) {
        game.go(button);
        EXPECT_EQ(game.screen(), screen);
        game.back();
        EXPECT_EQ(game.screen(), "main");
        game.go(button);
        // The second visit leaves by the button on the screen, which must lead to the same place
        // as the key.
        game.go("back");
        EXPECT_EQ(game.screen(), "main");
    }
    game.go("play_game");
    // Entered from the level selection this time, so back has to return there and not to the main
    // screen.
    game.go("artefact");
    game.back();
    EXPECT_EQ(game.screen(), "select_level");
    game.back();
    game.press(key::back);
    EXPECT_EQ(game.screen(), "exited");
}

TEST(menu, a_page_turn_takes_27_frames_ignores_taps_and_waits_for_the_focus) {
    menus game;
    // Measured before the turn begins, while the button still stands in its normal place.
    const vec2 achievements = game.middle_of(game.get("achievements"));
    game.tap("credits");
    game.tap(achievements.x, achievements.y);
    EXPECT_EQ(game.screen(), "credits");
    EXPECT_TRUE(game.hears("snd_menu_turning_in"));
    game.run(10);

    game.host.set_focus(false);
    // These 40 frames without focus would be more than enough to finish the turn. They do not
    // count: 10 before and 17 after make the 27.
    game.run(40);
    EXPECT_EQ(game.stage->frame_rate(), 4);
    EXPECT_TRUE(game.mixer.playing().empty());
    game.host.set_focus(true);
    EXPECT_EQ(game.stage->frame_rate(), 40);
    EXPECT_TRUE(game.hears("snd_menu_music"));
    EXPECT_EQ(game.run_until([&] { return !game.turning(); }), 17);
}

TEST(menu, a_turn_started_during_another_leaves_no_screen_half_turned) {
    menus game;
    game.go("play_game");
    game.tap("artefact");
    game.run(10);
    // Back is pressed ten frames into a turn, and once more ten frames later, so turns in both
    // directions overlap.
    game.press(key::back);
    game.run(10);
    game.back();
    for (int state = 0; state <= menu_screens::STATE_MENU_ARTEFACT; ++state) {
        // The loop casts plain numbers to screen states, so it covers the states from 0 up to
        // STATE_MENU_ARTEFACT and relies on their values having no gaps.
        const auto& screen = game.menu().screens()->screen(menu_screens::screen_state(state));
        EXPECT_EQ(screen->transform_3d(), nullptr) << state;
        EXPECT_EQ(screen->on_stage(), state == menu_screens::STATE_MENU_MAIN) << state;
    }
}

TEST(menu, back_is_ignored_on_the_way_into_a_level_and_out_of_it) {
    menus game;
    // Serves as the condition of run_until: it presses back in each frame of the transition and
    // ends the wait once the transition is over.
    const auto back_during_the_iris = [&] {
        if (!common::transition_running()) return true;
        game.press(key::back);
        EXPECT_FALSE(game.turning());
        return false;
    };
    game.go("play_game");
    game.tap("l1");
    game.run_until(back_during_the_iris);
    EXPECT_EQ(game.screen(), "level");
    EXPECT_FALSE(game.hears("snd_menu_music"));

    game.menu().from_game_to_menu();
    game.run_until(back_during_the_iris);
    ASSERT_EQ(game.screen(), "select_level");
    EXPECT_TRUE(game.hears("snd_menu_music"));
    game.tap("music");
    EXPECT_FALSE(game.hears("snd_menu_music")) << "the switch has come back from the level";
    game.go("back");
    EXPECT_EQ(game.screen(), "main");
}

TEST(menu, more_games_is_offered_only_while_its_page_is_ready) {
    menus game;
    game.tap("more_games");
    game.device.more_apps_ready = true;
    // The page became ready while the main screen was already up, so this tap still does nothing.
    // Readiness takes effect when the screen is entered again.
    game.tap("more_games");
    EXPECT_EQ(game.device.count("ads show more_apps"), 0);
    game.go("credits");
    game.back();
    game.tap("more_games");
    EXPECT_EQ(game.device.count("ads show more_apps"), 1);
    EXPECT_EQ(game.device.count("tracker ad ads_show_more_apps"), 1);
}

TEST(level_selection, opens_on_the_furthest_page_and_starts_only_open_levels) {
    auto saved = test::completed_levels(12);
    saved["l11rank"] = "0";
    menus game({.svg = R"(<g id="lev_13"><use xlink:href="#PL_knight" x="99" y="99"/></g>)",
                .saved = saved});
    game.go("play_game");
    EXPECT_EQ(game.page(), 2);
    // Each page holds ten levels, so l1 to l4 on page 2 are levels 11 to 14. An open level shows
    // frame rank + 3: rank 3 gives 6, rank 0 gives 3, and rank -1 gives 2. Frame 1 is a locked
    // level.
    for (const auto& [button, frame] : {std::pair{"l1", 6}, {"l2", 3}, {"l3", 2}, {"l4", 1}}) {
        EXPECT_EQ(game.frame_of(button), frame) << button;
    }
    game.run(40);
    game.tap("l4");
    EXPECT_FALSE(common::transition_running() || game.hears("snd_btn_click"));
    game.go("l3");
    EXPECT_EQ(game.driver.status().level->number, 13);
    EXPECT_EQ(game.device.count("usage reached_level level=13"), 1);
}

TEST(level_selection, pages_slide_at_a_swipe_or_an_arrow_and_take_no_taps_meanwhile) {
    menus game({.saved = test::completed_levels(50), .screen = {1600, 960}});
    game.go("play_game");
    EXPECT_FALSE(game.menu().play_level(50));
    const struct {
        vec2 by;
        // A swipe to the left or downwards leads forward and one to the right leads back. Each is
        // 21 long, just above the limit tested at the end.
        int page;
    } swipes[] = {{{-21, 0}, 2}, {{0, 21}, 3}, {{21, 0}, 2}};
    for (const auto& [by, page] : swipes) {
        game.swipe(by);
        // A slide takes 32 frames. One frame before its end the page number is still the old one,
        // and taps on a level or an arrow are ignored.
        game.run(31);
        game.tap("l3");
        game.tap("next_btn");
        EXPECT_NE(game.page(), page);
        game.run(1);
        EXPECT_EQ(game.page(), page);
        EXPECT_FALSE(common::transition_running());
    }
    // From page 2 this leads to 3, 4 and 5, and the fourth tap has nowhere to go, so the page
    // stays at 5.
    for (int i = 0; i < 4; ++i, game.run(32)) game.tap("next_btn");
    EXPECT_EQ(game.page(), 5);

    // Leaving in the middle of a slide must not leave the pages or the arrows stuck.
    game.tap("prev_btn");
    game.run(3);
    game.back();
    game.go("play_game");
    game.tap("next_btn");
    game.run(32);
    // The selection opened on page 1 again, so one working arrow tap leads to 2.
    EXPECT_EQ(game.page(), 2);
    game.swipe({-20, 0});
    EXPECT_TRUE(common::transition_running()) << "so short a move is a tap";
}

TEST(artefact, uncovers_a_part_for_15_gems_and_warns_until_it_is_seen) {
    auto saved = test::completed_levels(15);
    // Fifteen levels would give 45 gems; one less makes 44, enough for two parts at 15 each, so 8
    // of the 10 covers remain.
    saved["l14rank"] = "2";
    menus game({.saved = saved});
    EXPECT_FALSE(game.get("warn").visible()) << "what was earned before the start counts as seen";
    game.go("artefact");
    EXPECT_EQ(game.covers(), 8);

    // The 45th gem is earned while the game runs, so the third part counts as new and the warning
    // stays on both menu screens until the artefact is opened.
    user_game_data::get_instance()->set_level_rank(14, 3);
    game.back();
    EXPECT_TRUE(game.get("warn").visible());
    game.go("play_game");
    EXPECT_TRUE(game.get("warn").visible());
    game.go("artefact");
    EXPECT_EQ(game.covers(), 7);
    game.back();
    EXPECT_FALSE(game.get("warn").visible());
}

TEST(artefact, gives_a_hint_until_it_is_whole) {
    // With three gems a level, 49 levels give 147 gems and nine parts, while 50 give the 150 that
    // complete all ten.
    for (const int levels : {49, 50}) {
        menus game({.saved = test::completed_levels(levels)});
        game.go("artefact");
        const auto& screen = *game.menu().screens()->screen(menu_screens::STATE_MENU_ARTEFACT);
        // A reference to the live list, so the later checks see hints come and go without looking
        // it up again.
        const auto& hints = screen.children().at(1)->children();
        const vec2 picture = game.middle_of(game.get("data_block"));
        game.hover(picture.x, picture.y);
        EXPECT_EQ(hints.size(), levels < 50 ? 1u : 0u);
        EXPECT_EQ(game.hears("snd_hint_show"), levels < 50);
        game.stage->leave_pointer();
        game.run(14);
        EXPECT_TRUE(hints.empty());
    }
}

TEST(progress_reset, asks_first_and_then_clears_everything_that_shows) {
    menus game({.saved = test::completed_levels(14)});
    // Adds gems 43 to 45 after the start, which makes a part that has not been seen and so lights
    // the warning that the reset must clear.
    user_game_data::get_instance()->set_level_rank(14, 3);
    achievements_manager::get_instance()->check(common::CONST_ACH_FLAG_COMPLETED_LEVELS);
    game.go("play_game");
    const auto before = game.saved();
    // The question needs 11 frames to come in before its buttons can be tapped, and as many to
    // leave again.
    const auto answer = [&](std::string_view button) {
        game.tap("reset_progress");
        game.run(11);
        game.tap(button);
        game.run(11);
        EXPECT_EQ(game.find("yes"), nullptr);
    };
    answer("no");
    EXPECT_EQ(game.saved(), before);
    EXPECT_TRUE(game.get("warn").visible());

    answer("yes");
    // After the reset the save equals that of a new player, including the achievement counted
    // above. Level 1 is open but not won, and level 2 is locked.
    EXPECT_EQ(game.saved(), test::completed_levels(0));
    EXPECT_EQ(game.page(), 1);
    EXPECT_EQ(game.frame_of("l1"), 2);
    EXPECT_EQ(game.frame_of("l2"), 1);
    EXPECT_FALSE(game.get("warn").visible());

    // Back takes the question away with the screen.
    game.tap("reset_progress");
    game.run(11);
    game.back();
    game.go("play_game");
    EXPECT_EQ(game.find("yes"), nullptr);

    game.go("artefact");
    EXPECT_EQ(game.covers(), 10);
}

}  // namespace
}  // namespace korvath

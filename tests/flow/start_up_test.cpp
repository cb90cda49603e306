/*
 * Plays the game from launch through caching, the comic and the menus on simulated input, and
 * checks what is shown, saved, heard and reported. The fixture gives each of its tests a fresh
 * game, which has to be stepped on with run or settle before taps can land. The last test does
 * without the fixture, as it needs several games in turn on one data folder.
 */
#include <gtest/gtest.h>

#include "app/user_game_data.h"
#include "flow/game_menu.h"
#include "flow/main.h"
#include "support/game.h"
#include "ui/iris.h"

namespace korvath {
namespace {

using display::key;

std::string comic_page() {
    // Needs the comic to be the menu's last child and to hold a page already.
    const auto& comic = *game_menu::get_instance()->children().back();
    return comic.children().front()->class_name();
}

struct start_up : testing::Test, test::game {
    // At 800 pixels both stand 80 further right than they are authored.
    void tap_skip() { tap(675, 40); }
    void tap_next() { tap(666, 426); }
};

TEST_F(start_up, caches_with_progress_and_warms_up_level_1_before_the_comic) {
    EXPECT_EQ(saved(), (store::table::entries{{"l0status", "unlocked"}, {"l0rank", "-1"}}));
    // Held here so that its last frame can still be read once it has left the stage.
    const auto bar = get("progress").self<display::clip>();
    run(40);
    EXPECT_GT(bar->current_frame(), 1);
    EXPECT_LT(bar->current_frame(), 100);
    driver.settle();

    EXPECT_EQ(bar->current_frame(), 100);
    EXPECT_FALSE(bar->on_stage());
    EXPECT_EQ(comic_page(), "intro_page01");
    EXPECT_EQ(mixer.playing().size(), 1u);
    EXPECT_TRUE(hears("snd_menu_music"));
    // The whole list is compared, so an extra call or another order fails too.
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "tracker start v0.15S", "ads start", "ads fetch interstitial",
                                "ads fetch more_apps", "usage start",
                                "tracker game reached_level 1", "usage reached_level level=1"}));
}

TEST_F(start_up, the_music_waits_for_a_focus_that_was_lost_during_caching) {
    run(10);
    host.set_focus(false);
    driver.settle();
    EXPECT_FALSE(hears("snd_menu_music"));
    host.set_focus(true);
    EXPECT_TRUE(hears("snd_menu_music"));
}

TEST_F(start_up, back_does_nothing_until_the_main_screen_is_on_its_way) {
    // Presses back before each look at the state, so back is tried all through caching. A host
    // that has stopped also ends the wait, and the screen check below then fails.
    const auto back_in_vain = [&] {
        press(key::back);
        return !host.running() || (screen() == "intro" && !common::transition_running());
    };
    ASSERT_NE(run_until(back_in_vain, 2000), -1);
    press(key::back);
    EXPECT_EQ(screen(), "intro");

    tap(320, 240);
    run(11);
    tap_skip();
    run(13);
    press(key::back);
    EXPECT_EQ(screen(), "exited");
}

TEST_F(start_up, the_comic_offers_its_buttons_at_a_pages_end_or_at_a_tap) {
    // Set before anything runs, so the count of 0 further down cannot come from an ad that was not
    // ready.
    device.interstitial_ready = true;
    driver.settle();
    const auto next_shows = [&] {
        return stage->target_at(on_screen({666, 426}))->class_name() == "btn_forw";
    };
    run(150);
    EXPECT_FALSE(next_shows());
    run(25);
    // The first page shows its button unasked between 150 and 175 steps; the next two get theirs
    // from the tap that ends the pass before. After the third page that tap falls in the change to
    // the main screen, checked 13 + 11 = 24 steps after the last tap_next.
    for (const auto page : {"intro_page01", "intro_page02", "intro_page03"}) {
        EXPECT_EQ(comic_page(), page);
        ASSERT_TRUE(next_shows());
        tap_next();
        run(13);
        EXPECT_FALSE(next_shows());
        tap(320, 240);
        run(11);
    }
    EXPECT_EQ(screen(), "main");
    EXPECT_EQ(device.count("ads show interstitial"), 0) << "the iris is still opening";
    driver.settle();
    EXPECT_EQ(device.count("ads show interstitial"), 1);

    tap("intro");
    driver.settle();
    EXPECT_EQ(comic_page(), "intro_page01");
    EXPECT_FALSE(next_shows());
    driver.enter_menu();
    tap("credits");
    EXPECT_EQ(screen(), "credits");
}

TEST_F(start_up, a_later_resize_changes_nothing) {
    const matrix fitted = Main::get_instance()->global_matrix();
    stage->resize({1024, 768});
    EXPECT_EQ(Main::get_instance()->global_matrix(), fitted);
    EXPECT_EQ(device.count("usage start"), 1);
}

TEST(leaving, is_clean_from_anywhere_and_the_next_start_finds_the_progress) {
    const std::function<void(test::game&)> places[] = {
        [](auto& game) { game.run(5); },
        [](auto& game) { game.driver.settle(); },
        [](auto& game) {
            game.driver.enter_menu();
            game.tap("artefact");
            game.run(9);
        },
        [](auto& game) { game.driver.load_level(1); },
        [](auto& game) { game.driver.enter_level(1); },
    };
    const test::temp_dir data;
    int starts = 0;
    for (const auto& go_to : places) {
        SCOPED_TRACE(starts);
        test::game game({.data_folder = data.path()});
        EXPECT_EQ(user_game_data::get_instance()->get_achievement_count(5), starts);
        go_to(game);
        // Written before the close and read by the next game, so the rounds expect 0, 1, 2, 3 and
        // 4.
        user_game_data::get_instance()->set_achievement_count(5, ++starts);
        // Being weak, it expires only if closing the game drops every owner of the menu.
        const std::weak_ptr<display::node> menu = game.menu().self();
        game.host.close();

        EXPECT_TRUE(menu.expired());
        EXPECT_TRUE(game.mixer.playing().empty());
        EXPECT_EQ(game.stage->on_frame.handler_count(), 0u);
        EXPECT_EQ(game.device.count("usage end"), 1);
        EXPECT_EQ(game.device.calls.back(), "ads dispose");
    }
}

}  // namespace
}  // namespace korvath

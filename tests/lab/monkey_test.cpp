/*
 * Tests the watchdog, which ends play with a fatal_error when the game goes wrong, and the monkey,
 * which plays by itself from a seed and reports faults. The watchdog is tried by doing one kind of
 * harm before every frame and reading the message that comes of it. The monkey is tried by hooks
 * that throw or raise a signal, and by playing the script of a reported fault again to see that it
 * leads to the same state.
 */
#include "lab/monkey/monkey.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "flow/game_level.h"
#include "flow/game_menu.h"
#include "flow/menu_screens.h"
#include "lab/drive/script.h"
#include "lab/drive/watchdog.h"
#include "lab/json_lines.h"
#include "platform/base/error.h"
#include "support/game.h"
#include "ui/font_render.h"
#include "ui/iris.h"

namespace korvath::lab {
namespace {

/// He runs up against a bare wall, and can do nothing about it.
const std::string dead_end = R"svg(<g id="lev_02"><use xlink:href="#PL_knight" x="100" y="388"/>
    <use xlink:href="#ST_zone" transform="translate(400 450) scale(9 1)"/>
    <use xlink:href="#ST_zone" transform="translate(400 250) scale(1 3)"/></g>)svg";

/// Does the harm before each frame of play, with a tap now and then.
std::string fault_after(void (*harm)(game_driver&)) {
    // The dead end matters for the case that does no harm: there the knight's lack of progress is
    // the only fault to find. In the other cases the harm has to be noticed before that.
    test::game fixture({.svg = dead_end});
    game_driver& game = fixture.driver;
    game.enter_level(2);
    // Stays alive through the whole loop, and the first step lets it see one sound frame before
    // the harm begins.
    const watchdog watch(game);
    game.step();
    try {
        for (int frame = 0; frame < 1000; ++frame) {
            if (frame % 10 == 0) game.tap({320, 300});
            harm(game);
            game.step();
        }
    } catch (const fatal_error& fault) {
        return fault.what();
    }
    return "no fault";
}

// Adds the credits to the stage while the level is still on it.
void show_credits(game_driver& game) {
    const auto& menus = *game_menu::get_instance()->screens();
    game.host().stage().add_child(menus.screen(menu_screens::STATE_MENU_CREDITS));
}

// The level hands out its windows as const, so the cast is what lets the test open two at once,
// which play should never do.
void show_two_windows(game_driver& game) {
    auto& windows = const_cast<level_windows&>(game.level()->get_windows());
    windows.show_pause();
    windows.show_wnd_level_failed();
}

// Takes texts until none is given, which leaves the pool empty for the frame that follows.
void drain_texts(game_driver&) {
    display::node nothing;
    while (font_render::get_instance()->bake_text(nothing)) {
    }
}

TEST(watchdog, names_each_kind_of_fault) {
    const std::pair<void (*)(game_driver&), std::string> cases[] = {
        {[](game_driver& game) { game.level()->set_alpha(NAN); }, "NaN"},
        {[](game_driver&) { common::diaphragm_close([] {}); }, "a transition never ends"},
        {show_credits, "two screens"},
        {show_two_windows, "two windows"},
        {drain_texts, "pool is drained"},
        {[](game_driver& game) { game.progress().clear(); }, "progress shrank"},
        {[](game_driver& game) {
             // The harms are plain function pointers and can keep no count of their own, so this
             // one goes by the frame: 3 on odd frames and 2 on even ones, a rank that falls.
             game.progress().set("l0rank", game.status().frame % 2 ? "3" : "2");
         },
         "l0rank was 3"},
        {[](game_driver&) {}, "gets nowhere"},
    };
    for (const auto& [harm, expected] : cases) {
        const std::string fault = fault_after(harm);
        EXPECT_NE(fault.find(expected), fault.npos) << fault << ", for " << expected;
    }
}

TEST(monkey, its_script_repeats_the_run_up_to_the_fault) {
    // Throws the whole state as its message, so comparing that text with the state after the
    // replay compares every field in it at once.
    const auto tell_state = [](game_driver& game) {
        if (game.status().frame > 3000 && game.status().knight) {
            throw fatal_error(json_line(game.status()));
        }
    };
    const monkey_report report = run_monkey({.seed = 7}, {3000, 1, tell_state});
    ASSERT_EQ(report.faults.size(), 1u);
    const monkey_fault& fault = report.faults.front();
    EXPECT_EQ(report.levels_visited, std::set{1});

    // The seed comes from the report, since a fault must be repeatable from what it carries alone.
    // The same check has to listen before the script starts, or the replay would run on past the
    // fault.
    game_driver game({.seed = fault.seed});
    handler<> on_step([&] { tell_state(game); });
    on_step.listen(game.on_step);
    std::istringstream script(fault.script);
    std::ostringstream unused;
    EXPECT_THROW(run_script(game, script, "script", unused), fatal_error);
    EXPECT_EQ(json_line(game.status()), fault.what);
    EXPECT_EQ(game.status().frame, report.frames);
}

TEST(monkey, stays_in_the_level_that_it_is_given_even_once_it_is_won) {
    // These would tap on into level 2 from the window of a win.
    for (const std::uint64_t seed : {1, 4}) {
        EXPECT_EQ(run_monkey({.seed = seed}, {4000, 1}).levels_visited, std::set{1}) << seed;
    }
}

TEST(monkey, outlives_a_crash_and_a_hang_and_reports_them) {
    for (const auto& [signal, expected] : {std::pair{SIGKILL, "a crash"}, {SIGALRM, "a hang"}}) {
        // Raising either signal ends the process that does it, so the test gets a report only
        // because the monkey plays in a process of its own.
        const auto die = [signal = signal](game_driver&) { std::raise(signal); };
        const monkey_report report = run_monkey({}, {1, 1, die});
        ASSERT_EQ(report.faults.size(), 1u);
        EXPECT_TRUE(report.faults[0].what.starts_with(expected)) << report.faults[0].what;
        // The player dies at its first check, so the script holds just the lines that set up the
        // run.
        EXPECT_EQ(report.faults[0].script, "watch\nlevel 1\n");
    }
}

}  // namespace
}  // namespace korvath::lab

/*
 * Compares what the game holds at matching moments, so that anything kept beyond its time shows up
 * as a difference. The replaced allocation operators store each block's size in front of it and
 * keep one running total, which both tests read. The first test plays round after round in one
 * driver and compares full snapshots with the first round. The second builds and closes a whole
 * game twice for each moment and compares only bytes across the second run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <sstream>

#include "anm/rastr_clips_pool.h"
#include "app/user_game_data.h"
#include "flow/achievement_table.h"
#include "flow/game_level.h"
#include "flow/game_menu.h"
#include "flow/level_table.h"
#include "lab/drive/script.h"
#include "support/game.h"
#include "ui/font_render.h"

// This folder is a program of its own because it replaces `new` and `delete` to count live bytes.
namespace {
std::atomic<long> live_bytes;
// The header takes a full maximum alignment although it stores one size_t, so the address handed
// out stays as aligned as the one malloc returned.
constexpr std::size_t HEADER_SIZE = alignof(std::max_align_t);
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    auto* block = static_cast<char*>(std::malloc(size + HEADER_SIZE));
    if (!block) return nullptr;
    // The inner assignment writes the size into the header, and its value is then added. A request
    // for 100 bytes counts as 100, without the header.
    live_bytes += *reinterpret_cast<std::size_t*>(block) = size;
    return block + HEADER_SIZE;
}

void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    if (!memory) return;
    // Stepping back by the header recovers both the stored size and the address that free needs,
    // so the pointer must come from the operator new above.
    char* block = static_cast<char*>(memory) - HEADER_SIZE;
    live_bytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}

namespace korvath::lab {
namespace {

using holdings = std::array<std::pair<std::string_view, long>, 12>;

// The result is a fixed array of views and numbers, so building it allocates nothing that would
// count in its own byte figure. The level must still exist, even when the menu is showing.
holdings held_by(game_driver& game) {
    const display::stage& stage = game.host().stage();
    const physics::world& world = game_menu::get_instance()->level()->get_space();
    return {{{"bytes", live_bytes},
             {"frame handlers", stage.on_frame.handler_count()},
             {"playing clips", stage.playing_clips()},
             {"focus handlers",
              stage.on_focus_gained.handler_count() + stage.on_focus_lost.handler_count()},
             {"key handlers", stage.on_key_down.handler_count() + stage.on_key_up.handler_count()},
             {"pointer handlers", stage.on_pointer_leave.handler_count()},
             {"bodies", world.body_count()},
             {"joints", world.joint_count()},
             {"listeners", world.listener_count()},
             {"texts", font_render::get_instance()->texts_in_use()},
             {"glyphs", font_render::get_instance()->glyphs_in_use()},
             {"idle clips", rastr_clips_pool::get_instance()->idle_count()}}};
}

void visit(game_driver& game, int level) {
    game.enter_level(level);
    for (int taps = 0; taps < 3; ++taps) {
        game.tap({320, 300});
        game.step(15);
    }
    game.enter_menu();
}

TEST(leaks, ten_rounds_of_every_level_hold_no_more_than_the_first) {
    game_driver game;
    // An achievement earned in a later round would rightly add to the save data.
    for (int id = 0; id < common::CONST_ACH_MAX; ++id) {
        user_game_data::get_instance()->unlock_achievement(id);
    }
    const auto round = [&] {
        for (int level = 1; level <= std::ssize(common::CONST_ARR_LEVELS); ++level) {
            visit(game, level);
        }
        game.step(400);  // For effects and sounds to run out.
        return held_by(game);
    };
    const holdings first = round();
    // The first round is the baseline because it fills whatever is loaded once and kept. Each
    // later round is compared with it, not with its predecessor, so slow growth adds up instead of
    // hiding.
    for (int number = 2; number <= 10; ++number) ASSERT_EQ(round(), first) << "round " << number;
}

const std::string flat_run = R"svg(<g id="lev_02"><use xlink:href="#PL_knight" x="100" y="388"/>
    <use xlink:href="#ST_zone" transform="translate(400 450) scale(9 1)"/>
    <use xlink:href="#SDM_gem" x="200" y="370"/><use xlink:href="#SLC_zone" x="560" y="350"/></g>)svg";

// The fixture dies on return, so the caller measures after its destruction. A failed ASSERT leaves
// only this helper, and the caller carries on.
void play_and_exit(const std::string& commands, std::string_view phase) {
    test::game fixture({.svg = flat_run});
    game_driver& game = fixture.driver;
    std::istringstream script(commands);
    std::ostringstream unused;
    run_script(game, script, "script", unused);
    // The phase is tested before the first step, so a moment that the script has already reached
    // is not stepped past.
    for (int frames = 0; game.status().phase() != phase; ++frames, game.step()) {
        ASSERT_LT(frames, 3000) << "never reached: " << phase;
        // The condition looks at the phase being waited for, not the current one: only a wait for
        // a main phase taps, at frame 0 and every 20 frames after.
        if (phase.starts_with("main") && frames % 20 == 0) game.tap({675, 40});
    }
    game.step(3);
    game.host().close();
}

TEST(leaks, exit_gives_everything_back_at_any_moment) {
    const std::pair<std::string, std::string_view> moments[] = {
        {"wait 20", "caching"},
        {"", "intro, in transition"},
        {"", "intro"},
        {"", "main, in transition"},
        {"level 1", "show_help"},
        {"level 2\ntap 320 300\nwait 20", "game"},
        {"level 2\ntap 320 300", "level_completed"},
        {"level 2\ntap 320 300", "show_window"},
        {"level 2\nkey r", "game, in transition"},
        {"level 2\nkey p", "show_pause"},
        {"level 2\nkey p", "show_window"},
        {"level 2\nkey p\nwait 30\nkey back", "select_level, in transition"},
    };
    for (const auto& [commands, phase] : moments) {
        play_and_exit(commands, phase);  // What the process loads once and keeps is no leak.
        // Read after the table of moments and the first run exist, so their memory is in the
        // baseline.
        const long before = live_bytes;
        play_and_exit(commands, phase);
        EXPECT_EQ(live_bytes - before, 0) << phase;
    }
}

}  // namespace
}  // namespace korvath::lab

/*
 * Builds small levels as SVG text, lets the solver search them through the game's driver, and
 * checks the answers by replaying taps in the game itself. The tests compose levels from put()
 * pieces and collect the solver's messages in a stream, which is shown when an expectation fails.
 * A proven route then feeds the measurements of windows and dead ends.
 */
#include "lab/solver/solver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lab/proof/tap_windows.h"
#include "lab/proof/verdict.h"
#include "lab/solver/dead_ends.h"
#include "platform/base/error.h"
#include "support/game.h"

// A sanitizer's allocator cannot be rewound.
#ifndef __SANITIZE_ADDRESS__

namespace korvath::lab {
namespace {

std::string put(const std::string& cls, int x, int y, const std::string& more = {}) {
    return "<use xlink:href='#" + cls + "' transform='translate(" + std::to_string(x) + ' ' +
           std::to_string(y) + ')' + more + "'/>";
}

/// Level 2 as flat ground with a pit from 560 to 640, an exit at 1800, and those things.
test::game_options course(const std::string& things) {
    std::string svg = "<g id='lev_02'>" + put("PL_knight", 160, 388) +
                      put("SLC_zone", 1800, 300, " scale(0.4 3)");
    // The last piece before the pit starts at 400 and is 160 wide, so it ends at 560; the ground
    // resumes at 640.
    for (const int x : {-80, 80, 240, 400}) svg += put("ST_vil_ground_a", x, 400);
    for (int x = 640; x < 2000; x += 160) svg += put("ST_vil_ground_a", x, 400);
    return {.svg = svg + things + "</g>"};
}

const std::string LOW_GEMS = put("SDM_gem", 300, 380) + put("SDM_gem", 400, 380);

TEST(solver, opens_every_chest_that_chance_may_fill_and_measures_true_windows) {
    test::game game(course(LOW_GEMS + put("GRP_chest", 1100, 400) + put("GRP_chest", 1500, 400)));
    std::ostringstream said;
    const solution found = solve(game.driver, 2, {}, said);
    ASSERT_TRUE(found.proven) << said.str();
    ASSERT_EQ(found.taps.size(), 4u) << said.str();
    EXPECT_FALSE(found.sound) << "it is too short for the campaign";

    // The jump's window, against plain runs that take no short cut.
    const window jump =
        measure_windows(begin_attempt(game.driver, 2, variations().first(1)), found.taps)[1];
    const auto wins_shifted = [&](int shift) {
        route taps = found.taps;
        // Just the second tap is moved, so a lost level is due to this jump and not to the rest of
        // the route.
        taps[1] += shift;
        return begin_level(game.driver, 2, variations().front()).follow(taps).won();
    };
    // The solver has to put the tap in the middle of its window, give or take one.
    EXPECT_LE(std::abs(jump.early - jump.late), 1);
    // One step beyond either end is tried as well, where the level must not be won. With early 3
    // and late 4 the shifts run from -4 to 5, and those from -3 to 4 must win.
    for (int shift = -jump.early - 1; shift <= jump.late + 1; ++shift) {
        EXPECT_EQ(wins_shifted(shift), shift >= -jump.early && shift <= jump.late) << shift;
    }
}

TEST(solver, names_the_gem_that_is_out_of_reach) {
    test::game game(course(LOW_GEMS + put("SDM_gem", 1200, 100)));
    std::ostringstream said;
    EXPECT_FALSE(solve(game.driver, 2, {}, said).proven);
    EXPECT_NE(said.str().find("1200,100"), std::string::npos) << said.str();
}

TEST(solver, refuses_a_level_without_a_knight) {
    test::game game({.svg = "<g id='lev_02'>" + LOW_GEMS + "</g>"});
    std::ostringstream said;
    EXPECT_THROW(solve(game.driver, 2, {}, said), fatal_error);
}

TEST(solver, finds_the_bare_face_that_a_missed_jump_ends_at) {
    // Both blocks stand in the same stretch of ground; the first must yield no dead end and the
    // second exactly one.
    for (const auto& [block, dead_ends] : {std::pair{put("GRP_vil_block_high", 1100, 400), 0u},
                                           {put("ST_vil_block_high", 1080, 336), 1u}}) {
        test::game game(course(LOW_GEMS + put("SDM_gem", 1600, 380) + block));
        std::ostringstream said;
        const solution found = solve(game.driver, 2, {}, said);
        ASSERT_TRUE(found.proven) << said.str();
        const attempt start = begin_attempt(game.driver, 2, variations().first(1));
        EXPECT_EQ(find_dead_ends(start, found.taps, 1).size(), dead_ends) << block;
    }
}

}  // namespace
}  // namespace korvath::lab

#endif

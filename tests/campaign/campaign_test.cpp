#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/user_game_data.h"
#include "flow/achievement_table.h"
#include "flow/artefact_manager.h"
#include "flow/game_level.h"
#include "lab/proof/verdict.h"
#include "lab/solver/dead_ends.h"
#include "support/game.h"

namespace korvath::lab {
namespace {

/// A sanitizer's allocator cannot be rewound, and one play of each route shows it all there is.
#ifdef __SANITIZE_ADDRESS__
constexpr bool THOROUGH = false;
#else
constexpr bool THOROUGH = true;
#endif

/// A level shown by its number, with its route. Every level must have one, even where it is not
/// played.
class recorded_level : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        taps = recorded_route(level);
        if (!THOROUGH) GTEST_SKIP();
    }

    const int level = GetParam();
    route taps;
};

class level_route : public recorded_level {};

TEST_P(level_route, wins_whatever_chance_and_the_wait_and_keeps_the_rules) {
    game_driver game;
    for (const variation& how : variations()) {
        const moment end = begin_level(game, level, how, taps).follow(taps);
        EXPECT_TRUE(end.won()) << how.name << ": " << describe(end);
    }
    const route_report report = judge_route(game, level, taps, variations().front(), true);
    EXPECT_EQ(shortfalls(report), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(campaign, level_route, testing::Range(1, CLOSING_SCENE + 1),
                         testing::PrintToStringParamName());

/// A sample of the wrong taps, as the solver takes it: a change to the physics or to a shared
/// group can open a pen that the routes still pass by.
class strays : public recorded_level {};

TEST_P(strays, lead_nowhere_that_he_cannot_leave) {
    game_driver game;
    const std::vector<variation> under = extremes_of(begin_level(game, level, variations()[0]));
    game.enter_menu();
    for (const dead_end& found : find_dead_ends(begin_attempt(game, level, under), taps, 1)) {
        std::string taken;
        for (const int frame : found.taps) {
            taken += (taken.empty() ? "" : ",") + std::to_string(frame);
        }
        ADD_FAILURE() << describe(found.where) << "; draw --taps " << taken;
    }
}

INSTANTIATE_TEST_SUITE_P(campaign, strays, testing::Range(1, CLOSING_SCENE),
                         testing::PrintToStringParamName());

void expect_all_rewards() {
    const user_game_data& saved = *user_game_data::get_instance();
    int gems = 0;
    for (int index = 0; index < common::CONST_MAX_LEVELS; ++index) {
        gems += saved.get_level_rank(index);
    }
    EXPECT_EQ(gems, 150);
    EXPECT_EQ(artefact_manager::get_instance()->opened_parts(), 10);
    for (int id = 0; id < common::CONST_ACH_MAX; ++id) {
        const auto& entry = common::CONST_ACHIEVEMENTS[id];
        EXPECT_EQ(saved.is_unlocked_achievement(id),
                  entry.flag != common::CONST_ACH_FLAG_FAILED_LEVELS)
            << entry.name;
    }
}

TEST(campaign, plays_in_order_from_a_new_save_to_the_closing_scene) {
    test::game game;
    game.driver.enter_level(1);
    int frames = 0;
    for (int level = 1; level <= CLOSING_SCENE; ++level) {
        const route taps = recorded_route(level);
        ASSERT_EQ(game.level().get_level_index() + 1, level);
        const moment end = playthrough(game.driver, level).follow(taps);
        ASSERT_TRUE(end.won()) << "level " << level << ": " << describe(end);
        if (level == CLOSING_SCENE) break;

        frames += end.frame;
        game.driver.step(FRAMES_PER_SECOND);
        game.tap("next");
        game.driver.settle();
    }
    EXPECT_GE(frames, 18 * 60 * FRAMES_PER_SECOND);
    expect_all_rewards();
}

}  // namespace
}  // namespace korvath::lab

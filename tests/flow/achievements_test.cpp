/*
 * Feeds deeds to the achievements manager and checks the saved counts, the tiles in the grid and
 * the pop-ups on top of the game. The fixture opens the achievements screen once and keeps its
 * tiles, so a test can follow the same tile as it moves between the grid and a pop-up. Tile
 * position in that list serves as the achievement id everywhere, which ties the screen to the
 * saved data.
 */
#include <gtest/gtest.h>

#include "app/user_game_data.h"
#include "flow/achievement.h"
#include "flow/achievements_manager.h"
#include "flow/game_menu.h"
#include "flow/main.h"
#include "flow/menu_screens.h"
#include "support/game.h"

namespace korvath {
namespace {

using namespace common;

struct achievements : testing::Test, test::game {
    achievements() {
        driver.enter_menu();
        tap("achievements");
        driver.settle();
        const auto& grid = *menu().screens()->screen(menu_screens::STATE_MENU_ACHIEVEMENTS);
        for (const auto& child : grid.children()) {
            // Other children of the grid are skipped, so that the index of a tile equals its id.
            // This relies on the tiles being children in id order.
            if (dynamic_cast<achievement*>(child.get())) tiles.push_back(child);
        }
    }

    static void report(progress_flag flag, int times = 1) {
        while (times-- > 0) achievements_manager::get_instance()->check(flag);
    }

    /// The id of the tile that is on top of everything; -1 if none is.
    int popped_up() const {
        for (std::size_t id = 0; id < tiles.size(); ++id) {
            // A tile that pops up gets another parent, so being on top means that this parent is
            // the last child of Main.
            if (tiles[id]->parent() == Main::get_instance()->children().back().get()) return id;
        }
        return -1;
    }

    display::node& part(int id, std::string_view name) const {
        return *tiles.at(id)->children().at(0)->require_child(name);
    }
    // The tests expect frame 1 for a locked tile, 2 for an unlocked one and 3 for a locked one
    // while it is touched.
    double status(int id) const { return part(id, "status").self<animation>()->current_frame(); }

    std::vector<display::node_ptr> tiles;
};

TEST_F(achievements, each_counts_its_own_deeds_and_stops_at_its_target) {
    report(CONST_ACH_FLAG_COMPLETED_LEVELS, 6);
    report(CONST_ACH_FLAG_10_ZOMBIES_KILLED, 14);
    report(CONST_ACH_FLAG_COLLECTED_GEMS, 60);
    report(CONST_ACH_FLAG_FAILED_LEVELS, 5);
    press(display::key::back);
    driver.settle();
    tap("achievements");

    // One flag can feed several ids: six completed levels stop at 1 and 5 for ids 0 and 1, and
    // stand at 6 for ids 2 to 4. Sixty gems fill 15 and 50 and leave id 8 at 60 of 150.
    const int counts[] = {1, 5, 6, 6, 6, 14, 15, 50, 60, 5};
    const int targets[] = {1, 5, 15, 30, 50, 15, 15, 50, 150, 5};
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        const bool unlocked = counts[id] == targets[id];
        EXPECT_EQ(user_game_data::get_instance()->get_achievement_count(id), counts[id]);
        EXPECT_EQ(user_game_data::get_instance()->is_unlocked_achievement(id), unlocked);
        EXPECT_EQ(status(id), unlocked ? 2 : 1);
        EXPECT_DOUBLE_EQ(part(id, "progress").scale_x(), 1.0 * counts[id] / targets[id]);
        EXPECT_EQ(tiles[id]->parent(), tiles[9]->parent());
        // Two columns of five: id 7 shares its row with id 2 and stands in the right column.
        EXPECT_EQ(tiles[id]->y(), tiles[id % 5]->y());
        EXPECT_NEAR(tiles[id]->x(), id < 5 ? 160 : 480, 2);
    }
}

TEST_F(achievements, pop_ups_show_the_first_then_the_latest_and_drop_a_fifth) {
    report(CONST_ACH_FLAG_COMPLETED_LEVELS, 50);
    EXPECT_TRUE(hears("snd_ach_unlocked"));
    // Fifty completed levels unlock ids 0 to 4 in that order. Id 0 shows at once, 1 to 3 wait and
    // come out newest first, and 4 finds no room but is still unlocked.
    for (const int id : {0, 3, 2, 1}) {
        EXPECT_EQ(popped_up(), id);
        EXPECT_NEAR(run_until([&] { return popped_up() != id; }), 14 + 80 + 11, 1);
    }
    EXPECT_EQ(popped_up(), -1);
    EXPECT_TRUE(user_game_data::get_instance()->is_unlocked_achievement(4));
}

TEST_F(achievements, a_pop_up_cut_short_does_not_leave_the_next_one_under_the_level) {
    driver.enter_level(1);
    report(CONST_ACH_FLAG_COMPLETED_LEVELS);
    driver.enter_menu();
    // Going to the menu takes the tile down long before its 105 frames are over, and the next
    // pop-up must still land on top of the re-entered level.
    EXPECT_FALSE(tiles[0]->on_stage());
    driver.enter_level(1);
    report(CONST_ACH_FLAG_FAILED_LEVELS, 5);
    EXPECT_EQ(popped_up(), 9);
}

TEST_F(achievements, a_touched_tile_explains_itself_in_the_grid_but_not_as_a_pop_up) {
    const vec2 tile = middle_of(*tiles[5]);
    hover(tile.x, tile.y);
    run(7);
    // The description has one child per character, spaces included, so 17 are expected here.
    EXPECT_EQ(get("desc").children().size(), std::string("15 ZOMBIES KILLED").size());
    EXPECT_NEAR(middle_of(get("desc")).x, 320, 0.01);
    EXPECT_EQ(status(5), 3);
    stage->leave_pointer();
    EXPECT_EQ(find("desc"), nullptr);
    EXPECT_EQ(status(5), 1);

    report(CONST_ACH_FLAG_COMPLETED_LEVELS);
    // Twenty frames in, the pop-up is past its 14 opening frames and within the 80 that follow, so
    // the pointer meets it at rest.
    run(20);
    hover(320, 430);
    EXPECT_EQ(find("desc"), nullptr);
    EXPECT_EQ(status(0), 2);
}

}  // namespace
}  // namespace korvath

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "lab/driver.h"
#include "support/bench.h"

namespace korvath {
class game_level;
class game_menu;
}  // namespace korvath

namespace test {

struct game_options {
    /// Classes laid over the shipped ones, such as a `<g id="lev_01">` of the test's own.
    std::string svg = {};
    /// What the save data holds at the start.
    korvath::store::table::entries saved = {};
    korvath::vec2 screen = {800, 480};
    /// Without one, nothing outlives the game.
    std::filesystem::path data_folder = {};
};

/// The whole game, just launched. `driver` takes it to the menus or into a level.
class game : public bench {
public:
    explicit game(const game_options& options = {});

    /// As `game_status::screen`: "main", "level" and so on.
    std::string_view screen() const { return driver.status().screen; }

    /// The outermost node of that name in the topmost thing that shows one, or null. It may be
    /// hidden, as the placeholder of a button is.
    korvath::display::node_ptr find(std::string_view name) const;
    /// The same, but it throws when there is none.
    korvath::display::node& get(std::string_view name) const;
    void tap(std::string_view name) { tap(get(name)); }
    using bench::tap;

    korvath::game_menu& menu() const;
    korvath::game_level& level() const;
    const korvath::store::table::entries& saved() const { return storage.open("korvath").all(); }

    korvath::lab::game_driver driver;
};

/// Save data in which the first `count` levels are completed with `rank` and the next is open.
korvath::store::table::entries completed_levels(int count, int rank = 3);

}  // namespace test

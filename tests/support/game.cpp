/*
 * Puts the whole game on the bench, with saved progress if a test asks for it, and gives access to
 * what is on the screen, to the menu and to the level.
 */
#include "support/game.h"

#include <stdexcept>

#include "flow/game_menu.h"

namespace test {

using namespace korvath;

namespace {

host::headless_host& with_save_data(bench& place, const store::table::entries& saved) {
    // Called while the driver is being made, when the bench is ready but the game hasn't started,
    // so the game finds these entries from the beginning.
    for (const auto& [key, value] : saved) place.storage.open("korvath").set(key, value);
    return place.host;
}

display::node_ptr find_below(const display::node& container, std::string_view name) {
    // A direct child wins over deeper ones, even when it is hidden. Below that, hidden branches
    // are skipped and the last child is searched first.
    if (auto own = container.child_by_name(name)) return own;
    const auto& children = container.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->visible()) continue;
        if (auto found = find_below(**child, name)) return found;
    }
    return nullptr;
}

}  // namespace

game::game(const game_options& options)
    : bench(options.screen, options.svg, options.data_folder),
      driver(with_save_data(*this, options.saved)) {}

display::node_ptr game::find(std::string_view name) const {
    return find_below(*stage, name);
}

display::node& game::get(std::string_view name) const {
    const auto found = find(name);
    if (!found) throw std::runtime_error("nothing on the screen is named " + std::string(name));
    return *found;
}

game_menu& game::menu() const {
    return *game_menu::get_instance();
}

game_level& game::level() const {
    // Needs a level to be open, as the pointer isn't checked.
    return *menu().level();
}

store::table::entries completed_levels(int count, int rank) {
    store::table::entries saved;
    // Runs one past the count, to add the next level as open but not yet played:
    // completed_levels(2, 3) gives l0 and l1 rank 3, and l2 rank -1.
    for (int index = 0; index <= count; ++index) {
        const std::string level = "l" + std::to_string(index);
        saved[level + "status"] = "unlocked";
        saved[level + "rank"] = std::to_string(index < count ? rank : -1);
    }
    return saved;
}

}  // namespace test

#include "lab/lint/lint.h"

#include "flow/game_level.h"
#include "flow/level_table.h"
#include "lab/lint/class_needs.h"
#include "lab/proof/route.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

class fault_list {
public:
    /// One fault is often met by several checks; it is named once.
    void add(const std::string& fault) {
        if (std::ranges::find(m_faults, fault) == m_faults.end()) m_faults.push_back(fault);
    }

    /// False if the work threw.
    template <class Work>
    bool attempt(Work work) {
        try {
            work();
            return true;
        } catch (const fatal_error& fault) {
            add(fault.what());
            return false;
        }
    }

    const std::vector<std::string>& all() const { return m_faults; }

private:
    std::vector<std::string> m_faults;
};

void check_library(const host::settings& platform, fault_list& faults) {
    const host::headless_host host(platform);
    auto& classes = *library::asset_library::get_instance();
    for (const std::string& name : classes.class_names()) {
        faults.attempt([&] { classes.create(name); });
    }
    for (const std::string& fault : classes.misleading_links()) faults.add(fault);
    for (const std::string& fault : unmet_class_needs()) faults.add(fault);
}

void check_level(game_driver& game, int number, fault_list& faults) {
    game.load_level(number);
    game_level& level = *game.level();
    const std::string where = std::string(common::CONST_ARR_LEVELS[number - 1]) + ": ";
    for (const auto& [cls, props, reason] : level.dropped_items()) {
        faults.add(where + (cls.empty() ? "a child" : cls) + " \"" + props +
                   "\" is dropped: " + reason);
    }
    const auto check_target = [&](const base_object& sender) {
        const int target = sender.get_target_id();
        if (target < 0 || level.get_object_by_id(target)) return;
        const int group = target >> scene_consts::GROUP_ID_SHIFT;
        const int written = target - (group << scene_consts::GROUP_ID_SHIFT);
        faults.add(where + "nothing has the id of \"target" + std::to_string(written) + '"' +
                   (group > 0 ? " in group " + std::to_string(group) : ""));
    };
    check_target(level);
    for (const auto& object : level.objects()) check_target(*object);
    if (!game.status().knight) faults.add(where + "there is no knight");
}

/// Starting the game also loads every sound and fills the clip pool.
void check_levels(const game_options& options, const std::vector<int>& levels, fault_list& faults) {
    std::optional<game_driver> game;
    for (const int number : levels) {
        if (!game && !faults.attempt([&] { game.emplace(options).enter_menu(); })) return;
        // A build that failed leaves the game half way into the level.
        if (!faults.attempt([&] { check_level(*game, number, faults); })) game.reset();
    }
}

}  // namespace

std::vector<std::string> lint(const game_options& options, std::vector<int> levels) {
    if (levels.empty()) levels = all_levels();
    fault_list faults;
    faults.attempt([&] { check_library(options.platform, faults); });
    check_levels(options, levels, faults);
    return faults.all();
}

}  // namespace korvath::lab

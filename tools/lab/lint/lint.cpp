#include "lab/lint/lint.h"

#include <set>

#include "flow/game_level.h"
#include "flow/level_table.h"
#include "items/directional_visibility_activator.h"
#include "lab/lint/class_needs.h"
#include "lab/proof/route.h"
#include "platform/base/error.h"
#include "scn/hints.h"
#include "scn/interactive_decor.h"
#include "scn/joints.h"
#include "scn/movement_controllers.h"
#include "scn/obstacles.h"
#include "scn/phys_destructible_object.h"
#include "sensors/phys_sensor.h"
#include "sensors/steering_sensors.h"
#include "sensors/trigger_sensors.h"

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

/// When a kind does anything at all. Its instance name is all that links it to the rest of the
/// level, and an editor that drops names leaves it placed but idle: nothing says so in play.
enum class woken {
    by_itself,
    by_a_message,                  // to its id
    by_a_message_or_auto,          // or, with "auto", at every start
    by_a_message_if_it_has_an_id,  // a trigger without one answers to the knight
    by_its_id,                     // found by keys that lint does not follow
};

struct kind_needs {
    bool (*is)(const base_object&);
    woken wakes;
    bool needs_target;
};

template <class Kind>
bool is(const base_object& object) {
    return dynamic_cast<const Kind*>(&object);
}

template <class Behaviour>
bool senses(const base_object& object) {
    const auto* host = dynamic_cast<const phys_sensor*>(&object);
    return host && dynamic_cast<const Behaviour*>(host->get_func_object());
}

constexpr kind_needs KIND_NEEDS[] = {
    {is<help_object>, woken::by_a_message, false},
    {is<base_interactive_decor>, woken::by_a_message, false},
    {is<phys_falling_block>, woken::by_a_message, false},
    {is<phys_destructible_object>, woken::by_a_message, false},
    {is<base_timer>, woken::by_a_message_or_auto, true},
    {is<base_movement_controller>, woken::by_a_message_or_auto, true},
    {senses<sensor_activator>, woken::by_a_message_if_it_has_an_id, true},
    {is<point_obj>, woken::by_its_id, false},
    {senses<sensor_toggle>, woken::by_itself, true},
    {senses<sensor_destructible_object>, woken::by_itself, true},
    {senses<sensor_trampoline>, woken::by_itself, true},
    {is<directional_visibility_activator>, woken::by_itself, true},
    {is<base_phys_joint>, woken::by_itself, true},
};

/// Why the object can never act, or nothing.
std::string idle_because(const base_object& object, const kind_needs& needs,
                         const std::set<int>& targeted) {
    if (needs.needs_target && object.get_target_id() < 0) return "has no target";
    const auto* active = dynamic_cast<const base_active_object*>(&object);
    const bool has_id = object.get_id() >= 0;
    switch (needs.wakes) {
        case woken::by_itself: return {};
        case woken::by_its_id: return has_id ? "" : "has no id, so nothing can find it";
        case woken::by_a_message_or_auto:
            if (active && active->starts_itself()) return {};
            break;
        case woken::by_a_message_if_it_has_an_id:
            if (!has_id) return {};
            break;
        case woken::by_a_message: break;
    }
    if (!has_id) return "has no id, so nothing can start it";
    return targeted.contains(object.get_id()) ? "" : "waits for a message that nothing sends it";
}

/// Names what can never act: what waits for a message that nothing sends, and what has nothing
/// to act on.
void check_idle_objects(const game_level& level, const std::string& where, fault_list& faults) {
    std::set<int> targeted{level.get_target_id()};
    for (const auto& object : level.objects()) targeted.insert(object->get_target_id());
    for (const auto& object : level.objects()) {
        const auto needs = std::ranges::find_if(
            KIND_NEEDS, [&](const kind_needs& row) { return row.is(*object); });
        if (needs == std::end(KIND_NEEDS)) continue;
        const std::string reason = idle_because(*object, *needs, targeted);
        if (reason.empty()) continue;
        const item_origin* origin = level.origin_of(*object);
        const std::string name =
            origin ? origin->cls + " \"" + origin->props + '"' : std::string("an object");
        faults.add(where + name + " " + reason);
    }
}

/// The file of the level and its class, so that an author of a copy finds the one that is named.
std::string level_place(int number) {
    const std::string_view cls = common::CONST_ARR_LEVELS[number - 1];
    const auto& file = library::asset_library::get_instance()->file_of(cls);
    return file.string() + ": " + std::string(cls) + ": ";
}

void check_level(game_driver& game, int number, fault_list& faults) {
    game.load_level(number);
    game_level& level = *game.level();
    const std::string where = level_place(number);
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
    check_idle_objects(level, where, faults);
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
    // A level that is not there is a mistake of the caller's, not a fault of the assets.
    for (const int number : levels) {
        if (number < 1 || number > CLOSING_SCENE) {
            throw fatal_error("there is no level " + std::to_string(number));
        }
    }
    if (levels.empty()) levels = all_levels();
    fault_list faults;
    faults.attempt([&] { check_library(options.platform, faults); });
    check_levels(options, levels, faults);
    return faults.all();
}

}  // namespace korvath::lab

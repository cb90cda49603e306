/*
 * Turns placed items into game objects and finishes the scene once they are in it. `create_object`
 * compares the item's class name with the prefixes in `TABLE` and calls the builder of the row
 * that matches; most builders are instances of two templates, `object` and `sensor`, and the rest
 * are written out. The other two functions need a filled scene, since they look through the root's
 * direct children and tell them apart by their dynamic type.
 */
#include "flow/object_factory.h"

#include <algorithm>
#include <vector>

#include "app/consts.h"
#include "app/properties.h"
#include "flow/object_prefixes.h"
#include "items/chest.h"
#include "items/dangers.h"
#include "items/directional_visibility_activator.h"
#include "platform/base/random.h"
#include "player/phys_player.h"
#include "scn/game_camera.h"
#include "scn/game_scene.h"
#include "scn/hints.h"
#include "scn/interactive_decor.h"
#include "scn/obstacles.h"
#include "scn/phys_destructible_object.h"
#include "scn/standard_prefixes.h"
#include "sensors/phys_sensor.h"
#include "sensors/steering_sensors.h"
#include "sensors/trigger_sensors.h"

namespace korvath::object_factory {
namespace {

using namespace common;
using enum state_id;
using in = sensor_player_in;
using in_out = sensor_player_in_out;

using enum listing;

// Says whether a sensor's host is to be seen; in `DBG_MODE` hidden ones are shown as well.
enum class look { hidden, shown };
using enum look;

// What differs between kinds is a template argument, so each instance is a plain function that
// fits a table row. `ARGS` follow the item into the constructor: the last row of `TABLE` makes
// `phys_moving_object(item, CONST_SND_OBSTACLE_MOVING)`, listed as passive.
template <class Kind, listing LISTING = passive, auto... ARGS>
void object(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<Kind>(item, ARGS...), LISTING);
}

// `ARGS` go to the behaviour, not to the host, which is handed ownership of it. The "break wall"
// row, for example, makes a `sensor_player_in_out` with `sensor_player_action(STATE_RUN_STRIKE,
// STATE_RUN_FIST_STRIKE)`.
template <class Host, look LOOK, listing LISTING, class Behaviour, auto... ARGS>
void sensor(game_scene& scene, const placed_item& item) {
    auto host = std::make_shared<Host>(item, LOOK == shown || DBG_MODE,
                                       std::make_unique<Behaviour>(ARGS...));
    scene.add_object(std::move(host), LISTING);
}

void knight(game_scene& scene, const placed_item& item) {
    const auto player = std::make_shared<phys_player>(item);
    game_camera& camera = *game_camera::get_instance();
    camera.set_target(player.get());
    scene.get_scene_root().add_child(camera.self());
    scene.add_object(player, updated);
}

void mechanism(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<phys_destructible_object>(item, body_kinds::MECHANISM));
}

// Not a row of `object`, because the sound is set by a call after construction and that template
// passes only constructor arguments.
void crumbling_arch(game_scene& scene, const placed_item& item) {
    const auto decor = std::make_shared<base_interactive_decor>(item);
    decor->set_snd1_id(CONST_SND_HALF_ARC_CRASHING);
    scene.add_object(decor);
}

/// The game's kinds, tried after the scene's own. The first row that matches wins.
constexpr standard_prefix TABLE[] = {
    {"PL_", knight},

    {CONST_OBJ_SENSOR_ACTION_RUN_STRIKE_PREFIX,
     sensor<in_out, hidden, passive, sensor_player_action, STATE_RUN_STRIKE>},
    {CONST_OBJ_SENSOR_ACTION_BREAK_WALL_PREFIX,
     sensor<in_out, hidden, passive, sensor_player_action, STATE_RUN_STRIKE,
            STATE_RUN_FIST_STRIKE>},
    {CONST_OBJ_SENSOR_ACTION_SLIDING_PREFIX,
     sensor<in_out, hidden, passive, sensor_player_action, STATE_SLIDING, STATE_NONE,
            /*direction_mode=*/true>},
    {CONST_OBJ_SENSOR_OBSTACLE_PREFIX, sensor<in_out, hidden, passive, sensor_obstacle>},
    {CONST_OBJ_SENSOR_LOW_OBSTACLE_PREFIX, sensor<in_out, shown, passive, sensor_low_obstacle>},
    {CONST_OBJ_SENSOR_ROPE_PREFIX, sensor<in_out, shown, passive, sensor_rope>},
    {CONST_OBJ_SENSOR_WALL_PREFIX, sensor<in_out, shown, updated, sensor_wall>},
    {CONST_OBJ_SENSOR_HANDHOLD_PREFIX, sensor<in_out, shown, passive, sensor_handhold>},
    {CONST_OBJ_SENSOR_TURN_LEFT_PREFIX,
     sensor<in, shown, passive, sensor_turn, sensor_turn::to::left>},
    {CONST_OBJ_SENSOR_TURN_RIGHT_PREFIX,
     sensor<in, shown, passive, sensor_turn, sensor_turn::to::right>},
    {CONST_OBJ_SENSOR_ACTION_CINEMATIC_TURN_PREFIX,
     sensor<in, hidden, passive, sensor_turn, sensor_turn::to::right, STATE_CINEMATIC_TURN>},
    {CONST_OBJ_SENSOR_LEVEL_DIRECTION_PREFIX, sensor<in, hidden, passive, sensor_level_direction>},
    {CONST_OBJ_SENSOR_DIRECTION_PREFIX, sensor<in, hidden, passive, sensor_direction>},
    {CONST_OBJ_SENSOR_TRAMPOLINE_PREFIX, sensor<in_out, shown, passive, sensor_trampoline>},
    {CONST_OBJ_SENSOR_DANGER_PREFIX, sensor<in, shown, passive, sensor_danger>},
    {CONST_OBJ_SENSOR_ACTIVATOR_PREFIX, sensor<in_out, hidden, passive, sensor_activator>},
    {CONST_OBJ_SENSOR_TOGGLE_PREFIX, sensor<in, shown, updated, sensor_toggle>},
    {CONST_OBJ_SENSOR_DESTRUCTIBLE_OBJECT, sensor<in, hidden, passive, sensor_destructible_object>},
    {CONST_OBJ_SENSOR_LEVEL_COMPLETED_PREFIX, sensor<in, hidden, passive, sensor_level_completed>},
    {CONST_OBJ_SENSOR_DIAMOND_OBJECT, sensor<in, shown, updated, sensor_diamond>},

    {CONST_OBJ_BONUS_PREFIX, object<phys_active_obj_bonus, updated>},
    {CONST_OBJ_IO_SIMPLE_PREFIX, object<phys_active_obj_simple>},
    {CONST_OBJ_DANGER_BARREL_PREFIX, object<phys_active_obj_danger_barrel, updated>},
    {CONST_OBJ_DANGER_ARROW_PREFIX, object<phys_active_obj_danger_arrow, updated>},
    {CONST_OBJ_DANGER_FIRE_PREFIX, object<phys_active_obj_danger_fire, updated>},
    {CONST_OBJ_DANGER_ENEMY_PREFIX, object<phys_active_obj_danger_enemy, updated>},
    {CONST_OBJ_DANGER_ZOMBIE_PREFIX, object<phys_active_obj_danger_zombie, updated>},
    {CONST_OBJ_FALLING_BLOCK_PREFIX, object<phys_falling_block>},
    {CONST_OBJ_MODIFIED_DESTRUCTIBLE_OBJECT_PREFIX, mechanism},
    {CONST_OBJ_DIR_VIS_ACTIVATOR_PREFIX, object<directional_visibility_activator>},

    {CONST_OBJ_INTERACTIVE_DECOR_WALL_PREFIX, crumbling_arch},
    {CONST_OBJ_INTERACTIVE_DECOR_LIGHTING_PREFIX, object<interactive_decor_lighting>},
    {CONST_OBJ_INTERACTIVE_DECOR_BATS_PREFIX, object<interactive_decor_flock>},
    {CONST_OBJ_INTERACTIVE_DECOR_FIRE_SHUTTER_PREFIX, object<interactive_decor_fire_shatter>},
    {CONST_OBJ_INTERACTIVE_DECOR_SIMPLE_PREFIX, object<interactive_decor_simple>},
    {CONST_OBJ_INTERACTIVE_DECOR_HINT_PREFIX, object<interactive_decor_hint>},
    {CONST_OBJ_MOVING_OBSTACLE_PREFIX,
     object<phys_moving_object, passive, CONST_SND_OBSTACLE_MOVING>},
};

template <class... Kinds>
bool is_any_of(const display::node& child) {
    return (dynamic_cast<const Kinds*>(&child) || ...);
}

template <class... Kinds>
void raise_all(display::node& root) {
    // A copy, since `add_child` on the same root changes the order of its children during the
    // loop. Raised children keep their own order: A, S1, B, S2 becomes A, B, S1, S2 when S1 and S2
    // are raised.
    const std::vector<display::node_ptr> children = root.children();
    for (const display::node_ptr& child : children) {
        if (is_any_of<Kinds...>(*child)) root.add_child(child);
    }
}

// A loose gem is no class of its own but a `phys_sensor` with a `sensor_diamond` behaviour, so
// both have to be checked.
bool is_gem(const display::node& child) {
    const auto* host = dynamic_cast<const phys_sensor*>(&child);
    return host && dynamic_cast<const sensor_diamond*>(host->get_func_object());
}

}  // namespace

bool create_object(game_scene& scene, const placed_item& item) {
    const auto row = std::ranges::find_if(TABLE, [&](const standard_prefix& each) {
        return game_utils::has_prefix(item.cls, each.prefix);
    });
    if (row == std::end(TABLE)) return false;
    row->build(scene, item);
    return true;
}

// Counts down from the goal for each loose gem and each chest that has one, and collects the empty
// chests. With a goal of 3, one loose gem and one filled chest leave 1 missing. More gems than the
// goal make the count negative, and nothing is added.
void top_up_gems(const display::node& root) {
    int missing = CONST_MAX_LEVEL_RANK;
    std::vector<phys_active_obj_bonus*> empty;
    for (const display::node_ptr& child : root.children()) {
        auto* chest = dynamic_cast<phys_active_obj_bonus*>(child.get());
        if (chest && !chest->has_gem()) {
            empty.push_back(chest);
        } else if (chest || is_gem(*child)) {
            --missing;
        }
    }
    // All or nothing: with 2 missing and 1 empty chest, none is filled. It also ensures that the
    // loop below has a chest to choose and that its search ends.
    if (missing > std::ssize(empty)) return;
    for (; missing > 0; --missing) {
        // Scales a random number to an index: 0.6 with 4 chests gives 2.4, cut to 2. The number
        // must stay below 1, or the index would pass the end.
        auto pick = static_cast<std::size_t>(random::uniform() * static_cast<double>(empty.size()));
        while (empty[pick]->has_gem()) pick = (pick + 1) % empty.size();
        empty[pick]->put_gem();
    }
}

// Each pass puts its kinds on top of everything, so the order of the calls is the order of the
// layers. Objects added afterwards are not sorted in.
void arrange_layers(display::node& root) {
    raise_all<phys_sensor>(root);
    raise_all<phys_player>(root);
    raise_all<help_object, interactive_decor_hint>(root);
}

}  // namespace korvath::object_factory

/*
 * Maps class prefixes to the functions that build the standard kinds of item. Each builder gets
 * the scene and one item, and either adds decor to a layer, adds an object to the scene, or sets
 * the scene's own target and action.
 */
#include "scn/standard_prefixes.h"

#include "anm/anm_utils.h"
#include "app/properties.h"
#include "scn/game_scene.h"
#include "scn/hints.h"
#include "scn/joints.h"
#include "scn/movement_controllers.h"
#include "scn/phys_destructible_object.h"

namespace korvath {
namespace {

// Without a raster copy the clip itself is shown, and it arrives stopped at frame 1, so one with
// several frames has to be started here.
void add_decor(display::node& layer, const placed_item& item) {
    if (!item.anim) {
        if (item.props.starts_with("rastr")) {
            game_utils::replace_vector_with_rastr_ex(*item.clip, /*copy=*/true);
        }
        if (item.clip->total_frames() > 1) game_utils::play_clip(*item.clip, true);
    }
    layer.add_child(item.look());
}

void background_decor(game_scene& scene, const placed_item& item) {
    add_decor(scene.get_background_root(), item);
    // add_decor starts only vector clips, so a raster copy in the background is started here.
    if (item.anim) item.anim->goto_and_play(1);
}

void foreground_decor(game_scene& scene, const placed_item& item) {
    add_decor(scene.get_foreground_root(), item);
}

/// Its target is taken as written, even inside a group. It is what the level starts with, so a
/// marker without one is as good as none.
void level_marker(game_scene& scene, const placed_item& item) {
    using game_utils::get_property_int;
    const int target = get_property_int(item.props, "target", scene_consts::NO_ID);
    if (target == scene_consts::NO_ID) {
        return scene.report_dropped({item.cls, item.props, "a level marker without a target"});
    }
    scene.set_target_id(target);
    scene.set_target_action_id(get_property_int(item.props, "action", scene_consts::NO_ACTION));
}

// Built from the property string alone; the item's clip is not put on any layer.
void timer(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<base_timer>(item.props), listing::updated);
}

// The body kind is a template argument, so each instance has the plain signature that a table row
// needs.
template <class T, const body_kind& Kind>
void with_body(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<T>(item, Kind));
}

template <class T>
void passive(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<T>(item));
}

template <class T>
void updated(game_scene& scene, const placed_item& item) {
    scene.add_object(std::make_shared<T>(item), listing::updated);
}

// No prefix here begins with another, so the order does not matter yet. A longer one such as
// "T_X_" would have to stand above "T_".
constexpr standard_prefix TABLE[] = {
    {"BD_", background_decor},
    {"BCK_", background_decor},
    {"FD_", foreground_decor},
    {"ST_", with_body<phys_object, body_kinds::STATIC>},
    {"DN_", with_body<phys_object, body_kinds::DYNAMIC>},
    {"MCL_", updated<movement_cntrl_linear>},
    {"MCR_", updated<movement_cntrl_rotate>},
    {"LEV_", level_marker},
    {"HLP_", passive<help_object>},
    {"DS_", with_body<phys_destructible_object, body_kinds::STATIC>},
    {"JP_", passive<phys_joint_pivot>},
    {"JL_", passive<phys_joint_pulley>},
    {"PT_", passive<point_obj>},
    {"T_", timer},
};

}  // namespace

std::span<const standard_prefix> standard_prefixes() {
    // The table is static, so the span stays valid for the whole run.
    return TABLE;
}

}  // namespace korvath

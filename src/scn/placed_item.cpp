/*
 * Bundles a placed clip with its raster copy and names, and picks which of the two is shown.
 */
#include "scn/placed_item.h"

#include "anm/animation.h"
#include "platform/base/error.h"
#include "scn/game_scene.h"

namespace korvath {

placed_item placed_item::from(display::clip_ptr clip) {
    // The clip is copied, not moved, because the later fields still read it.
    return {clip, game_scene::extract_object_data(*clip), clip->name(), clip->class_name()};
}

const animation_ptr& placed_item::require_anim() const {
    if (!anim) throw fatal_error("needs a raster copy, but \"" + cls + "\" is not in ALL_CLIPS");
    return anim;
}

display::node_ptr placed_item::look() const {
    if (anim) return anim;
    return clip;
}

placed_item placed_item::with_property(std::string_view piece) const {
    return {clip, anim, props + "_" + std::string(piece), cls};
}

}  // namespace korvath

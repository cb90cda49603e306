/*
 * Builds a body from the raster copy and property string of a placed item, then puts it into the
 * world. The locks read at construction are kept apart from the live ones, so reset can restore
 * them whatever actions have changed since.
 */
#include "scn/phys_object.h"

#include "anm/animation.h"
#include "app/properties.h"

namespace korvath {

using game_utils::has_property;
using namespace scene_consts;

phys_object::phys_object(const placed_item& item, const body_kind& kind)
    : base_phys_object(item.props, kind),
      m_force_factor(game_utils::get_property(item.props, "ffactor", 100) * 0.01),
      m_stop_move(has_property(item.props, "rotate") || has_property(item.props, "freezemov")),
      m_stop_rotate(has_property(item.props, "move") || has_property(item.props, "freezerot")) {
    // Throws if there is no raster copy, before any shape is made.
    const auto& anim = item.require_anim();
    if (has_property(item.props, "zercol")) set_shape_filters(body_kinds::UNTOUCHABLE);
    create_shapes(*anim->get_clip(), anim->placement().scale, kind.corner_radius);
    set_initial_data(anim->position(), anim->rotation());
    set_visual(anim);
    stop_move(m_stop_move);
    stop_rotate(m_stop_rotate);
    add_to_space();
}

void phys_object::reset() {
    base_phys_object::reset();
    stop_move(m_stop_move);
    stop_rotate(m_stop_rotate);
    add_to_space();
}

// These changes last only until the next reset, since the authored locks are left untouched.
void phys_object::set_action(int action, int value) {
    base_phys_object::set_action(action, value);
    switch (action) {
        case CONST_ACTION_ENABLE_ROTATE: return stop_rotate(false);
        case CONST_ACTION_DISABLE_ROTATE: return stop_rotate(true);
        case CONST_ACTION_ENABLE_MOVE: return stop_move(false);
        case CONST_ACTION_DISABLE_MOVE: return stop_move(true);
    }
}

void phys_object::apply_global_force_at_pos(vec2 force, vec2 point, double dt) {
    // An "ffactor" of 50 gives 0.5, so a force of 10 is felt as 5.
    base_phys_object::apply_global_force_at_pos(force * m_force_factor, point, dt);
}

}  // namespace korvath

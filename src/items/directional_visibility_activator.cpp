/*
 * Turns changes of view into activation of its targets, with the activated flag as the only record
 * of having fired.
 */
#include "items/directional_visibility_activator.h"

#include "app/consts.h"
#include "app/properties.h"
#include "player/phys_player.h"
#include "scn/scene_utils.h"

namespace korvath {
namespace {

/// Fires once only: it never re-arms.
constexpr std::string_view CONST_PROP_SINGLE_ACTION = "once";

}  // namespace

directional_visibility_activator::directional_visibility_activator(const placed_item& item)
    : phys_object(item, body_kinds::VISIBILITY_ACTIVATOR),
      m_single_action(game_utils::has_property(item.props, CONST_PROP_SINGLE_ACTION)),
      m_direction(scene_utils::facing(item.clip->rotation())) {
    if (!common::DBG_MODE) remove_graphics();
}

void directional_visibility_activator::_shown(bool on) {
    if (on == activated()) return;
    // If the knight enters running the other way, the flag stays clear, so the later report of
    // leaving ends at the test above and the targets hear nothing.
    if (on ? !knight_runs(m_direction) : m_single_action) return;
    set_activated_state(on);
    activate_targets_ex(on);
}

}  // namespace korvath

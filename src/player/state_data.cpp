/*
 * Reads a handhold from an object, adding the position of "pt" to that of the look: (300, 200) and
 * (0, 15) give a grip at (300, 215).
 */
#include "player/state_data.h"

#include "anm/animation.h"
#include "scn/base_phys_object.h"

namespace korvath {

std::optional<handhold> handhold::of(const base_phys_object* object) {
    const auto* look = object ? dynamic_cast<animation*>(object->get_visual().get()) : nullptr;
    const display::node_ptr point = look ? look->get_clip()->child_by_name("pt") : nullptr;
    if (!point) return std::nullopt;
    return handhold{look->position() + point->position(), object->get_target_id(),
                    object->get_parent_id()};
}

}  // namespace korvath

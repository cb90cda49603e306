#pragma once

#include "scn/base_phys_object.h"
#include "scn/placed_item.h"

namespace korvath {

/// A placed physics object: it looks like the item's raster copy, which it requires, and takes
/// its shapes from that copy's clip. Keys: "ffactor" (percent of every force that it feels),
/// "zercol" (touches nothing), "rotate" or "freezemov" (cannot move), "move" or "freezerot"
/// (cannot turn).
class phys_object : public base_phys_object {
public:
    phys_object(const placed_item& item, const body_kind& kind);

    /// Also back into the world, with the authored locks and no others.
    void reset() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    void apply_global_force_at_pos(vec2 force, vec2 point, double dt) override;

private:
    double m_force_factor;
    bool m_stop_move;
    bool m_stop_rotate;
};

}  // namespace korvath

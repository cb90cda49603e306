#pragma once

#include "items/viewport.h"
#include "scn/phys_object.h"

namespace korvath {

/// Unseen itself, it activates its targets on coming into view while the knight runs its way, and
/// deactivates them on leaving it, unless it has the key "once". Its activated flag marks it fired.
class directional_visibility_activator final : public phys_object, public viewport_watcher {
public:
    explicit directional_visibility_activator(const placed_item& item);

    void _shown(bool on) override;

private:
    bool m_single_action;
    double m_direction;
};

}  // namespace korvath

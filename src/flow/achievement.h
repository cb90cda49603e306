#pragma once

#include <memory>

#include "anm/animation.h"

namespace korvath {

class achievement_desc_tweening;

/// One achievement and its tile, which stands in the menu's grid or in the unlock pop-up.
class achievement final : public display::node {
public:
    /// `id` is its row in the table.
    achievement(int id, std::shared_ptr<achievement_desc_tweening> description);

    /// Makes the tile show what the save data holds.
    void validate();
    /// Counts one step, unless it is unlocked; true when that step unlocks it.
    bool inc_action();
    // The size of its art.
    double get_width() const { return m_gfx->width(); }
    double get_height() const { return m_gfx->height(); }

private:
    void show_status(bool touched);
    void event_roll_over();
    void event_roll_out();

    int m_id;
    std::shared_ptr<achievement_desc_tweening> m_desc_tweener;
    display::node_ptr m_gfx;
    display::node_ptr m_progress_text;
    handler<display::pointer_event&> m_on_roll_over{this, &achievement::event_roll_over};
    handler<display::pointer_event&> m_on_roll_out{this, &achievement::event_roll_out};
};

}  // namespace korvath

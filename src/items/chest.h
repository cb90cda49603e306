#pragma once

#include "anm/animation.h"
#include "items/interactive_object.h"

namespace korvath {

/// A chest that a strike opens. Its clip shows it closed on frame 1 and open on frame 2, where a
/// pooled child "state_active" plays the opening. Keys: "gem", and "pendulum" for one that swings.
class phys_active_obj_bonus final : public base_phys_interactive_object {
public:
    explicit phys_active_obj_bonus(const placed_item& item);

    void reset() override;
    bool hit(double damage = 0) override;

    /// It has its gem again at every replay.
    bool has_gem() const { return m_own_gem || m_given_gem; }
    /// By its key, not by chance.
    bool has_own_gem() const { return m_own_gem; }
    void put_gem() { m_given_gem = true; }
    bool swings() const { return m_pendulum; }

private:
    /// The frames of its clip.
    enum state { STATE_INACTIVE = 1, STATE_ACTIVE };

    void update(double dt) override;
    bool action(bool entering, phys_player& knight) override;
    void show_open();

    bool m_own_gem;
    bool m_given_gem = false;
    bool m_pendulum;
    state m_state = STATE_INACTIVE;
    display::clip_ptr m_fx_clip;
    animation_ptr m_inactive_state_anm;
    animation_ptr m_active_state_anm;  // May be null.
};

}  // namespace korvath

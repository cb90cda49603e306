#pragma once

#include "player/one_shot_fx.h"
#include "player/player_state.h"

// The knight's states on ropes and walls. Sensors put him there and take him off.

namespace korvath {

/// He is pulled up against a solid bar and pushed along it.
class player_state_rope final : public player_state_base {
public:
    using player_state_base::player_state_base;

    void update(double dt) override;
};

/// He hangs still for the strike.
class player_state_rope_strike final : public player_state_strike_simple {
public:
    using player_state_strike_simple::player_state_strike_simple;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;
};

/// With his back to the wall, against which its sensor presses him.
class player_state_wall_idle final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void reset() override { m_dust_fx.hide(); }

private:
    one_shot_fx m_dust_fx{"fx_wall_landing_dust"};
};

/// Takes the wall state below it along when it ends.
class player_state_wall_jump final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;
};

}  // namespace korvath

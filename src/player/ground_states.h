#pragma once

#include "player/one_shot_fx.h"
#include "player/player_state.h"
#include "sound/sound_ids.h"

// The knight's states on the ground and in free flight.

namespace korvath {

/// At the bottom of the stack: he waits for the first tap.
class player_state_idle final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
};

class player_state_run final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;
    void reset() override { m_dust_fx.hide(); }

private:
    sound_id footsteps() const;

    one_shot_fx m_dust_fx{"fx_landing_dust"};
};

/// With sword or fist; he runs on.
class player_state_run_strike final : public player_state_strike_simple {
public:
    using player_state_strike_simple::player_state_strike_simple;

    void update(double dt) override;
};

/// The way up. Entered off the ground it gives no push, and soon ends.
class player_state_jump final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;
    bool can_apply_action() const override { return get_current_frame() >= ACTION_FRAME_ID; }

private:
    /// An earlier tap waits for this frame.
    static constexpr int ACTION_FRAME_ID = 13;
};

class player_state_fall final : public player_state_base {
public:
    using player_state_base::player_state_base;

    void update(double dt) override;
};

/// He has been knocked back. Taps meanwhile are lost.
class player_state_bounce final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;
    void reset() override { m_hit_fx.hide(); }

private:
    one_shot_fx m_hit_fx{"fx_obstacle_hit"};
    double m_timer = 0;
};

class player_state_sliding final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;

private:
    double m_timer = 0;
};

/// Pushes against his motion until he moves the new way, and then turns him.
class player_state_turning : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;

private:
    virtual void turned() = 0;

    double m_turn_dir = 1;
};

class player_state_braking final : public player_state_turning {
public:
    using player_state_turning::player_state_turning;

    bool activate(const state_entry& entry) override;

private:
    void turned() override;
};

/// After it he stands still and takes no more taps.
class player_state_cinematic_turn final : public player_state_turning {
public:
    using player_state_turning::player_state_turning;

private:
    void turned() override;
};

/// Holds him where he died, even in the air, and then fails the level.
class player_state_dying final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void update(double dt) override;
    bool final_state() const override { return true; }

private:
    double m_timer = 0;
};

/// For both kinds of jump: he has landed, or has come to hang in the air.
bool jump_is_spent(const phys_player& knight);

}  // namespace korvath

#pragma once

#include <memory>

#include "player/player_state.h"

// The knight's states on handholds and trampolines, where he flies along his path instead of
// obeying the physics. A strike or a fall takes over the flight of the jump that it comes from.

namespace korvath {

class game_trail_fx;

/// How far along his path he is.
class flight {
public:
    flight() = default;
    flight(double distance, double pix_sec, double path_pos = 0)
        : m_dist(distance), m_pix_sec(pix_sec), m_timer(path_pos) {}

    /// From start to end in a straight line.
    double get_distance() const { return m_dist; }
    double get_pix_sec() const { return m_pix_sec; }
    /// From 0 to 1, by time flown. A swing between handholds eases his place on the path from it.
    double get_path_pos() const { return m_timer; }
    void set_path_pos(double pos) { m_timer = pos; }

    /// False once it is over; a flight of no length is over at once.
    bool advance(double dt);
    /// The same flight, going on at another speed.
    flight at_speed(double speed) const { return {m_dist, speed, m_timer}; }

private:
    double m_dist = 0;
    double m_pix_sec = 0;
    double m_timer = 0;
};

/// A strike that carries on the flight of the jump below it, at half speed.
class player_state_flight_strike : public player_state_strike_simple {
public:
    using player_state_strike_simple::player_state_strike_simple;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    const flight& get_flight() const { return m_flight; }

protected:
    flight m_flight;

private:
    virtual const flight& interrupted_flight() const = 0;
};

/// Draws him to the grip and holds him there.
class player_state_handhold_idle final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;

    /// Of the next handhold the way he faces; negative if there is none.
    int get_next_handhold_id() const;

private:
    handhold m_handhold;
    bool m_captured = false;
};

/// Flies most of the way to the next handhold, whose sensor catches him. At the end of the chain
/// it throws him off instead, and refuses the push.
class player_state_handhold_jump final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;
    bool can_apply_action() const override;

    const flight& get_flight() const { return m_flight; }

private:
    void aim_at(int handhold_id);

    flight m_flight;
};

/// After it the jump aims anew from where he is.
class player_state_handhold_jump_strike final : public player_state_flight_strike {
public:
    using player_state_flight_strike::player_state_flight_strike;

    void update(double dt) override;

private:
    const flight& interrupted_flight() const override;
};

/// The rising half of a trampoline's arc.
class player_state_trampoline_jump final : public player_state_base {
public:
    player_state_trampoline_jump(phys_player& owner, const state_traits& traits);
    ~player_state_trampoline_jump() override;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;
    bool can_apply_action() const override;

    const flight& get_flight() const { return m_flight; }

private:
    void start_trail();
    void take_off(const trampoline::arc& arc);

    flight m_flight;
    std::shared_ptr<game_trail_fx> m_trail_fx;
};

/// After it the jump goes on from where the strike got to.
class player_state_trampoline_jump_strike final : public player_state_flight_strike {
public:
    using player_state_flight_strike::player_state_flight_strike;

    void update(double dt) override;

private:
    const flight& interrupted_flight() const override;
};

/// The sinking half, at one speed for every trampoline. He lands at rest.
class player_state_trampoline_fall final : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;

private:
    flight m_flight;
};

}  // namespace korvath

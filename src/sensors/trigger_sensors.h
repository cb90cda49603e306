#pragma once

#include "platform/display/clip.h"
#include "player/one_shot_fx.h"
#include "sensors/isensor.h"

// The behaviours of hazards, switches and goals.

namespace korvath {

/// Kills the knight on every entry; it is never spent.
class sensor_danger final : public knight_sensor {
public:
    void init(phys_sensor& owner, std::string_view props) override;
    void reset() override;
    void freeze(bool stop_anim) override;

private:
    void enter(phys_player& knight, phys_sensor& owner) override;

    display::node_ptr m_look;
};

/// Activates the host's targets, once, for an activator that targets the host. A host without an
/// id thus answers to the knight, who has no target, and one with an id is a relay.
class sensor_activator final : public isensor {
public:
    bool activate(bool entering, bool flag, base_object* activator, phys_sensor& owner) override;
};

/// Guards a breakable wall: knocks back a knight who is not striking, and lets a strike break it.
/// The host targets the wall, and the wall targets the sensor that offers the strike.
class sensor_destructible_object final : public knight_sensor {
public:
    void reset() override;
    bool hit() override;

private:
    void enter(phys_player& knight, phys_sensor& owner) override;

    one_shot_fx m_hit_fx{"fx_obstacle_sword_strike"};
    bool m_enable = false;
    int m_target_id = -1;
};

/// The exit.
class sensor_level_completed final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
    bool works_once() const override { return true; }
};

/// A gem that bobs until it is caught. The host's class must stay out of the clip pool.
class sensor_diamond final : public knight_sensor {
public:
    void init(phys_sensor& owner, std::string_view props) override;
    void reset() override;
    void update(double dt) override;
    void freeze(bool stop_anim) override;

private:
    void enter(phys_player& knight, phys_sensor& owner) override;
    bool works_once() const override { return true; }

    display::clip_ptr m_clip;
    double m_pos_y = 0;
    double m_anm_timer = 0;
};

/// A lever that activates the host's targets, and swings its child "handle" over to the other side.
/// The host's class must stay out of the clip pool.
class sensor_toggle final : public knight_sensor {
public:
    void init(phys_sensor& owner, std::string_view props) override;
    void reset() override;
    void update(double dt) override;

private:
    void enter(phys_player& knight, phys_sensor& owner) override;
    bool works_once() const override { return true; }
    void swing_to(double seconds);

    display::node_ptr m_handle;  // May be null.
    double m_handle_init_angle = 0;
    bool m_swinging = false;
    double m_timer = 0;
};

}  // namespace korvath

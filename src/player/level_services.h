#pragma once

#include "platform/base/geometry.h"
#include "platform/base/singleton.h"

namespace korvath {

/// All that the knight, the sensors and the items may ask of the level they are in.
class level_services : public singleton<level_services> {
public:
    /// True exactly while the level is being played.
    virtual bool game_state() const = 0;
    /// Takes that share of full health; at none, the level pushes the knight's dying state.
    virtual void dec_health(double percent) = 0;
    /// The way that the level leads here: 1 to the right, -1 to the left.
    virtual void set_level_direction(double direction) = 0;
    virtual double get_level_direction() const = 0;
    virtual void show_get_ready_msg(bool on) = 0;
    /// A gem was caught at that point of the scene root.
    virtual void start_diamond_flying(vec2 from) = 0;

    // For the achievements.
    virtual void zombie_killed() = 0;
    virtual void knight_died() = 0;

protected:
    ~level_services() = default;
};

}  // namespace korvath

#pragma once

#include <memory>

#include "scn/base_phys_object.h"
#include "scn/placed_item.h"
#include "sensors/isensor.h"

namespace korvath {

/// A box that collides with nothing and hands the knight's comings and goings to its behaviour.
/// The box is the clip's child "active_area", unscaled, or else the whole clip as placed. It stays
/// in place unless it has the key "rotate" or "move". Its activated flag marks it as spent.
class phys_sensor : public base_phys_object {
public:
    phys_sensor(const placed_item& item, const body_kind& kind, bool keep_graphic,
                std::unique_ptr<isensor> behaviour);

    void destroy() override;
    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    bool hit(double damage = 0) override;

    /// Null once it is destroyed.
    isensor* get_func_object() const { return m_sensor.get(); }
    /// 1 as authored, -1 when placed turned by more than a quarter.
    double get_direction() const { return m_direction; }
    /// Its look, for a behaviour that moves it or its parts. Throws `fatal_error` if that is a
    /// raster copy.
    display::clip_ptr require_live_clip() const;

private:
    /// The zone's child "active_area", or else the whole look.
    static physics::shape sensing_box(const placed_item& item);
    void activate(bool flag, base_object* activator) override;
    void update(double dt) override;

    std::unique_ptr<isensor> m_sensor;
    double m_direction;
};

/// Is told when the knight enters.
class sensor_player_in final : public phys_sensor {
public:
    sensor_player_in(const placed_item& item, bool keep_graphic, std::unique_ptr<isensor> behaviour)
        : phys_sensor(item, body_kinds::SENSOR_IN, keep_graphic, std::move(behaviour)) {}
};

/// Is also told when he leaves.
class sensor_player_in_out final : public phys_sensor {
public:
    sensor_player_in_out(const placed_item& item, bool keep_graphic,
                         std::unique_ptr<isensor> behaviour)
        : phys_sensor(item, body_kinds::SENSOR_IN_OUT, keep_graphic, std::move(behaviour)) {}
};

}  // namespace korvath

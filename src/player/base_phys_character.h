#pragma once

#include <optional>

#include "platform/physics/joint.h"
#include "scn/phys_object.h"

namespace korvath {

/// A body that never turns, riding on a wheel. The wheel rolls over seams and small steps, and is
/// the only part of the character that sensors notice. The clip must have the child "wheel".
class base_phys_character : public phys_object {
public:
    base_phys_character(const placed_item& item, const body_kind& kind);

    void destroy() override;
    void reset() override;

    /// Stopping it also ends all horizontal motion.
    void stop_wheel(bool stop);
    /// Multiplies the horizontal speed of both bodies, and the wheel's spin.
    void clamp_x_vel(double factor);
    double get_wheel_radius() const { return m_wheel_radius; }

    // These act on both bodies. An impulse does not: the wheel follows through the joint.
    void set_pos(vec2 position) override;
    void reset_vel_force() override;
    void remove_from_space() override;
    void update_kinematic_data(double dt, std::optional<vec2> position,
                               std::optional<double> degrees) override;
    void stop_move(bool on) override;
    void stop_rotate(bool on) override;
    /// Freed again, only the wheel may turn.
    void set_static_state(bool on) override;

private:
    physics::body m_wheel_body;
    std::optional<physics::joint> m_wheel_joint;
    vec2 m_wheel_offset;
    double m_wheel_radius = 0;
};

}  // namespace korvath

#pragma once

#include <optional>

#include "scn/base_active_object.h"
#include "scn/body_kinds.h"

namespace korvath {

/// A scene object with one body and one visual. The object itself stays at the scene's origin;
/// the visual is its child and carries the body's position and angle. Angles are in degrees.
/// Everything that pushes a body is an impulse, so there is no stored force to read or clear.
class base_phys_object : public base_game_object, public physics::body_owner {
public:
    /// The body has the kind's filter and tag, no shapes yet, and is not in the world.
    base_phys_object(std::string_view props, const body_kind& kind);

    void destroy() override;
    /// Back to the initial pose, at rest, with the visual as the topmost child.
    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

    physics::body& get_body() { return m_body; }
    const physics::body& get_body() const { return m_body; }
    bool is_static() const { return m_body.type() == physics::body_type::static_body; }
    bool is_kinematic() const { return m_body.type() == physics::body_type::kinematic; }

    /// A body without shapes stays out of the world.
    void add_to_space();
    bool added_to_space() const { return m_body.in_world(); }
    virtual void remove_from_space();

    /// May be null.
    const display::node_ptr& get_visual() const { return m_gfx; }
    /// Brings the visual to the body's position and angle.
    void gfx_update();
    /// Hides the visual.
    virtual void out_of_screen();

    vec2 get_body_pos() const { return m_body.position(); }
    double get_body_x_pos() const { return get_body_pos().x; }
    double get_body_y_pos() const { return get_body_pos().y; }
    /// Of the visual, which trails a driven body by one step; -1 without one.
    double get_x_pos() const { return m_gfx ? m_gfx->x() : -1; }
    double get_y_pos() const { return m_gfx ? m_gfx->y() : -1; }
    /// The middle of the visual's bounds; (-1, -1) without one.
    vec2 get_center_pos() const;
    virtual void set_pos(vec2 position);
    double get_angle() const { return to_degrees(m_body.angle()); }
    void set_angle(double degrees) { m_body.set_angle(to_radians(degrees)); }
    double get_initial_angle() const { return m_init_angle; }
    /// A point of the level as it was authored, in the body's frame.
    vec2 authored_to_local(vec2 point) const;

    double get_vx() const { return m_body.velocity().x; }
    double get_vy() const { return m_body.velocity().y; }
    void set_vx(double value) { m_body.set_velocity({value, get_vy()}); }
    void set_vy(double value) { m_body.set_velocity({get_vx(), value}); }
    void set_velocity(vec2 velocity, double degrees_per_second);
    virtual void reset_vel_force();

    /// Locks; they do nothing to a static body.
    virtual void stop_move(bool on);
    virtual void stop_rotate(bool on);
    virtual void set_static_state(bool on);

    /// The impulse of the force over `dt`, at a point of the world; (0, 0) means the centre of
    /// mass.
    virtual void apply_global_force_at_pos(vec2 force, vec2 point, double dt);
    /// Gives the body the velocities that take it to the position, the angle or both within `dt`.
    virtual void update_kinematic_data(double dt, std::optional<vec2> position,
                                       std::optional<double> degrees);

protected:
    /// One shape for each child named "box" or "sphere". The scale sizes and mirrors the shapes
    /// but does not move their centres. Children named "hide" are hidden.
    void create_shapes(const display::node& clip, vec2 scale, double corner_radius = 0);
    /// Shapes about a centre in the body's frame.
    static physics::shape create_box(vec2 size, vec2 center, scene_consts::material_id material,
                                     double corner_radius = 0);
    static physics::shape create_sphere(double radius, vec2 center,
                                        scene_consts::material_id material);
    void add_to_body(const physics::shape& shape) { m_body.add_shape(shape); }
    /// One filter serves all the body's shapes.
    void set_shape_filters(const physics::filter& filter) { m_body.set_filter(filter); }
    /// The tag by which the level's listeners know the body.
    void add_callback_type(physics::tag tag) { m_body.set_tag(tag); }
    /// Puts the body there, now and at every reset.
    void set_initial_data(vec2 position, double degrees);
    /// Detaches the old visual and shows the new one, which may be null, at the body's position.
    void set_visual(display::node_ptr visual);
    /// Drops the visual for good: a raster copy is destroyed.
    void remove_graphics();

private:
    /// Each kind's tag is in its row of the body kinds, so that the constructor of this base
    /// attaches the right one: a virtual call from here would not reach the derived kind.
    void add_callback(const body_kind& kind) { add_callback_type(kind.tag); }

    physics::body m_body;
    display::node_ptr m_gfx;
    vec2 m_init_pos;
    double m_init_angle = 0;
};

}  // namespace korvath

/*
 * Builds a character out of two physics bodies, the one from phys_object and a wheel, joined by a
 * pivot at the wheel's centre. The overrides pass positions, velocities and locks on to both, so
 * that the joint need not drag one body after the other. The wheel starts out locked, and reset()
 * locks it again; he can't roll until stop_wheel(false) is called.
 */
#include "player/base_phys_character.h"

#include "scn/game_scene.h"

namespace korvath {

base_phys_character::base_phys_character(const placed_item& item, const body_kind& kind)
    : phys_object(item.with_property("move"), kind),
      m_wheel_body(game_scene::get_instance()->get_space(), physics::body_type::dynamic) {
    const display::node_ptr wheel = item.clip->require_child("wheel");
    // A mirrored clip has a negative scale, hence the absolute values: scales of -2 and 1 and a
    // wheel 20 wide give a radius of 1.5 * 20 / 2 = 15.
    const double mean_scale = (std::abs(item.clip->scale_x()) + std::abs(item.clip->scale_y())) / 2;
    m_wheel_radius = mean_scale * wheel->width() / 2;
    m_wheel_offset = wheel->position();

    physics::filter plain_solid = kind.filter;
    plain_solid.is_sensor = false;
    m_wheel_body.add_shape(
        physics::shape::circle(m_wheel_radius, {}, scene_consts::CONST_PHYS_MTL_CHARACTER));
    m_wheel_body.set_filter(plain_solid);
    m_wheel_body.set_tag(scene_consts::CONST_CB_PLAYER);
    m_wheel_body.set_owner(this);
    m_wheel_body.set_position(get_body_pos() + m_wheel_offset);
    m_wheel_body.add_to_world();
    stop_wheel(true);

    // The anchor is worked out from where both bodies stand now, so the wheel must already be in
    // its place.
    const vec2 axle = get_body().to_local(m_wheel_body.position());
    m_wheel_joint = physics::joint::pivot({get_body(), axle}, {m_wheel_body, {}});
}

void base_phys_character::destroy() {
    // The joint ties both bodies together, so it goes before either of them is taken down.
    m_wheel_joint.reset();
    m_wheel_body.remove_from_world();
    m_wheel_body.set_owner(nullptr);
    phys_object::destroy();
}

// The joint's impulses go with the rest of the world's history, which the scene's reset drops.
void base_phys_character::reset() {
    phys_object::reset();
    m_wheel_body.set_angle(0);
    // remove_from_space() may have taken the wheel out of the world.
    m_wheel_body.add_to_world();
    reset_vel_force();
    stop_wheel(true);
}

void base_phys_character::stop_wheel(bool stop) {
    if (stop) clamp_x_vel(0);
    m_wheel_body.lock_rotation(stop);
}

// The vertical speed is left alone: a factor of 0.5 turns (200, 30) into (100, 30).
void base_phys_character::clamp_x_vel(double factor) {
    for (physics::body* part : {&get_body(), &m_wheel_body}) {
        part->set_velocity({part->velocity().x * factor, part->velocity().y});
    }
    m_wheel_body.set_angular_velocity(m_wheel_body.angular_velocity() * factor);
}

void base_phys_character::set_pos(vec2 position) {
    phys_object::set_pos(position);
    m_wheel_body.set_position(position + m_wheel_offset);
}

void base_phys_character::reset_vel_force() {
    phys_object::reset_vel_force();
    m_wheel_body.set_velocity({});
    m_wheel_body.set_angular_velocity(0);
}

void base_phys_character::remove_from_space() {
    phys_object::remove_from_space();
    m_wheel_body.remove_from_world();
}

void base_phys_character::update_kinematic_data(double dt, std::optional<vec2> position,
                                                std::optional<double> degrees) {
    phys_object::update_kinematic_data(dt, position, degrees);
    if (position) m_wheel_body.set_velocity((*position - m_wheel_body.position()) / dt);
}

void base_phys_character::stop_move(bool on) {
    phys_object::stop_move(on);
    m_wheel_body.lock_movement(on);
}

void base_phys_character::stop_rotate(bool on) {
    phys_object::stop_rotate(on);
    m_wheel_body.lock_rotation(on);
}

void base_phys_character::set_static_state(bool on) {
    stop_move(on);
    // This calls the base version on purpose, as the override here would lock or free the wheel
    // along with the body.
    phys_object::stop_rotate(true);
    m_wheel_body.lock_rotation(on);
}

}  // namespace korvath

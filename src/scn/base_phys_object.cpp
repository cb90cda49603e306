/*
 * Ties one physics body to one visual and keeps the two in step. A derived kind adds shapes and an
 * initial pose, then puts the body into the world; reset returns it to that pose. Dynamic bodies
 * refresh their visual through a callback, kinematic ones when update_kinematic_data drives them.
 * Angles are degrees at this interface and radians in the body.
 */
#include "scn/base_phys_object.h"

#include "anm/animation.h"
#include "app/properties.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

using game_utils::has_property;
using physics::body_type;

// The key affects dynamic kinds only; a static kind stays static even with "kinem".
body_type type_of(const body_kind& kind, std::string_view props) {
    const bool driven = kind.type == body_type::dynamic && has_property(props, "kinem");
    return driven ? body_type::kinematic : kind.type;
}

}  // namespace

base_phys_object::base_phys_object(std::string_view props, const body_kind& kind)
    : base_game_object(props),
      m_body(game_scene::get_instance()->get_space(), type_of(kind, props)) {
    m_body.set_owner(this);
    set_shape_filters(kind.filter);
    add_callback(kind);
    // Static bodies never move, and kinematic ones show their pose when they are driven.
    if (m_body.type() == body_type::dynamic) m_body.set_visual_sync([this] { gfx_update(); });
}

void base_phys_object::destroy() {
    base_game_object::destroy();
    remove_graphics();
    m_body.remove_from_world();
    m_body.set_tag(physics::tag::none);
    m_body.set_owner(nullptr);
}

void base_phys_object::reset() {
    base_game_object::reset();
    set_angle(m_init_angle);
    set_pos(m_init_pos);
    set_velocity({}, 0);
    if (!is_static()) gfx_update();
    // Passing the visual by value keeps it alive while it is detached and added again, which
    // brings it to the top. The pose must be restored first, because the visual is placed at the
    // body's current position.
    set_visual(m_gfx);
}

void base_phys_object::freeze(bool reset_motion, bool stop_anim) {
    if (reset_motion) reset_vel_force();
    if (auto* anim = dynamic_cast<animation*>(m_gfx.get()); anim && stop_anim) anim->stop();
}

void base_phys_object::create_shapes(const display::node& clip, vec2 scale, double corner_radius) {
    for (const auto& child : clip.children()) {
        const std::string& name = child->name();
        const vec2 size{std::abs(scale.x) * child->width(), std::abs(scale.y) * child->height()};
        // A negative scale mirrors the centre but leaves its distance alone: with a scale of -2, a
        // child 10 wide at x 5 gives a box 20 wide at x -5.
        const vec2 center{scale.x < 0 ? -child->x() : child->x(), child->y()};
        const auto material = scene_utils::get_mtl_id(name);
        if (has_property(name, "box")) {
            add_to_body(create_box(size, center, material, corner_radius));
        } else if (has_property(name, "sphere")) {
            // The radius is half the mean of width and height, so 30 by 34 gives 16.
            add_to_body(create_sphere((size.x + size.y) / 4, center, material));
        }
        if (has_property(name, "hide")) child->set_visible(false);
    }
}

physics::shape base_phys_object::create_box(vec2 size, vec2 center,
                                            scene_consts::material_id material,
                                            double corner_radius) {
    return physics::shape::box(size, center, scene_utils::get_mtl(material), corner_radius);
}

physics::shape base_phys_object::create_sphere(double radius, vec2 center,
                                               scene_consts::material_id material) {
    return physics::shape::circle(radius, center, scene_utils::get_mtl(material));
}

void base_phys_object::set_initial_data(vec2 position, double degrees) {
    m_init_pos = position;
    m_init_angle = degrees;
    set_angle(degrees);
    m_body.set_position(position);
}

vec2 base_phys_object::authored_to_local(vec2 point) const {
    // Uses the initial pose, not the current one, so the result holds after the body has moved.
    // The offset is taken before the turn: with the body authored at (100, 50) and 90 degrees, the
    // point (100, 60) becomes (10, 0).
    return matrix::rotation(-m_init_angle).apply(point - m_init_pos);
}

void base_phys_object::add_to_space() {
    if (!m_body.shapes().empty()) m_body.add_to_world();
}

void base_phys_object::remove_from_space() {
    m_body.remove_from_world();
}

void base_phys_object::set_visual(display::node_ptr visual) {
    if (m_gfx) m_gfx->detach();
    m_gfx = std::move(visual);
    if (!m_gfx) return;
    add_child(m_gfx);
    m_gfx->set_position(get_body_pos());
}

void base_phys_object::remove_graphics() {
    // A visual that is not an animation is only detached.
    if (auto* anim = dynamic_cast<animation*>(m_gfx.get())) anim->destroy();
    set_visual(nullptr);
}

void base_phys_object::gfx_update() {
    if (!m_gfx) return;
    display::pose pose = m_gfx->placement();
    pose.position = get_body_pos();
    pose.rotation = get_angle();
    m_gfx->set_placement(pose);
}

void base_phys_object::out_of_screen() {
    if (m_gfx) m_gfx->set_visible(false);
}

vec2 base_phys_object::get_center_pos() const {
    // The bounds are in this object's coordinates; its own matrix takes their centre to those of
    // its parent.
    return m_gfx ? local_matrix().apply(m_gfx->bounds_in_parent().center()) : vec2{-1, -1};
}

void base_phys_object::set_pos(vec2 position) {
    m_body.set_position(position);
}

void base_phys_object::set_velocity(vec2 velocity, double degrees_per_second) {
    m_body.set_velocity(velocity);
    m_body.set_angular_velocity(to_radians(degrees_per_second));
}

void base_phys_object::reset_vel_force() {
    set_velocity({}, 0);
}

void base_phys_object::stop_move(bool on) {
    if (!is_static()) m_body.lock_movement(on);
}

void base_phys_object::stop_rotate(bool on) {
    if (!is_static()) m_body.lock_rotation(on);
}

void base_phys_object::set_static_state(bool on) {
    stop_move(on);
    stop_rotate(on);
}

void base_phys_object::apply_global_force_at_pos(vec2 force, vec2 point, double dt) {
    // The origin serves as the mark for "no point", so a force cannot be applied at exactly (0, 0)
    // of the world.
    if (point == vec2{}) {
        m_body.apply_impulse(force * dt);
    } else {
        m_body.apply_impulse(force * dt, point);
    }
}

// The step must not be zero, since it divides: going from x 10 to x 13 within 0.5 seconds takes a
// velocity of 6. A value left out keeps the velocity the body had. The angle difference is not
// wrapped, so from 350 degrees a target of 370 turns forward by 20, but 10 turns back by 340.
void base_phys_object::update_kinematic_data(double dt, std::optional<vec2> position,
                                             std::optional<double> degrees) {
    if (position) m_body.set_velocity((*position - get_body_pos()) / dt);
    if (degrees) m_body.set_angular_velocity((to_radians(*degrees) - m_body.angle()) / dt);
    // The body has only received its velocities here, so the visual shows the pose from before the
    // move.
    gfx_update();
}

}  // namespace korvath

/*
 * Forwards the public calls to a `body_state`, which holds the Chipmunk body, while its simulation
 * handles world membership. Changes to shapes, filter or tag take the body out of the world and
 * put it back; positions, velocities and locks are changed in place.
 */
#include "platform/physics/body.h"

#include "platform/physics/detail/simulation.h"
#include "platform/physics/world.h"

namespace korvath::physics {
namespace {

/// The solver files a body by its shapes, filter and tag, so these change outside the world.
template <class Change>
void refile(body& subject, Change change) {
    // Read before the removal, which clears the flag, so a body that was outside stays outside.
    // Removal must precede the change because the sensing pass looks the body up by its old tag.
    // Going back in engages the joints from scratch.
    const bool was_in_world = subject.in_world();
    subject.remove_from_world();
    change();
    if (was_in_world) subject.add_to_world();
}

}  // namespace

body::body(world& home, body_type type)
    : m_state(std::make_unique<body_state>(*this, home.m_simulation, type)) {}

body::~body() {
    // Must run while the state still exists, since joints, world lists and queued reports point to
    // it.
    m_state->sim->forget(*m_state);
}

body_type body::type() const {
    return m_state->type;
}

void body::add_shape(const shape& outline) {
    refile(*this, [&] { m_state->add_shape(outline); });
}

std::span<const shape> body::shapes() const {
    return m_state->shapes;
}

void body::set_filter(const filter& value) {
    // Whether the native shapes join the space at all depends on the filter, and that is decided
    // on entry.
    refile(*this, [&] {
        m_state->interaction = value;
        m_state->apply_constraints();
    });
}

const filter& body::get_filter() const {
    return m_state->interaction;
}

double body::mass() const {
    return m_state->native.m;
}

void body::add_to_world() {
    if (!in_world()) m_state->sim->add(*m_state);
}

void body::remove_from_world() {
    if (in_world()) m_state->sim->remove(*m_state);
}

bool body::in_world() const {
    return m_state->in_world;
}

vec2 body::position() const {
    return {m_state->native.transform.tx, m_state->native.transform.ty};
}

void body::set_position(vec2 value) {
    m_state->place(value, angle());
}

double body::angle() const {
    return m_state->native.a;
}

void body::set_angle(double radians) {
    m_state->place(position(), radians);
}

vec2 body::to_local(vec2 world_point) const {
    return from_cp(cpBodyWorldToLocal(&m_state->native, to_cp(world_point)));
}

vec2 body::to_world(vec2 local_point) const {
    return from_cp(cpBodyLocalToWorld(&m_state->native, to_cp(local_point)));
}

vec2 body::velocity() const {
    return from_cp(m_state->native.v);
}

void body::set_velocity(vec2 value) {
    // Chipmunk's setter wakes the body, so repeating the same velocity must not reach it, or the
    // body could not fall asleep.
    if (type() == body_type::static_body || value == velocity()) return;
    cpBodySetVelocity(&m_state->native, to_cp(value));
}

double body::angular_velocity() const {
    return m_state->native.w;
}

void body::set_angular_velocity(double radians_per_second) {
    if (type() == body_type::static_body || radians_per_second == angular_velocity()) return;
    cpBodySetAngularVelocity(&m_state->native, radians_per_second);
}

void body::apply_impulse(vec2 impulse) {
    apply_impulse(impulse, from_cp(m_state->native.p));
}

void body::apply_impulse(vec2 impulse, vec2 world_point) {
    const cpBody& native = m_state->native;
    // An arm of (10, 0) and an impulse of (0, 5) give 10 * 5 - 0 * 0 = 50; with an `i_inv` of 0.01
    // the spin grows by 0.5.
    const double torque = cpvcross(to_cp(world_point) - native.p, to_cp(impulse));
    // Static, kinematic and movement-locked bodies have an `m_inv` of 0, so the velocity comes out
    // unchanged.
    set_velocity(velocity() + impulse * native.m_inv);
    set_angular_velocity(angular_velocity() + torque * native.i_inv);
}

void body::lock_movement(bool locked) {
    m_state->movement_locked = locked;
    m_state->apply_constraints();
}

void body::lock_rotation(bool locked) {
    m_state->rotation_locked = locked;
    m_state->apply_constraints();
}

bool body::movement_locked() const {
    return m_state->movement_locked;
}

bool body::rotation_locked() const {
    return m_state->rotation_locked;
}

void body::set_slippery(bool on) {
    m_state->slippery = on;
}

void body::set_tag(tag value) {
    refile(*this, [&] { m_state->label = value; });
}

void body::set_visual_sync(std::function<void()> sync) {
    m_state->visual_sync = std::move(sync);
}

}  // namespace korvath::physics

/*
 * Owns the Chipmunk space and moves bodies, shapes and joints in and out of it in an order the
 * library can work with. A step runs several short sub-steps, in which `judge_contact` accepts or
 * refuses each touching pair and sets its friction and bounce. Afterwards tiny speeds are cleared,
 * overstrained joints snap, and the sensing pass calls the listeners.
 */
#include "platform/physics/detail/simulation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/physics/detail/joint_state.h"

namespace korvath::physics {
namespace {

/// Short sub-steps keep a fast body from passing through a thin wall.
constexpr int SUB_STEPS = 8;
constexpr int ITERATIONS = 20;
constexpr double ALLOWED_OVERLAP = 0.1;

// In pixels per second.
constexpr double SLOWEST_BOUNCE = 60;
constexpr double SLOWEST_SLIP = 2;
constexpr double SLOWEST_WAKING_SPEED = 0.5;
constexpr double SLOWEST_SPEED = 0.01;

constexpr double SECONDS_BEFORE_SLEEP = 0.25;

/// A build of the library with assertions greets on standard output when its first space is made.
void swallow_library_banner() {
    // Flushed before the switch so that output already waiting is not lost, and again before
    // switching back so that the banner does not surface later.
    std::fflush(stdout);
    const int output = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (output >= 0 && nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        cpSpaceFree(cpSpaceNew());
        std::fflush(stdout);
        dup2(output, STDOUT_FILENO);
    }
    if (output >= 0) close(output);
    if (nowhere >= 0) close(nowhere);
}

const material& material_of(const cpShape* native) {
    // The shape's user data is an index into the body's `shapes`, set in `body_state::add_shape`.
    const auto index = reinterpret_cast<std::size_t>(native->userData);
    return body_state::of(native->body).shapes[index].made_of;
}

/// The library divides by a contact's mobility, which locks can bring to zero.
bool can_yield(const cpArbiter& touch) {
    for (const cpContact& point : std::span(touch.contacts, touch.count)) {
        // Friction acts along the perpendicular, so both directions need some give. Two bodies
        // with locked movement can yield only by turning, which fails where the direction passes
        // through both centres.
        for (const cpVect direction : {touch.n, cpvperp(touch.n)}) {
            const double give = mobility(*touch.body_a, point.r1, direction) +
                                mobility(*touch.body_b, point.r2, direction);
            if (give < IMMOVABLE) return false;
        }
    }
    return true;
}

void combine_materials(cpArbiter& touch) {
    const material& first = material_of(touch.a);
    const material& second = material_of(touch.b);
    const cpContact& point = touch.contacts[0];
    const cpVect relative =
        velocity_at(*touch.body_b, point.r2) - velocity_at(*touch.body_a, point.r1);
    // The normal points from the first body to the second, so a negative product means approach.
    // With a normal of (0, 1) and a relative velocity of (1, -80), they close at 80 and bounce,
    // but slip at only 1 and so get static friction.
    const bool bounces = -cpvdot(relative, touch.n) >= SLOWEST_BOUNCE;
    const bool slips = std::abs(cpvcross(relative, touch.n)) >= SLOWEST_SLIP;
    // The geometric mean: 0.25 and 1 give 0.5, and a single 0 rules out any bounce.
    touch.e = bounces ? std::sqrt(first.elasticity * second.elasticity) : 0;
    touch.u = std::sqrt(slips ? first.dynamic_friction * second.dynamic_friction
                              : first.static_friction * second.static_friction);
}

cpBool judge_contact(cpArbiter* touch, cpSpace*, cpDataPointer) {
    const body_state& first = body_state::of(touch->body_a);
    const body_state& second = body_state::of(touch->body_b);
    if (!first.interaction.collides(second.interaction)) return false;
    // Chipmunk's own `collideBodies` flag covers just the two ends of a constraint, so joints of
    // three or more bodies need this check.
    if (first.joined_to(second) || !can_yield(*touch)) return false;
    combine_materials(*touch);
    // Must follow `combine_materials`, which overwrites the friction.
    if (first.slippery || second.slippery) touch->u = 0;
    return true;
}

/// The solver leaves crumbs of speed, but the game asks whether a body has stopped falling.
void settle(body_state& body) {
    cpBody& native = body.native;
    // Kinematic and movement-locked bodies keep even a very slow velocity that the game gave them.
    if (native.m_inv == 0) return;
    if (std::abs(native.v.x) < SLOWEST_SPEED) native.v.x = 0;
    if (std::abs(native.v.y) < SLOWEST_SPEED) native.v.y = 0;
}

}  // namespace

simulation::simulation(vec2 gravity) : m_gravity(gravity) {
    static std::once_flag banner;
    // Must precede the first real space, and runs once per process however many simulations there
    // are.
    std::call_once(banner, swallow_library_banner);
    create_space();
}

void simulation::create_space() {
    m_space.reset(cpSpaceNew());
    cpSpaceSetGravity(space(), to_cp(m_gravity));
    cpSpaceSetIterations(space(), ITERATIONS);
    cpSpaceSetCollisionSlop(space(), ALLOWED_OVERLAP);
    cpSpaceSetIdleSpeedThreshold(space(), SLOWEST_WAKING_SPEED);
    cpSpaceSetSleepTimeThreshold(space(), SECONDS_BEFORE_SLEEP);
    cpSpaceAddDefaultCollisionHandler(space())->preSolveFunc = judge_contact;
}

void simulation::add(body_state& body) {
    body.in_world = true;
    insert_in_order(m_bodies, body);
    senses.add(body);
    enter_space(body);
    // Comes last, because a joint engages only when all its bodies are flagged as in the world,
    // and its constraint needs them in the space.
    for (joint_state* tie : body.joints) tie->engage();
}

void simulation::remove(body_state& body) {
    // Constraints go first, or they would go on acting on a body that has left the space.
    for (joint_state* tie : body.joints) tie->disengage();
    leave_space(body);
    senses.remove(body);
    std::erase(m_bodies, &body);
    body.in_world = false;
}

void simulation::forget(body_state& body) {
    while (!body.joints.empty()) body.joints.back()->snap();
    if (body.in_world) remove(body);
    // Removal keeps recorded contacts so that their end can be reported; here they must go, as the
    // body is about to be destroyed.
    senses.forget(body);
}

void simulation::enter_space(body_state& body) {
    // Correction left over from earlier contacts would otherwise push the body on its return.
    body.native.v_bias = cpvzero;
    body.native.w_bias = 0;
    cpSpaceAddBody(space(), &body.native);
    cpBodyActivate(&body.native);
    // Without its shapes in the space the body still moves, and the sensing pass can still find
    // it, but the solver sees no contacts.
    if (!body.interaction.solid()) return;
    for (const auto& native_shape : body.native_shapes) {
        cpSpaceAddShape(space(), native_shape.get());
    }
}

void simulation::leave_space(body_state& body) {
    for (const auto& native_shape : body.native_shapes) {
        // Shapes of a body that is not solid never entered the space.
        if (native_shape->space) cpSpaceRemoveShape(space(), native_shape.get());
    }
    cpSpaceRemoveBody(space(), &body.native);
}

void simulation::step(double dt) {
    const double sub_step = dt / SUB_STEPS;
    // The library wants the share of overlap left after one second and raises it to the power of
    // the sub-step. If the correction were 0.2 and the sub-step 0.002, 0.8 to the power 500 would
    // turn back into 0.8. `dt` must be above 0.
    cpSpaceSetCollisionBias(space(), std::pow(1 - CORRECTION_PER_SUB_STEP, 1 / sub_step));
    for (int i = 0; i < SUB_STEPS; ++i) cpSpaceStep(space(), sub_step);
    for (body_state* body : m_bodies) {
        if (body->type != body_type::static_body) settle(*body);
    }
    for (joint_state* tie : joints) tie->check_strain(dt);
    // Runs after the loops because listeners may remove bodies or destroy joints, which changes
    // the lists being walked.
    senses.run();
}

// The order in which the library solves things grows out of its past, so it gets a new space.
void simulation::forget_history() {
    // Constraints, then bodies, must leave before `create_space` frees the old space. `in_world`
    // stays set throughout, so the joints can engage again, and bodies return in order of
    // creation.
    for (joint_state* tie : joints) tie->disengage();
    for (body_state* body : m_bodies) leave_space(*body);
    create_space();
    for (body_state* body : m_bodies) enter_space(*body);
    for (joint_state* tie : joints) tie->engage();
    senses.forget_contacts();
}

}  // namespace korvath::physics

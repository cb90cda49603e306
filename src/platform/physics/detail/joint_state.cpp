/*
 * Lets Chipmunk solve the game's own joints by routing a constraint's callbacks to virtual
 * functions. A joint and its bodies point to each other; it acts while all of them are in the
 * world and loses these links when it snaps. The impulses of the sub-steps add up until
 * `check_strain` compares them with the breaking force.
 */
#include "platform/physics/detail/joint_state.h"

#include <algorithm>

#include "platform/physics/detail/simulation.h"

namespace korvath::physics {

// In each sub-step the library calls `preStep` and `applyCachedImpulse` once, then `applyImpulse`
// once per solver iteration.
const cpConstraintClass joint_state::CALLBACKS{
    .preStep =
        [](cpConstraint* constraint, double dt) {
            of(constraint).keep_bodies_awake();
            of(constraint).prepare(dt);
        },
    .applyCachedImpulse = [](cpConstraint* constraint, double) { of(constraint).warm_start(); },
    .applyImpulse = [](cpConstraint* constraint, double) { of(constraint).solve(); },
    .getImpulse = [](cpConstraint* constraint) { return cpvlength(of(constraint).impulse); },
};

joint_state::joint_state(std::initializer_list<body*> tied, const joint_settings& how)
    : sim(body_state::of(**tied.begin()).sim), settings(how) {
    for (const body* member : tied) {
        body_state& state = body_state::of(*member);
        // A body that is named twice is linked once: a, b, a becomes a, b.
        if (ties(state)) continue;
        bodies.push_back(&state);
        state.joints.push_back(this);
    }
    sim->joints.push_back(this);
}

joint_state::~joint_state() {
    snap();
    std::erase(sim->joints, this);
}

joint_state& joint_state::of(cpConstraint* constraint) {
    return *static_cast<joint_state*>(constraint->userData);
}

bool joint_state::ties(const body_state& body) const {
    return std::ranges::find(bodies, &body) != bodies.end();
}

void joint_state::engage() {
    if (acting() || bodies.empty() || !std::ranges::all_of(bodies, &body_state::in_world)) return;
    cpSpace* space = bodies.front()->native.space;
    // A constraint has exactly two ends, so a joint of one body, or of three or more, borrows the
    // space's static body as its second.
    cpBody* partner = bodies.size() == 2 ? &bodies.back()->native : cpSpaceGetStaticBody(space);
    // Initialising resets the constraint's fields, so the settings below must follow it.
    cpConstraintInit(&native, &CALLBACKS, &bodies.front()->native, partner);
    native.userData = this;
    native.collideBodies = false;
    native.postSolve = [](cpConstraint* constraint, cpSpace*) {
        of(constraint).step_impulse = of(constraint).step_impulse + of(constraint).impulse;
    };
    impulse = step_impulse = cpvzero;
    for (body_state* member : bodies) cpBodyActivate(&member->native);
    cpSpaceAddConstraint(space, &native);
}

void joint_state::disengage() {
    if (acting()) cpSpaceRemoveConstraint(native.space, &native);
}

void joint_state::snap() {
    disengage();
    // `simulation::forget` loops until a body's list is empty and relies on this removal.
    for (body_state* member : bodies) std::erase(member->joints, this);
    bodies.clear();
}

// The limit is force times time: 600 over a step of 1/60 allows 10, so eight sub-steps of 1.5 in
// one direction, 12 in all, snap the joint. Opposite impulses cancel out.
void joint_state::check_strain(double dt) {
    // A single sub-step would overrate a blow, which the game deals once for the whole step.
    if (cpvlength(step_impulse) > settings.break_force * dt) snap();
    step_impulse = cpvzero;
}

// The library puts pairs to sleep together; a third body would doze off on its own.
void joint_state::keep_bodies_awake() {
    if (bodies.size() == 2) return;
    for (body_state* member : bodies) {
        if (member->type == body_type::dynamic) member->native.sleeping.idleTime = 0;
    }
}

// A damped spring, integrated implicitly so that it is stable at any frequency.
joint_state::softness joint_state::softness_for(double dt) const {
    // The other fields keep their defaults, so the full impulse applies without softening.
    if (stiff()) return {.bias_rate = simulation::CORRECTION_PER_SUB_STEP / dt};
    const double omega = 2 * std::numbers::pi * settings.softness->frequency;
    const double resistance = 2 * settings.softness->damping + dt * omega;
    const double firmness = dt * omega * resistance;
    // With an omega of 10, a damping of 1 and a `dt` of 0.01, resistance is 2.1 and firmness 0.21,
    // giving a rate of about 4.76 and scales of about 0.17 and 0.83. The two scales add up to 1.
    return {omega / resistance, firmness / (1 + firmness), 1 / (1 + firmness)};
}

}  // namespace korvath::physics

#pragma once

#include <initializer_list>
#include <vector>

#include "platform/physics/detail/body_state.h"
#include "platform/physics/joint.h"

namespace korvath::physics {

/// A constraint that the library solves through the virtual functions. Its own joints will not do:
/// they are never soft, tie only two bodies, and abort between two locked ones.
struct joint_state {
    joint_state(std::initializer_list<body*> tied, const joint_settings& how);
    virtual ~joint_state();

    bool acting() const { return native.space != nullptr; }
    bool ties(const body_state& body) const;

    /// Starts acting, from scratch, if all its bodies are in the world.
    void engage();
    void disengage();
    /// Lets go of its bodies for good.
    void snap();
    /// Snaps if the step that has just ended asked too much of it.
    void check_strain(double dt);

    /// The distinct bodies; none once it has snapped.
    std::vector<body_state*> bodies;

protected:
    /// How one sub-step corrects an error; see `softness_for`.
    struct softness {
        double bias_rate = 0;
        double mass_scale = 1;
        double impulse_scale = 0;
    };

    softness softness_for(double dt) const;
    bool stiff() const { return !settings.softness; }

    virtual void prepare(double dt) = 0;
    virtual void warm_start() = 0;
    virtual void solve() = 0;

    /// The impulse of the current sub-step, kept as the first guess for the next.
    cpVect impulse = cpvzero;

private:
    static joint_state& of(cpConstraint* constraint);
    void keep_bodies_awake();

    static const cpConstraintClass CALLBACKS;

    std::shared_ptr<simulation> sim;
    joint_settings settings;
    cpConstraint native{};
    cpVect step_impulse = cpvzero;
};

}  // namespace korvath::physics

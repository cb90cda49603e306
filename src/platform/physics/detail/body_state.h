#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/body.h"
#include "platform/physics/detail/chipmunk.h"

namespace korvath::physics {

class simulation;

struct shape_deleter {
    void operator()(cpShape* native) const { cpShapeFree(native); }
};

/// What the layer knows of a body.
struct body_state {
    body_state(body& outer, std::shared_ptr<simulation> home, body_type kind);

    static body_state& of(const body& outer) { return *outer.m_state; }
    static body_state& of(const cpBody* native) {
        return *static_cast<body_state*>(native->userData);
    }

    bool asleep() const { return native.sleeping.root != nullptr; }
    bool joined_to(const body_state& other) const;
    /// The exact test, for bodies whose `bounds` have just been found to meet.
    bool overlaps(const body_state& other) const;

    /// The box around all shapes, where they stand now.
    const cpBB& bounds() {
        if (moved) place_shapes();
        return cached_bounds;
    }

    void add_shape(const shape& outline);
    void place(vec2 position, double angle);
    /// Brings the library's body and shapes in line with the locks and the filter.
    void apply_constraints();

    // Read for every body in every step, so they come first.
    cpBB cached_bounds{};
    bool moved = true;
    bool in_world = false;
    bool movement_locked = false;
    bool rotation_locked = false;
    bool slippery = false;
    body_type type;
    tag label = tag::none;
    /// Counts up with creation. Whatever needs an order uses this one, never an address.
    std::uint64_t serial;
    filter interaction;
    cpBody native{};

    body& handle;
    std::shared_ptr<simulation> sim;
    std::vector<shape> shapes;
    std::vector<std::unique_ptr<cpShape, shape_deleter>> native_shapes;
    std::vector<struct joint_state*> joints;
    std::function<void()> visual_sync;

private:
    void place_shapes();
    void weigh();
};

/// Adds the body to a list that is kept in order of creation.
void insert_in_order(std::vector<body_state*>& list, body_state& body);

}  // namespace korvath::physics

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/detail/body_state.h"
#include "platform/physics/detail/sensing_pass.h"

namespace korvath::physics {

/// The inside of a world, shared with its bodies, joints and listeners so that they can go in any
/// order. The library's space gets only the shapes that can collide, and lets resting bodies sleep.
class simulation {
public:
    /// The share of an overlap, or of a stiff joint's gap, that one sub-step closes.
    static constexpr double CORRECTION_PER_SUB_STEP = 0.5;

    explicit simulation(vec2 gravity);

    std::uint64_t next_serial() { return m_serial++; }

    void add(body_state& body);
    void remove(body_state& body);
    /// The body is about to be freed.
    void forget(body_state& body);

    void step(double dt);
    void forget_history();

    cpSpace* space() const { return m_space.get(); }
    /// Those in the world, in order of creation.
    const std::vector<body_state*>& bodies() const { return m_bodies; }

    /// All that exist, acting or not, in order of creation.
    std::vector<joint_state*> joints;
    sensing_pass senses;

private:
    struct space_deleter {
        void operator()(cpSpace* native) const { cpSpaceFree(native); }
    };

    void create_space();
    void enter_space(body_state& body);
    void leave_space(body_state& body);

    vec2 m_gravity;
    std::unique_ptr<cpSpace, space_deleter> m_space;
    std::vector<body_state*> m_bodies;
    std::uint64_t m_serial = 0;
};

}  // namespace korvath::physics

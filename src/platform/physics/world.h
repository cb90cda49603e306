#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/body.h"

namespace korvath::physics {

class simulation;

/// A shape where it stands now, for drawing over the picture.
struct outline {
    /// A closed polygon in world coordinates.
    std::vector<vec2> points;
    body_type type = body_type::static_body;
    /// False for what only senses.
    bool solid = false;
};

/// Where bodies move, collide and sense each other. The same calls always give the same run, bit
/// for bit. Bodies, joints and listeners may outlive it.
class world {
public:
    explicit world(vec2 gravity);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    /// Moves everything, then tells the listeners: first all that ended, then all that began, each
    /// in the order of the listeners' registration and the bodies' creation. A listener may change
    /// anything, but neither step nor destroy itself.
    void step(double dt);

    /// Calls the visual sync of every body in the world that has not come to rest.
    void sync_visuals();

    /// Drops all that is remembered of earlier steps: who touches and senses whom (no end is
    /// reported), who rests, and the impulses in contacts and joints. What follows depends only on
    /// the bodies as they stand, so a replay calls this once they are back in their places.
    void forget_history();

    /// Whether `accept` holds for any body that overlaps the box and would collide with `probe`.
    bool any_body_in(const rect& box, const filter& probe,
                     const std::function<bool(const body&)>& accept) const;

    /// Takes every body out of the world and unregisters every listener.
    void clear();

    std::vector<outline> outlines() const;
    /// Of the bodies in the world, the joints that act and the registered listeners.
    std::size_t body_count() const;
    std::size_t joint_count() const;
    std::size_t listener_count() const;

private:
    friend class body;
    friend class listener;

    std::shared_ptr<simulation> m_simulation;
};

enum class sensing { begin, end };

/// Hears when a body with one tag begins or ends sensing a body with another. It starts disabled.
class listener {
public:
    /// Gets the bodies in the order of the tags.
    using callback = std::function<void(body& first, body& second)>;

    listener(world& home, sensing moment, tag first, tag second, callback call);
    ~listener();
    listener(const listener&) = delete;
    listener& operator=(const listener&) = delete;

    /// Registers or unregisters it; doing either twice changes nothing.
    void enable(bool on);

private:
    friend class sensing_pass;

    std::shared_ptr<simulation> m_simulation;
    sensing m_moment;
    tag m_first;
    tag m_second;
    callback m_call;
};

}  // namespace korvath::physics

#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/physics/shape.h"

namespace korvath::physics {

class world;
struct body_state;

/// A kinematic body moves only by the velocity that it is given.
enum class body_type { static_body, kinematic, dynamic };

/// What listeners know a body by. The game numbers its own: `constexpr physics::tag PLAYER{1};`.
enum class tag { none };

/// The base of whatever a body stands for in the game.
class body_owner {
public:
    virtual ~body_owner() = default;
};

/// A rigid body. It starts outside its world, and leaves it for good when it is destroyed: no
/// listener hears of it after that, and its joints let go.
class body {
public:
    body(world& home, body_type type);
    ~body();
    body(const body&) = delete;
    body& operator=(const body&) = delete;

    body_type type() const;

    /// Mass and centre of mass follow from the shapes.
    void add_shape(const shape& outline);
    std::span<const shape> shapes() const;
    /// One filter serves all of a body's shapes.
    void set_filter(const filter& value);
    const filter& get_filter() const;
    double mass() const;

    /// Both do nothing if it is so already. The next step reports the end of whatever a removed
    /// body was sensing; its joints rest until it is back.
    void add_to_world();
    void remove_from_world();
    bool in_world() const;

    /// Of the body's origin, which also stays in place when the angle is set.
    vec2 position() const;
    void set_position(vec2 value);
    double angle() const;
    void set_angle(double radians);
    vec2 to_local(vec2 world_point) const;
    vec2 to_world(vec2 local_point) const;

    /// Setting a velocity does nothing to a static body.
    vec2 velocity() const;
    void set_velocity(vec2 value);
    double angular_velocity() const;
    void set_angular_velocity(double radians_per_second);

    /// At the centre of mass, or at a point of the world. Only dynamic bodies yield.
    void apply_impulse(vec2 impulse);
    void apply_impulse(vec2 impulse, vec2 world_point);

    /// Gravity, impulses, contacts and joints leave a locked velocity as it is; the body is still
    /// carried by it.
    void lock_movement(bool locked);
    void lock_rotation(bool locked);
    bool movement_locked() const;
    bool rotation_locked() const;

    /// While on, its contacts have no friction, whatever the materials.
    void set_slippery(bool on);

    void set_tag(tag value);

    /// The owner outlives the body, or clears the link.
    void set_owner(body_owner* owner) { m_owner = owner; }
    /// Null without an owner, or with one of another kind.
    template <class T = body_owner>
    T* owner() const {
        return dynamic_cast<T*>(m_owner);
    }

    /// Called by `world::sync_visuals`; an empty function clears it.
    void set_visual_sync(std::function<void()> sync);

private:
    friend struct body_state;

    std::unique_ptr<body_state> m_state;
    body_owner* m_owner = nullptr;
};

}  // namespace korvath::physics

#pragma once

#include "platform/display/node.h"
#include "platform/physics/world.h"

namespace korvath {

/// The owner of a body with the item tag that wants to know when it is in view.
class viewport_watcher {
public:
    virtual void _shown(bool on) = 0;

protected:
    ~viewport_watcher() = default;
};

/// An unseen box over the screen and a margin around it. It tells items when they come into view
/// and leave it, and fails the level when the knight leaves it.
class viewport {
public:
    /// What `size` has beyond the frame lies evenly left and right of it, and all below it.
    viewport(physics::world& space, vec2 size);

    /// It starts disabled: outside the world, and reporting nothing.
    void enable(bool on);
    /// Centres the box on that point, moved left by half of its extra width.
    void set_pos(vec2 point);
    /// Follows the scroll of the scene root.
    void update(const display::node& root);

private:
    vec2 m_size;
    physics::body m_viewport;
    physics::listener m_cb_begin;
    physics::listener m_cb_end;
    physics::listener m_cb_player_end;
};

}  // namespace korvath

#pragma once

#include "platform/base/singleton.h"
#include "platform/display/node.h"

namespace korvath {

class base_phys_object;

namespace common {

inline constexpr double CONST_CAMERA_OFFSET = 96;
inline constexpr double CONST_CAMERA_MAX_DIST = 50;
inline constexpr double CONST_CAMERA_ELASTICITY = 8;

}  // namespace common

/// Scrolls the node that it is attached to, so that its target stays a little behind the middle of
/// the frame and more shows of what lies ahead.
class game_camera final : public display::node, public singleton<game_camera> {
public:
    /// `elasticity` is the share of the lag made up per second, `max_dist` the longest lag and
    /// `offset` how far it looks ahead.
    game_camera(vec2 frame_size, double elasticity, double max_dist, vec2 offset);

    void destroy();
    /// Puts the parallax layer back; the look-ahead stays as it is.
    void reset();

    /// The picture that slides as the level scrolls; may be null.
    void set_layer(const display::node_ptr& layer) { m_layer = layer; }
    /// The part of the level that may be shown. One smaller than the frame does not scroll.
    void set_active_area(const rect& area) { m_area = area; }
    const rect& get_active_area() const { return m_area; }
    /// Whoever sets a target clears it before the target is freed.
    void set_target(base_phys_object* target) { m_target = target; }
    base_phys_object* get_target() const { return m_target; }
    /// +1 to look to the right, -1 to the left.
    void set_target_x_direction(double direction) { m_target_x_direction = direction; }

    /// Does nothing without a target or a parent. A `dt` of 1 lands on the target at once.
    void update(double dt);

private:
    void ease_look_ahead();
    vec2 follow(vec2 scroll, double dt) const;
    vec2 clamp_to_area(vec2 scroll) const;
    void slide_layer(double scroll_x);

    vec2 m_frame_size;
    double m_elasticity;
    double m_max_dist;
    vec2 m_direction_offset;
    vec2 m_target_offset;
    double m_target_x_direction = 1;
    rect m_area;
    base_phys_object* m_target = nullptr;
    std::weak_ptr<display::node> m_layer;
};

}  // namespace korvath

#pragma once

#include <array>
#include <functional>

#include "app/consts.h"
#include "scn/effects.h"

namespace korvath {

/// A caught gem on its way to the HUD, trailing sparkles. Positions are in the level's node.
class diamond final : public display::node {
public:
    diamond();

    /// The trail goes into `trail_root` and stays there, so that its last sparkles can fade.
    void start(vec2 from, display::node& trail_root);
    /// True on the step on which it lands on `slot`.
    bool update(double dt, vec2 slot);
    void reset();
    void destroy();

private:
    display::node_ptr m_img;
    std::shared_ptr<game_trail_fx> m_trail_fx;
    vec2 m_start;
    double m_path_pos = 0;
    bool m_active = false;
};

/// The three flights of a run. A gem counts only once it has landed.
class flying_diamonds_cache final : public display::node {
public:
    explicit flying_diamonds_cache(std::function<void()> on_landing);

    /// A fourth catch in one run is ignored.
    void start(vec2 from, display::node& trail_root);
    void update(double dt);
    /// Ends every flight without counting it.
    void reset();
    void destroy();

private:
    std::function<void()> m_on_landing;
    std::array<std::shared_ptr<diamond>, common::CONST_MAX_LEVEL_RANK> m_arr;
    std::size_t m_started = 0;
    int m_landed = 0;
};

}  // namespace korvath

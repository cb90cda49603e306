#pragma once

#include <vector>

#include "scn/base_object.h"
#include "scn/placed_item.h"

namespace korvath {

class cached_rastr_image;

/// A cloud: it drifts to the left, the higher the faster, and comes back from the right.
class linear_looped_mover final : public base_object {
public:
    explicit linear_looped_mover(const placed_item& item);

    void destroy() override;
    void reset() override;
    void processing(double dt) override;

private:
    std::shared_ptr<animation> m_gfx;
    double m_speed;
    double m_init_x_pos;
};

/// What lies behind a level and does not scroll with it.
class background_object final : public display::node {
public:
    static constexpr std::size_t MAX_CLOUDS = 3;

    background_object();

    /// Takes the clip's children "sky", "cloud..." and "layer", all optional. The clouds join the
    /// scene's update list and the blurred layer goes to the camera.
    void init(const display::node& clip);
    void reset();
    void deinit();
    void destroy();

private:
    void add_cloud(const display::node_ptr& child);
    void add_layer(const display::node& child);

    std::shared_ptr<cached_rastr_image> m_cached_sky;
    std::shared_ptr<cached_rastr_image> m_cached_layer;
    std::vector<std::shared_ptr<linear_looped_mover>> m_clouds;
};

}  // namespace korvath

/*
 * Scrolls the camera's parent node so that the target's body stays near the middle of the frame,
 * shifted by a look-ahead. Each update eases the look-ahead, follows the target, clamps the scroll
 * to the area and then slides the background layer. Scroll values are zero or negative, as the
 * parent moves against the view.
 */
#include "scn/game_camera.h"

#include "app/screen.h"
#include "scn/base_phys_object.h"

namespace korvath {

game_camera::game_camera(vec2 frame_size, double elasticity, double max_dist, vec2 offset)
    : m_frame_size(frame_size),
      m_elasticity(elasticity),
      m_max_dist(max_dist),
      m_direction_offset(offset),
      m_target_offset(offset) {}

void game_camera::destroy() {
    m_target = nullptr;
    m_layer.reset();
    release_instance();
}

void game_camera::reset() {
    if (const auto layer = m_layer.lock()) layer->set_x(0);
}

void game_camera::update(double dt) {
    if (!m_target || !parent()) return;
    ease_look_ahead();
    const vec2 scroll = follow(parent()->position(), dt);
    parent()->set_position(clamp_to_area({std::floor(scroll.x), std::floor(scroll.y)}));
    slide_layer(parent()->x());
}

void game_camera::ease_look_ahead() {
    const double wanted = m_target_x_direction * m_direction_offset.x;
    // With an elasticity of 4 and a frame 800 wide, the share is 12 / 400, so each update closes
    // 3% of the gap, whatever the step's length.
    const double share = std::min(3 * m_elasticity / (m_frame_size.x / 2), 1.0);
    m_target_offset.x += (wanted - m_target_offset.x) * share;
}

vec2 game_camera::follow(vec2 scroll, double dt) const {
    const vec2 aim = m_frame_size / 2 - m_target_offset - scroll;
    const vec2 way = m_target->get_body_pos() - aim;
    const double distance = way.length();
    // Distance beyond the maximum is made up at once, the rest elastically. At distance 130 with a
    // maximum of 100, elasticity 4 and a step of 0.02, the lag is 100 and the catch-up 8, so the
    // view moves 38 and stays 92 behind.
    if (distance == 0) return scroll;
    const double lag = std::min(distance, m_max_dist);
    const double catch_up = std::min(m_elasticity * lag * dt, lag);
    return scroll - way / distance * (distance - lag + catch_up);
}

vec2 game_camera::clamp_to_area(vec2 scroll) const {
    // The inner minimum keeps the bounds in order when the area is smaller than the frame: a frame
    // of 800 allows -1200 to 0 in an area of 2000, but only 0 in one of 600.
    return {std::clamp(scroll.x, std::min(m_frame_size.x - m_area.width, 0.0), 0.0),
            std::clamp(scroll.y, std::min(m_frame_size.y - m_area.height, 0.0), 0.0)};
}

void game_camera::slide_layer(double scroll_x) {
    const auto layer = m_layer.lock();
    if (!layer) return;
    const double range = m_area.width - m_frame_size.x;
    const double spare_width = layer->width() - common::visible_area().width;
    // With the area at x 0, a scroll range of 1200 and 200 of spare width, a scroll of -600 puts
    // the layer at -100.
    layer->set_x(range > 0 ? spare_width * ((scroll_x - m_area.x) / range) : 0);
}

}  // namespace korvath

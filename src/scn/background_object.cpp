/*
 * Builds the backdrop from the named children of a clip: a cached sky, a few drifting clouds and a
 * blurred layer that the camera is given as well. The clouds are objects of their own, which the
 * scene's update list moves in each step. deinit takes everything out and empties the cloud list,
 * so that init can fill it again, and destroy also resets the cached images.
 */
#include "scn/background_object.h"

#include "anm/animation.h"
#include "anm/rastr_sprite.h"
#include "app/screen.h"
#include "platform/base/error.h"
#include "scn/game_camera.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

using namespace common;

constexpr double TOP_CLOUD_SPEED = 30;
/// From here down clouds stand still.
constexpr double CALM_Y = 0.7 * CONST_FRAME_HEIGHT;
constexpr double LAYER_BLUR = 4;

// Falls along a sine from the top of the frame to CALM_Y: 30 at y 0, about 21 halfway down, and 0
// from CALM_Y on.
double cloud_speed(double y) {
    return y < CALM_Y ? TOP_CLOUD_SPEED * std::sin((1 - y / CALM_Y) * CONST_PI_DIV_2) : 0;
}

}  // namespace

linear_looped_mover::linear_looped_mover(const placed_item& item)
    : base_object(item.props),
      m_gfx(item.require_anim()),
      m_speed(cloud_speed(m_gfx->y())),
      m_init_x_pos(m_gfx->x()) {
    add_child(m_gfx);
}

void linear_looped_mover::destroy() {
    base_object::destroy();
    m_gfx->destroy();
    detach();
}

void linear_looped_mover::reset() {
    base_object::reset();
    m_gfx->set_x(m_init_x_pos);
}

// Clouds drift left and come back at the right edge once wholly out of view. With the root at 0, a
// cloud 100 wide wraps when x drops below -100. The root's offset is divided by the ratio to match
// the cloud's own units.
void linear_looped_mover::processing(double dt) {
    const double x = m_gfx->x() - dt * m_speed;
    const bool gone = x < 0 && x < -m_gfx->width() - get_root_x() / FRAME_RESCALE_RATIO;
    m_gfx->set_x(gone ? REAL_FRAME_WIDTH / FRAME_RESCALE_RATIO : x);
}

background_object::background_object()
    : m_cached_sky(std::make_shared<cached_rastr_image>()),
      m_cached_layer(std::make_shared<cached_rastr_image>()) {
    set_pointer_input(false);
}

void background_object::init(const display::node& clip) {
    if (const auto sky = clip.child_by_name("sky")) {
        m_cached_sky->update(sky->class_name(), display::quality::medium);
        add_child(m_cached_sky);
    }
    try {
        for (const auto& child : clip.children()) {
            if (child->name().starts_with("cloud")) add_cloud(child);
        }
    } catch (const fatal_error& fault) {
        // Puts the background's class name in front, so the message tells which background holds
        // the faulty cloud.
        throw fatal_error(clip.class_name() + ": " + fault.what());
    }
    if (const auto layer = clip.child_by_name("layer")) add_layer(*layer);
}

void background_object::add_cloud(const display::node_ptr& child) {
    auto& scene = *game_scene::get_instance();
    const auto clip = std::dynamic_pointer_cast<display::clip>(child);
    // A child that is no clip, or one too many, is reported and left out; the rest of the
    // background is still built.
    if (!clip || m_clouds.size() == MAX_CLOUDS) {
        return scene.report_dropped(
            {child->class_name(), child->name(), "a background takes three clips as clouds"});
    }
    m_clouds.push_back(std::make_shared<linear_looped_mover>(placed_item::from(clip)));
    add_child(m_clouds.back());
    scene.add_to_update_list(m_clouds.back());
}

void background_object::add_layer(const display::node& child) {
    const auto blur = display::filter::blur(LAYER_BLUR * FRAME_RESCALE_RATIO);
    m_cached_layer->update(child.class_name(), display::quality::low, blur);
    // Only the height comes from the placed child; its x is not used.
    m_cached_layer->set_y(child.y());
    add_child(m_cached_layer);
    game_camera::get_instance()->set_layer(m_cached_layer);
}

void background_object::reset() {
    for (const auto& cloud : m_clouds) cloud->reset();
}

// The images are merely detached, while the clouds are destroyed, since init makes new ones.
void background_object::deinit() {
    m_cached_sky->detach();
    m_cached_layer->detach();
    for (const auto& cloud : m_clouds) cloud->destroy();
    m_clouds.clear();
}

void background_object::destroy() {
    deinit();
    m_cached_sky->reset();
    m_cached_layer->reset();
}

}  // namespace korvath

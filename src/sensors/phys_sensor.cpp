/*
 * Gives a placed item a body that senses, and hands what happens to it on to the behaviour it
 * owns. The constructor sets up shape, pose, look and permitted motion, then lets the behaviour
 * initialise, and joins the space last. From then on activations, hits, updates, freezes and
 * resets are passed on for as long as the behaviour exists.
 */
#include "sensors/phys_sensor.h"

#include "app/properties.h"
#include "platform/base/error.h"
#include "scn/scene_utils.h"

namespace korvath {

physics::shape phys_sensor::sensing_box(const placed_item& item) {
    const display::clip& clip = *item.clip;
    if (const display::node_ptr area = clip.child_by_name("active_area")) {
        area->set_visible(false);
        return create_box({area->width(), area->height()}, area->position(),
                          scene_consts::CONST_MTL_STEEL);
    }
    // An animated item is measured with the clip's own scale alone, so its rotation does not widen
    // the box.
    const rect outline = item.anim ? clip.bounds(matrix::scaling(clip.scale_x(), clip.scale_y()))
                                   : clip.bounds_in_parent();
    return create_box({outline.width, outline.height}, {}, scene_consts::CONST_MTL_STEEL);
}

// The direction is the sign of the turned unit vector's x. A clip turned by 120 degrees gives x =
// -0.5 and so -1; a tie at x = 0 counts as 1.
phys_sensor::phys_sensor(const placed_item& item, const body_kind& kind, bool keep_graphic,
                         std::unique_ptr<isensor> behaviour)
    : base_phys_object(item.props, kind),
      m_sensor(std::move(behaviour)),
      m_direction(scene_utils::rotate_point({1, 0}, item.clip->rotation()).x >= 0 ? 1 : -1) {
    add_to_body(sensing_box(item));
    set_initial_data(item.clip->position(), item.clip->rotation());
    set_visual(item.look());

    // "rotate" wins: an item with both keys turns but does not move.
    const bool turns = game_utils::has_property(item.props, "rotate");
    const bool moves = !turns && game_utils::has_property(item.props, "move");
    stop_move(!moves);
    stop_rotate(!turns);

    // Must follow `set_visual`, because behaviours such as `sensor_trampoline` fetch the look in
    // their `init`.
    m_sensor->init(*this, item.props);
    add_to_space();
    if (!keep_graphic) remove_graphics();
}

void phys_sensor::destroy() {
    base_phys_object::destroy();
    m_sensor.reset();
}

void phys_sensor::reset() {
    base_phys_object::reset();
    if (m_sensor) m_sensor->reset();
}

void phys_sensor::freeze(bool /*reset_motion*/, bool stop_anim) {
    if (m_sensor) m_sensor->freeze(stop_anim);
}

void phys_sensor::set_action(int action, int value) {
    base_phys_object::set_action(action, value);
    // A zone that rides along with a machine must come out of every stop with it.
    answer_at_once(action);
}

bool phys_sensor::hit(double /*damage*/) {
    return m_sensor && m_sensor->hit();
}

display::clip_ptr phys_sensor::require_live_clip() const {
    auto clip = std::dynamic_pointer_cast<display::clip>(get_visual());
    if (!clip) throw fatal_error("a sensor of this kind must not be in ALL_CLIPS");
    return clip;
}

// The behaviour decides whether this activation spends the host: once it returns true, the guard
// above it turns later calls away.
void phys_sensor::activate(bool flag, base_object* activator) {
    if (activated() || !m_sensor) return;
    const bool flag_for_targets = flag == get_activation_flag();
    if (m_sensor->activate(flag, flag_for_targets, activator, *this)) set_activated_state(true);
}

void phys_sensor::update(double dt) {
    if (m_sensor) m_sensor->update(dt);
}

}  // namespace korvath

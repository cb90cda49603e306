/*
 * Narrows touches down to those of the knight and hands them to the virtual action(), whose true
 * answer spends the item. Derived items also get the hit effect and the switching of their strike
 * sensor from here.
 */
#include "items/interactive_object.h"

#include "app/properties.h"
#include "player/phys_player.h"
#include "scn/game_scene.h"

namespace korvath {

base_phys_interactive_object::base_phys_interactive_object(const placed_item& item)
    : phys_object(item, body_kinds::ITEM),
      m_fx_class(game_utils::get_property_string(item.props, "fx_")) {
    if (const auto point = item.clip->child_by_name("fxpt_hide")) m_fx_offset = point->position();
}

void base_phys_interactive_object::reset() {
    phys_object::reset();
    get_visual()->set_visible(true);
    m_shown = false;
}

void base_phys_interactive_object::activate(bool flag, base_object* activator) {
    phys_player* knight = as_knight(activator);
    // A spent item hears neither entering nor leaving, so an action() that must hear both has to
    // answer false.
    if (knight && !activated() && action(flag, *knight)) set_activated_state(true);
}

vec2 base_phys_interactive_object::get_fx_pos() const {
    // The offset is not turned with the body: a body at (100, 200) with offset (5, -20) gives
    // (105, 180).
    return m_fx_offset ? get_body_pos() + *m_fx_offset : vec2{};
}

void base_phys_interactive_object::start_fx(vec2 position) {
    if (!m_fx_class.empty()) game_scene::get_instance()->start_fx(m_fx_class, position, this);
}

void base_phys_interactive_object::turn_on_target_sensor(bool on) {
    base_object* sensor = game_scene::get_instance()->get_object_by_id(get_target_id());
    if (!sensor) return;
    // A spent sensor would not hear him leave, and its offer would stand for good.
    if (!on) sensor->start(false, phys_player::get_instance());
    // The value is inverted: 0 arms the sensor and 1 spends it.
    sensor->set_action(scene_consts::CONST_ACTION_ACTIVATE, on ? 0 : 1);
}

}  // namespace korvath

/*
 * Reads an object's ids from its property string and supplies the default state changes that the
 * kinds build on. Answers go back to the driving object, or nowhere when there is none.
 */
#include "scn/base_object.h"

#include "app/properties.h"
#include "scn/game_scene.h"

namespace korvath {

using namespace scene_consts;

base_object::base_object(std::string_view props)
    : m_id(read_id(props, "id")),
      m_target_id(read_id(props, "target")),
      m_target_action(game_utils::get_property_int(props, "action", NO_ACTION)),
      m_parent_id(read_id(props, "parent")) {}

// The group number goes above the id's own bits: id 5 in group 2 becomes 5 | (2 <<
// GROUP_ID_SHIFT), so equal ids in two groups differ while they fit below the shift.
int base_object::read_id(std::string_view props, std::string_view key) {
    // NO_ID has every bit set already, so it stays NO_ID inside a group.
    const int group = game_scene::get_instance()->get_group_id();
    return game_utils::get_property_int(props, key, NO_ID) | (group << GROUP_ID_SHIFT);
}

void base_object::set_action(int action, int value) {
    if (action == CONST_ACTION_ACTIVATE) m_activated = value != 0;
}

void base_object::destroy() {
    m_destroyed = true;
    // From here on answer sends nothing, so the driver is not called after unload.
    m_dependent_obj = nullptr;
}

void base_object::reset() {
    m_activated = false;
}

void base_object::answer(int action) {
    if (m_dependent_obj) m_dependent_obj->set_action(action);
}

void base_object::answer_at_once(int request) {
    if (request == CONST_ACTION_PREPARE) answer(CONST_ACTION_PREPARE_FINISHED);
    if (request == CONST_ACTION_ACTION) answer(CONST_ACTION_ACTION_FINISHED);
}

}  // namespace korvath

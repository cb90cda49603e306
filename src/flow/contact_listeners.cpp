/*
 * Starts scene objects when the player's wheel touches or leaves them. Each listener joins one
 * contact moment to one kind of body, and its callback passes true to the object's start on entry
 * and false on leaving.
 */
#include "flow/contact_listeners.h"

#include "scn/base_phys_object.h"
#include "scn/scene_consts.h"

namespace korvath {
namespace {

using common::CONST_CB_ITEM;
using physics::sensing;
using namespace scene_consts;

physics::listener start_on(physics::world& space, sensing moment, physics::tag touched_kind) {
    return {space, moment, touched_kind, CONST_CB_PLAYER,
            [moment](physics::body& touched, physics::body& wheel) {
                // Bodies without a base_phys_object as owner are passed over.
                if (auto* object = touched.owner<base_phys_object>()) {
                    object->start(moment == sensing::begin, wheel.owner<base_phys_object>());
                }
            }};
}

}  // namespace

// CONST_CB_SENSOR_IN is listened to only at the beginning of a contact, so these listeners never
// send such an object a start with false.
contact_listeners::contact_listeners(physics::world& space)
    : m_listeners{start_on(space, sensing::begin, CONST_CB_SENSOR_IN_OUT),
                  start_on(space, sensing::end, CONST_CB_SENSOR_IN_OUT),
                  start_on(space, sensing::begin, CONST_CB_SENSOR_IN),
                  start_on(space, sensing::begin, CONST_CB_ITEM),
                  start_on(space, sensing::end, CONST_CB_ITEM)} {
    for (physics::listener& each : m_listeners) each.enable(true);
}

}  // namespace korvath

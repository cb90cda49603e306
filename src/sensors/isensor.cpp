/*
 * Passes contacts and messages on to enter or leave only when the activator is the knight; leaving
 * never spends the host.
 */
#include "sensors/isensor.h"

#include "player/phys_player.h"

namespace korvath {

bool knight_sensor::activate(bool entering, bool /*flag*/, base_object* activator,
                             phys_sensor& owner) {
    phys_player* knight = as_knight(activator);
    if (!knight) return false;
    if (entering) {
        enter(*knight, owner);
    } else {
        leave(*knight);
    }
    return entering && works_once();
}

}  // namespace korvath

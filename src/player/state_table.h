#pragma once

#include <memory>

#include "player/player_state.h"

namespace korvath {

/// Builds the state of that slot of the table, for that knight.
std::unique_ptr<player_state_base> create_state(phys_player& owner, state_id slot);

}  // namespace korvath

#pragma once

#include <cstddef>

namespace korvath {

/// The knight's states; each is a row of the state table.
enum class state_id {
    STATE_IDLE,
    STATE_RUN,
    STATE_RUN_STRIKE,
    STATE_RUN_FIST_STRIKE,
    STATE_JUMP,
    STATE_JUMP_STRIKE,
    STATE_FALL,
    STATE_BOUNCE,
    STATE_SLIDING,
    STATE_ROPE_MOVE,
    STATE_ROPE_STRIKE,
    STATE_WALL_IDLE,
    STATE_WALL_JUMP,
    STATE_HANDHOLD_IDLE,
    STATE_HANDHOLD_JUMP,
    STATE_HANDHOLD_JUMP_STRIKE,
    STATE_BRAKING,
    STATE_TRAMPOLINE_JUMP,
    STATE_TRAMPOLINE_JUMP_STRIKE,
    STATE_TRAMPOLINE_FALL,
    STATE_DYING,
    STATE_CINEMATIC_TURN,
    STATE_NONE,
};

/// The number of rows of the state table.
inline constexpr std::size_t STATE_MAX = static_cast<std::size_t>(state_id::STATE_NONE);

}  // namespace korvath

#pragma once

/// What moves the knight. A force acts as the impulse that it gives over one step, so what it does
/// depends on his mass; docs/moves.md has the outcome. Speeds are in pixels per second.
namespace korvath::common {

constexpr double CONST_PLAYER_MOVING_FORCE = 160000;
constexpr double CONST_PLAYER_JUMP_FORCE = 200000;
constexpr double CONST_PLAYER_BOUNCE_FORCE = 180000;
constexpr double CONST_PLAYER_SLIDING_FORCE = 320000;
constexpr double CONST_PLAYER_WALL_FORCE = 11800;
constexpr double CONST_PLAYER_ROPE_ATTRACTING_FORCE = 20000;
constexpr double CONST_PLAYER_ROPE_JUMPING_OFF_FORCE = 100000;
constexpr double CONST_PLAYER_HANDHOLD_JUMPING_OFF_FORCE = 200000;

/// Off the ground and sinking faster than this, he is falling.
constexpr double CONST_PLAYER_FALL_VY_THRESHOLD = 60;

constexpr double CONST_PLAYER_BOUNCE_TIME = 0.5;
constexpr double CONST_PLAYER_SLIDING_TIME = 0.7;
constexpr double CONST_PLAYER_DEATH_TIMEOUT = 2;

constexpr double CONST_PLAYER_HANDHOLD_JUMP_SPEED_PIX_SEC = 500;
constexpr double CONST_PLAYER_HANDHOLD_JUMP_CURVATURE_FACTOR = 0.25;
constexpr double CONST_PLAYER_TRAMPOLINE_JUMP_SPEED_PIX_SEC = 300;

// A flight takes a strike only if it is at least this long, and only before this share of it.
constexpr double CONST_PLAYER_HANDHOLD_JUMP_STRIKE_MIN_DIST = 200;
constexpr double CONST_PLAYER_HANDHOLD_JUMP_STRIKE_MIN_POS = 0.5;
constexpr double CONST_PLAYER_TRAMPOLINE_JUMP_STRIKE_MIN_DIST = 200;
constexpr double CONST_PLAYER_TRAMPOLINE_JUMP_STRIKE_MIN_POS = 0.4;

/// The percentage of full health that a knock-back costs.
constexpr double CONST_HEALTH_BOUNCE_VAL = 30;

}  // namespace korvath::common

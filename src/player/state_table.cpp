/*
 * Turns a state_id into a state object. Each row of the table pairs a function that builds the
 * state's class with the traits handed to it, and create_state picks the row by the id's number.
 * Rows that share a class differ only in their traits. The knight's constructor asks for each slot
 * once and owns what it gets, while the states go on referring to their traits in the table, which
 * lasts as long as the program.
 */
#include "player/state_table.h"

#include "player/climbing_states.h"
#include "player/flight_states.h"
#include "player/ground_states.h"

namespace korvath {
namespace {

using enum state_id;

// A plain function pointer keeps the row a compile-time constant, so the whole table can be
// constexpr.
struct state_row {
    std::unique_ptr<player_state_base> (*create)(phys_player&, const state_traits&);
    state_traits traits;
};

// Gives the different classes one signature, so that they fit the same pointer. A state class must
// derive from player_state_base and be constructible from the owner and the traits.
template <class State>
std::unique_ptr<player_state_base> make(phys_player& owner, const state_traits& traits) {
    return std::make_unique<State>(owner, traits);
}

/// A horse does not climb.
constexpr std::string_view NO_HORSE = "knight_on_horse_anm_NA";

// In the order of `state_id`.
// clang-format off
constexpr state_row STATES[] = {
    {make<player_state_idle>,
     {"idle", "knight_idle", "knight_on_horse_idle",
      STATE_IDLE, STATE_RUN}},
    {make<player_state_run>,
     {"run", "knight_run_fast", "knight_on_horse_run",
      STATE_RUN, STATE_JUMP}},
    {make<player_state_run_strike>,
     {"run_strike", "knight_run_strike_alt01", "knight_on_horse_run_strike",
      STATE_RUN_STRIKE, STATE_NONE, 10}},
    {make<player_state_run_strike>,
     {"run_fist_strike", "knight_run_fist_strike", "knight_on_horse_run_strike",
      STATE_RUN_STRIKE, STATE_NONE, 1}},
    {make<player_state_jump>,
     {"jump", "knight_jump_alt02", "knight_on_horse_jump",
      STATE_JUMP, STATE_JUMP_STRIKE}},
    {make<player_state_strike_simple>,
     {"jump_strike", "knight_jump_strike_alt01", "knight_on_horse_jump_strike",
      STATE_JUMP_STRIKE, STATE_NONE, 10}},
    {make<player_state_fall>,
     {"fall", "knight_jump_fall", "knight_on_horse_jump_fall",
      STATE_FALL}},
    {make<player_state_bounce>,
     {"bounce", "knight_bounce", "knight_on_horse_bounce",
      STATE_BOUNCE}},
    {make<player_state_sliding>,
     {"sliding", "knight_slide", "knight_on_horse_slide",
      STATE_SLIDING}},
    {make<player_state_rope>,
     {"rope_move", "knight_rope_move", NO_HORSE,
      STATE_ROPE_MOVE, STATE_ROPE_STRIKE}},
    {make<player_state_rope_strike>,
     {"rope_strike", "knight_rope_strike", NO_HORSE,
      STATE_ROPE_STRIKE, STATE_NONE, 19}},
    {make<player_state_wall_idle>,
     {"wall_idle", "knight_wall_idle", NO_HORSE,
      STATE_WALL_IDLE, STATE_WALL_JUMP}},
    {make<player_state_wall_jump>,
     {"wall_jump", "knight_wall_jump", NO_HORSE,
      STATE_WALL_JUMP}},
    {make<player_state_handhold_idle>,
     {"handhold_idle", "knight_ring_idle", NO_HORSE,
      STATE_HANDHOLD_IDLE, STATE_HANDHOLD_JUMP}},
    {make<player_state_handhold_jump>,
     {"handhold_jump", "knight_ring_jump", NO_HORSE,
      STATE_HANDHOLD_JUMP, STATE_HANDHOLD_JUMP_STRIKE}},
    {make<player_state_handhold_jump_strike>,
     {"handhold_jump_strike", "knight_ring_jump_strike_alt01", NO_HORSE,
      STATE_JUMP_STRIKE, STATE_NONE, 11}},
    {make<player_state_braking>,
     {"braking", "knight_braking", "knight_on_horse_braking",
      STATE_BRAKING}},
    {make<player_state_trampoline_jump>,
     {"trampoline_jump", "knight_jump", "knight_on_horse_jump",
      STATE_TRAMPOLINE_JUMP, STATE_TRAMPOLINE_JUMP_STRIKE}},
    {make<player_state_trampoline_jump_strike>,
     {"trampoline_jump_strike", "knight_jump_strike", "knight_on_horse_jump_strike",
      STATE_TRAMPOLINE_JUMP_STRIKE, STATE_NONE, 10}},
    {make<player_state_trampoline_fall>,
     {"trampoline_fall", "knight_jump_fall", "knight_on_horse_jump_fall",
      STATE_TRAMPOLINE_FALL}},
    {make<player_state_dying>,
     {"dying", "knight_dying", "knight_on_horse_dying",
      STATE_DYING}},
    {make<player_state_cinematic_turn>,
     {"cinematic_turn", "knight_braking", "knight_on_horse_braking",
      STATE_CINEMATIC_TURN}},
};
// clang-format on
static_assert(std::size(STATES) == STATE_MAX);

}  // namespace

// The slot must be a real state, as STATE_NONE would index one past the last row. The
// static_assert compares only the number of rows, not their order, so a new id needs its row at
// the same position as in the enum. For example, STATE_RUN_FIST_STRIKE is 3 and takes the fourth
// row: a player_state_run_strike that hits from frame 1 and reports STATE_RUN_STRIKE.
std::unique_ptr<player_state_base> create_state(phys_player& owner, state_id slot) {
    const state_row& row = STATES[static_cast<std::size_t>(slot)];
    return row.create(owner, row.traits);
}

}  // namespace korvath
